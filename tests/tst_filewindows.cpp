// Windows' file layer with the system's own calls, other processes included: a file another
// program keeps open, the save lock between two programs, the recovery copy's lock, read-only
// files and failing writes.
#include "core/file/filesystem.h"
#include "core/file/profilo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>
// Windows' own function of the same name, which the profile file's is named after.
#undef WritePrivateProfileString

namespace {

const QByteArray Old = "[Magazzino]\r\nX=vecchio\r\n";
const QByteArray New = "[Magazzino]\r\nX=nuovo\r\n";

// One save of bytes into path, as the profile file does it; the error, empty when it worked.
QString save(const QString& path, const QByteArray& bytes, int lockWaitMs = 500)
{
    FileReplacement r(path);
    if (!r.begin(lockWaitMs))
        return r.error();
    const FileRead old = readRegularFile(r.target());
    if (!r.open(old) || !r.write(bytes) || !r.commit())
        return r.error();
    return {};
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The helper process, started with args, once it printed that it holds what it was asked to.
void startHelper(QProcess& helper, const QStringList& args, const char* ready)
{
    helper.start(QStringLiteral(QUARVENTO_PROFILEHELPER), args);
    QVERIFY(helper.waitForStarted(20000));
    QVERIFY(helper.waitForReadyRead(20000));
    QCOMPARE(helper.readAll().trimmed(), QByteArray(ready));
}

void endHelper(QProcess& helper)
{
    helper.closeWriteChannel();
    QVERIFY(helper.waitForFinished(20000));
    QCOMPARE(helper.exitCode(), 0);
}

// Writes fail with the given error at the given call; the others are the system's.
class FailingCalls : public FileSystemCalls
{
public:
    enum Call { Write, Flush, Move };
    FailingCalls(Call call, DWORD error) : m_call(call), m_error(error) {}
    bool writeFile(void* file, const void* data, unsigned long size,
                   unsigned long* written) override
    {
        if (m_call == Write)
            return fail();
        return FileSystemCalls::writeFile(file, data, size, written);
    }
    bool flushFileBuffers(void* file) override
    {
        return m_call == Flush ? fail() : FileSystemCalls::flushFileBuffers(file);
    }
    bool moveFileEx(const wchar_t* from, const wchar_t* to, unsigned long flags) override
    {
        return m_call == Move ? fail() : FileSystemCalls::moveFileEx(from, to, flags);
    }

private:
    bool fail()
    {
        ::SetLastError(m_error);
        return false;
    }
    Call m_call;
    DWORD m_error;
};

} // namespace

Q_DECLARE_METATYPE(FailingCalls::Call)

class TestFileWindows : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString& name = QStringLiteral("magazzino.mag")) const
    {
        return m_dir.filePath(name);
    }
    // Writes the old file and checks that nothing else is in the folder.
    void writeOld()
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Old);
    }
    void onlyTheFileIsLeft()
    {
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("magazzino.mag")});
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        for (const QString& name :
             QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
            QVERIFY(QFile::remove(path(name)));
        }
        writeOld();
    }

    void replacesAndLeavesNothingBeside()
    {
        QCOMPARE(save(path(), New), QString());
        QCOMPARE(contents(path()), New);
        onlyTheFileIsLeft();
        // A new file too, in a folder that has none yet.
        QCOMPARE(save(path(QStringLiteral("nuovo.mag")), New), QString());
        QCOMPARE(contents(path(QStringLiteral("nuovo.mag"))), New);
        QVERIFY(QFile::remove(path(QStringLiteral("nuovo.mag"))));
    }

    // Another program keeps the file open without sharing its deletion (as Qt and many
    // programs open files): the save tries again for a while, then says why; the old file is
    // as it was and the new one is gone.
    void fileHeldOpenByAnotherProgram()
    {
        QProcess helper;
        startHelper(helper, {QStringLiteral("open"), path()}, "opened");
        QElapsedTimer waited;
        waited.start();
        const QString error = save(path(), New);
        QVERIFY2(error.contains(QStringLiteral("aperto in un altro programma")), qPrintable(error));
        QVERIFY2(waited.elapsed() >= 1500, "the save gave up without waiting");
        QCOMPARE(contents(path()), Old);
        onlyTheFileIsLeft();
        endHelper(helper);
        QCOMPARE(save(path(), New), QString());
        QCOMPARE(contents(path()), New);
    }

    // A program that lets go of the file while the save waits: the save goes through.
    void fileLetGoWhileTheSaveWaits()
    {
        QProcess helper;
        startHelper(helper, {QStringLiteral("open"), path(), QStringLiteral("300")}, "opened");
        QCOMPARE(save(path(), New), QString());
        QCOMPARE(contents(path()), New);
        onlyTheFileIsLeft();
        QVERIFY(helper.waitForFinished(20000));
    }

    // Two programs saving one file: the second sees the first's lock and names it; once the
    // first ends, or is killed, the lock is free at once.
    void lockBetweenTwoPrograms_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("the first one ends") << false;
        QTest::newRow("the first one is killed") << true;
    }
    void lockBetweenTwoPrograms()
    {
        QFETCH(bool, killed);
        QProcess helper;
        startHelper(helper, {QStringLiteral("hold"), path()}, "locked");
        const QString error = save(path(), New, 300);
        QVERIFY2(error.startsWith(QStringLiteral("un altro programma sta salvando lo stesso file "
                                                 "(quarvento_profilehelper, processo %1)")
                                      .arg(helper.processId())),
                 qPrintable(error));
        QCOMPARE(contents(path()), Old);
        if (killed) {
            helper.kill();
            QVERIFY(helper.waitForFinished(20000));
        } else {
            endHelper(helper);
        }
        QCOMPARE(save(path(), New), QString());
        QCOMPARE(contents(path()), New);
        // The lock file goes with the save that made it, or with the next save after a kill.
        onlyTheFileIsLeft();
    }

    // The system's lock on a file (the recovery copy's, a save's): held by one program,
    // refused to another, free at once when the first is killed; its content readable to all.
    void systemLockAcrossProcesses()
    {
        const QString lock = path(QStringLiteral("magazzino.mag.lock"));
        QProcess helper;
        startHelper(helper, {QStringLiteral("recovery"), lock}, "locked");
        FileLock mine;
        QCOMPARE(mine.take(lock), FileLock::Result::Held);
        QVERIFY(!mine.held());
        helper.kill();
        QVERIFY(helper.waitForFinished(20000));
        QCOMPARE(mine.take(lock, FileLock::Create::Never), FileLock::Result::Taken);
        QVERIFY(mine.setContent(lockOwnerContent()));
        QCOMPARE(lockOwner(readRegularFile(lock).bytes).pid,
                 qint64(QCoreApplication::applicationPid()));
        QVERIFY(processAlive(QCoreApplication::applicationPid()));
        QVERIFY(!processAlive(helper.processId()));
        // Within one process too, a second handle is refused, and an abandoned lock is not
        // taken for one while it is held.
        FileLock again;
        QCOMPARE(again.take(lock), FileLock::Result::Held);
        QVERIFY(!removeAbandonedLock(lock));
        // Removed on release while still held: nobody takes over a file on its way out.
        mine.release(true);
        QVERIFY(!pathExists(lock));
        QCOMPARE(again.take(lock, FileLock::Create::Never), FileLock::Result::Missing);
        QCOMPARE(again.take(lock, FileLock::Create::OnlyNew), FileLock::Result::Taken);
        QCOMPARE(mine.take(lock, FileLock::Create::OnlyNew), FileLock::Result::Exists);
        again.release();
        // Left behind empty by a program that is gone: removed.
        QVERIFY(removeAbandonedLock(lock));
        QVERIFY(!pathExists(lock));
    }

    void readOnlyFile()
    {
        QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadUser));
        QVERIFY(::GetFileAttributesW(QDir::toNativeSeparators(path()).toStdWString().c_str()) &
                FILE_ATTRIBUTE_READONLY);
        QCOMPARE(save(path(), New), QStringLiteral("il file è di sola lettura"));
        QCOMPARE(contents(path()), Old);
        onlyTheFileIsLeft();
    }

    void missingFolderAndFolderAsFile()
    {
        const QString missing = path(QStringLiteral("manca/magazzino.mag"));
        QCOMPARE(
            save(missing, New),
            QStringLiteral("la cartella \"%1\" non esiste").arg(path(QStringLiteral("manca"))));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("cartella.mag")));
        QCOMPARE(save(path(QStringLiteral("cartella.mag")), New),
                 QStringLiteral("è una cartella, non un file"));
        QCOMPARE(readRegularFile(path(QStringLiteral("cartella.mag"))).error,
                 QStringLiteral("è una cartella, non un file"));
        QVERIFY(QDir(m_dir.path()).rmdir(QStringLiteral("cartella.mag")));
    }

    // A write, a flush or the replacement that fails: the reason in Italian, the old file
    // whole, no temporary file left.
    void failingCalls_data()
    {
        QTest::addColumn<FailingCalls::Call>("call");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("full disk")
            << FailingCalls::Write << int(ERROR_DISK_FULL)
            << QStringLiteral("la scrittura non è riuscita: il disco è pieno");
        QTest::newRow("quota") << FailingCalls::Write << int(ERROR_HANDLE_DISK_FULL)
                               << QStringLiteral("la scrittura non è riuscita: il disco è pieno");
        QTest::newRow("flush") << FailingCalls::Flush << int(ERROR_WRITE_FAULT)
                               << QStringLiteral("la scrittura non è riuscita: errore di lettura "
                                                 "o scrittura sul disco");
        QTest::newRow("write-protected disk")
            << FailingCalls::Move << int(ERROR_WRITE_PROTECT)
            << QStringLiteral("il file non si può sostituire: il file system è di sola lettura");
    }
    void failingCalls()
    {
        QFETCH(FailingCalls::Call, call);
        QFETCH(int, error);
        QFETCH(QString, message);
        FailingCalls calls(call, DWORD(error));
        FileSystemCalls::install(&calls);
        const QString result = save(path(), New);
        FileSystemCalls::install(nullptr);
        QCOMPARE(result, message);
        QCOMPARE(contents(path()), Old);
        onlyTheFileIsLeft();
    }

    // The profile file, the warehouse file's layer, on top of it all.
    void profileFileSavesAndReads()
    {
        QString error;
        QVERIFY(WritePrivateProfileString(QStringLiteral("Magazzino"), QStringLiteral("X"),
                                          QStringLiteral("àèì"), path(), &error));
        QCOMPARE(error, QString());
        const ProfileFile file(path());
        QVERIFY(file.readable());
        QCOMPARE(file.value(QStringLiteral("Magazzino"), QStringLiteral("X")),
                 std::optional<QString>(QStringLiteral("àèì")));
        onlyTheFileIsLeft();
    }
};

QTEST_GUILESS_MAIN(TestFileWindows)
#include "tst_filewindows.moc"

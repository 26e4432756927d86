#include "core/file/profilo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The recovery copy across processes: the probe build of the program (the same start-up, which
// prints what it shows and takes commands on its standard input) killed during unsaved work,
// ended by a signal, and two of them running at once.
class TestRecuperoProcessi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void killedProgramLeavesItsWorkForTheNextStart_data();
    void killedProgramLeavesItsWorkForTheNextStart();
    void signalBringsTheCopyUpToDate_data();
    void signalBringsTheCopyUpToDate();
    void twoProgramsAtOnce();
    void aFileSavedMeanwhileIsNotOverwritten_data();
    void aFileSavedMeanwhileIsNotOverwritten();
    void emptyLocksHoldNothingUp_data();
    void emptyLocksHoldNothingUp();

private:
    // The probe, started with arguments ("@" stands for the test's folder); commands: it stays
    // and takes commands; recupero: its answer to the recovery question.
    // sostituzione: its answer to the question before a file changed meanwhile is replaced.
    std::unique_ptr<QProcess> start(QStringList arguments, bool commands,
                                    const QString& recupero = QString(),
                                    const QString& sostituzione = QString()) const;
    QStringList copies() const; // the recovery files, by name
    QString copy(const QString& name) const { return m_cartella + u'/' + name; }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_cartella;
};

namespace {

const QString Caption = QStringLiteral(" * * * Q u a r v e n t o * * * Ottimizzazione percorsi .");

// The standard output read so far, waiting up to 20 s until it holds line.
bool waitFor(QProcess& process, QString& out, const QString& line)
{
    QDeadlineTimer deadline(20000);
    while (!out.contains(line)) {
        if (deadline.hasExpired() || (!process.waitForReadyRead(int(deadline.remainingTime())) &&
                                      process.state() != QProcess::Running))
            return false;
        out += QString::fromUtf8(process.readAllStandardOutput());
    }
    return true;
}

// Sends a command to a probe that takes them, and waits until it is done; what it printed
// meanwhile is added to *out when given.
bool command(QProcess& process, const QString& line, QString* out = nullptr)
{
    process.write((line + u'\n').toUtf8());
    QString printed;
    const bool done = waitFor(process, printed, QStringLiteral("fatto"));
    if (out)
        *out += printed;
    return done;
}

QByteArray contentOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString trolleyIn(const QString& file)
{
    const ProfileFile f(file);
    return f.value(u"Magazzino", u"ColCarrello").value_or(QString()) + u',' +
           f.value(u"Magazzino", u"RigaCarrello").value_or(QString());
}

} // namespace

void TestRecuperoProcessi::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_cartella = m_dir->filePath(QStringLiteral("dati/Quarvento/quarvento/recupero"));
    QFile f(m_dir->filePath(QStringLiteral("prova.mag")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Magazzino]\r\nColCarrello=3\r\nRigaCarrello=3\r\nArticolo1=Filo 1\r\nPta1=1\r\n"
            "Riga1=2\r\nCol1=2\r\nQta1=10\r\n");
}

std::unique_ptr<QProcess> TestRecuperoProcessi::start(QStringList arguments, bool commands,
                                                      const QString& recupero,
                                                      const QString& sostituzione) const
{
    for (QString& a : arguments)
        a.replace(u'@', m_dir->path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("dati")));
    if (commands)
        env.insert(QStringLiteral("QUARVENTO_SONDA_COMANDI"), QStringLiteral("1"));
    if (!recupero.isEmpty())
        env.insert(QStringLiteral("QUARVENTO_SONDA_RECUPERO"), recupero);
    if (!sostituzione.isEmpty())
        env.insert(QStringLiteral("QUARVENTO_SONDA_SOSTITUZIONE"), sostituzione);
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->start(QString::fromUtf8(QUARVENTO_SONDA), arguments);
    return process;
}

QStringList TestRecuperoProcessi::copies() const
{
    return QDir(m_cartella).entryList({QStringLiteral("*.mag")}, QDir::Files, QDir::Name);
}

void TestRecuperoProcessi::killedProgramLeavesItsWorkForTheNextStart_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("output"); // after the question, in order
    QTest::addColumn<bool>("kept");          // the copy is still there for a later start
    QTest::newRow("Recupera: unsaved changes of their file")
        << "recupera"
        << QStringList{"titolo: " + Caption + " — prova.mag*", "locazioni: 1", "carrello: 8,8"}
        << false;
    QTest::newRow("Scarta: gone") << "scarta" << QStringList{"titolo: " + Caption, "carrello: 0,0"}
                                  << false;
    QTest::newRow("Più tardi: kept for the next start")
        << "" << QStringList{"titolo: " + Caption, "carrello: 0,0"} << true;
}

void TestRecuperoProcessi::killedProgramLeavesItsWorkForTheNextStart()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, output);
    QFETCH(bool, kept);

    // Unsaved work: the file loaded, the trolley moved; the copy follows within two seconds.
    const auto first = start({QStringLiteral("@/prova.mag")}, true);
    QString out;
    QVERIFY2(waitFor(*first, out, QStringLiteral("titolo: ")), qPrintable(out));
    QVERIFY(copies().isEmpty()); // nothing unsaved yet
    QVERIFY(command(*first, QStringLiteral("carrello 8 8")));
    QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 1, 2500);
    const QString name = copies().constFirst();
    QTRY_COMPARE_WITH_TIMEOUT(trolleyIn(copy(name)), QStringLiteral("8,8"), 2500);
    ::kill(pid_t(first->processId()), SIGKILL);
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(first->exitStatus(), QProcess::CrashExit);
    QCOMPARE(copies(), QStringList{name});

    // The next start asks, with the date and time of the copy.
    const QString when =
        QFileInfo(copy(name)).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const auto next = start({}, false, answer);
    QVERIFY(next->waitForFinished(30000));
    const QString shown = QString::fromUtf8(next->readAllStandardOutput());
    QCOMPARE(next->exitCode(), 0);
    const QString question =
        QStringLiteral("recupero: Recuperare il magazzino non salvato del %1?").arg(when);
    QVERIFY2(shown.count(QStringLiteral("recupero: ")) == 1 && shown.startsWith(question),
             qPrintable(shown));
    qsizetype from = question.size();
    for (const QString& line : output) {
        const qsizetype at = shown.indexOf(line, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("missing \"%1\" in:\n%2").arg(line, shown)));
        from = at + line.size();
    }
    // The probe ended at once, normally: a recovered warehouse's copy went with it.
    QCOMPARE(copies(), kept ? QStringList{name} : QStringList{});
    if (kept) { // and the start after that asks again
        const auto again = start({}, false, QStringLiteral("scarta"));
        QVERIFY(again->waitForFinished(30000));
        QVERIFY(QString::fromUtf8(again->readAllStandardOutput()).startsWith(question));
        QVERIFY(copies().isEmpty());
    }
}

void TestRecuperoProcessi::signalBringsTheCopyUpToDate_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("changed");
    QTest::newRow("SIGTERM with unsaved changes") << int(SIGTERM) << true;
    QTest::newRow("SIGHUP with unsaved changes") << int(SIGHUP) << true;
    QTest::newRow("SIGTERM with nothing unsaved: no copy") << int(SIGTERM) << false;
}

void TestRecuperoProcessi::signalBringsTheCopyUpToDate()
{
    QFETCH(int, signal);
    QFETCH(bool, changed);
    const auto program = start({QStringLiteral("@/prova.mag")}, true);
    QString out;
    QVERIFY2(waitFor(*program, out, QStringLiteral("titolo: ")), qPrintable(out));
    if (changed) {
        QVERIFY(command(*program, QStringLiteral("carrello 8 8")));
        QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 1, 2500);
        QTRY_COMPARE_WITH_TIMEOUT(trolleyIn(copy(copies().constFirst())), QStringLiteral("8,8"),
                                  2500);
        // A second change, and the signal before the copy would follow it by itself.
        QVERIFY(command(*program, QStringLiteral("carrello 9 9")));
    }
    ::kill(pid_t(program->processId()), signal);
    QVERIFY(program->waitForFinished(10000));
    out += QString::fromUtf8(program->readAllStandardOutput());
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 0);
    QVERIFY2(!out.contains(QStringLiteral("domanda: ")), qPrintable(out)); // nobody was asked
    if (!changed) {
        QVERIFY(copies().isEmpty());
        return;
    }
    QCOMPARE(copies().size(), 1);
    QCOMPARE(trolleyIn(copy(copies().constFirst())), QStringLiteral("9,9"));
    QCOMPARE(ProfileFile(copy(copies().constFirst())).value(u"Recupero", u"File"),
             m_dir->filePath(QStringLiteral("prova.mag")));
}

void TestRecuperoProcessi::twoProgramsAtOnce()
{
    const auto a = start({QStringLiteral("@/prova.mag")}, true);
    const auto b = start({}, true);
    QString outA, outB;
    QVERIFY(waitFor(*a, outA, QStringLiteral("titolo: ")));
    QVERIFY(waitFor(*b, outB, QStringLiteral("titolo: ")));
    QVERIFY(command(*a, QStringLiteral("carrello 8 8")));
    QVERIFY(command(*b, QStringLiteral("carrello 5 5")));
    QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 2, 2500); // one each
    QStringList both = copies();
    QTRY_VERIFY_WITH_TIMEOUT(
        trolleyIn(copy(both.at(0))) != u"," && trolleyIn(copy(both.at(1))) != u",", 2500);
    const QString ofA = trolleyIn(copy(both.at(0))) == u"8,8" ? both.at(0) : both.at(1);
    const QString ofB = both.at(ofA == both.at(0) ? 1 : 0);
    QCOMPARE(trolleyIn(copy(ofB)), QStringLiteral("5,5"));

    // A dies; a third program starting while B runs offers A's copy alone, and keeps it.
    ::kill(pid_t(a->processId()), SIGKILL);
    QVERIFY(a->waitForFinished(10000));
    const auto c = start({}, false);
    QVERIFY(c->waitForFinished(30000));
    const QString shown = QString::fromUtf8(c->readAllStandardOutput());
    QCOMPARE(shown.count(QStringLiteral("recupero: ")), 1);
    QCOMPARE(copies(), both);

    // B goes on with its own copy, and takes nobody else's.
    QVERIFY(command(*b, QStringLiteral("carrello 6 6")));
    QTRY_COMPARE_WITH_TIMEOUT(trolleyIn(copy(ofB)), QStringLiteral("6,6"), 2500);
    QCOMPARE(trolleyIn(copy(ofA)), QStringLiteral("8,8"));
    QCOMPARE(copies(), both);
    // Ending normally ("Non salvare"), B removes its copy; A's waits for the next start.
    QVERIFY(command(*b, QStringLiteral("esci")));
    QVERIFY(b->waitForFinished(10000));
    QCOMPARE(b->exitCode(), 0);
    QCOMPARE(copies(), QStringList{ofA});
}

void TestRecuperoProcessi::aFileSavedMeanwhileIsNotOverwritten_data()
{
    QTest::addColumn<bool>("savedMeanwhile"); // by another program, after the copy was made
    QTest::addColumn<QString>("answer");      // to the question before the file is replaced
    QTest::newRow("saved by another program: Annulla keeps its work") << true << "";
    QTest::newRow("saved by another program: Sostituisci") << true << "sostituisci";
    QTest::newRow("nobody saved it: no question") << false << "";
}

// Unsaved changes, the program killed, another program saves the same file; the next start
// recovers the changes and saves them into that file.
void TestRecuperoProcessi::aFileSavedMeanwhileIsNotOverwritten()
{
    QFETCH(bool, savedMeanwhile);
    QFETCH(QString, answer);
    const QString file = m_dir->filePath(QStringLiteral("prova.mag"));
    {
        const auto killed = start({QStringLiteral("@/prova.mag")}, true);
        QString out;
        QVERIFY2(waitFor(*killed, out, QStringLiteral("titolo: ")), qPrintable(out));
        QVERIFY(command(*killed, QStringLiteral("carrello 8 8")));
        QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 1, 2500);
        QTRY_COMPARE_WITH_TIMEOUT(trolleyIn(copy(copies().constFirst())), QStringLiteral("8,8"),
                                  2500);
        ::kill(pid_t(killed->processId()), SIGKILL);
        QVERIFY(killed->waitForFinished(10000));
    }
    if (savedMeanwhile)
        QVERIFY(WritePrivateProfileString(
            QStringLiteral("Magazzino"), QStringLiteral("ColCarrello"), QStringLiteral("5"), file));
    const QByteArray theirs = contentOf(file);

    const auto next = start({}, true, QStringLiteral("recupera"), answer);
    QString out;
    QVERIFY2(waitFor(*next, out, QStringLiteral("titolo: ")), qPrintable(out));
    const QString changed = QStringLiteral("Il file è stato cambiato dopo l'inizio di queste "
                                           "modifiche, forse da un altro programma");
    QVERIFY2(out.contains(QStringLiteral("dettaglio: ")) && out.contains(changed) == savedMeanwhile,
             qPrintable(out));

    out.clear();
    QVERIFY(command(*next, QStringLiteral("salva ") + file, &out));
    const QString asked = QStringLiteral("sostituzione: Il file \"prova.mag\" è stato cambiato "
                                         "dopo l'inizio delle modifiche recuperate, forse da un "
                                         "altro programma. Sostituirlo?");
    QCOMPARE(out.count(asked), savedMeanwhile ? 1 : 0);
    const bool kept = savedMeanwhile && answer.isEmpty();
    if (kept)
        QCOMPARE(contentOf(file), theirs); // byte for byte
    else
        QCOMPARE(trolleyIn(file), QStringLiteral("8,8"));

    // Declined, the next save asks again; once replaced, the file is the program's own.
    out.clear();
    QVERIFY(command(*next, QStringLiteral("salva ") + file, &out));
    QCOMPARE(out.count(asked), kept ? 1 : 0);
    QVERIFY(command(*next, QStringLiteral("esci")));
    QVERIFY(next->waitForFinished(10000));
}

void TestRecuperoProcessi::emptyLocksHoldNothingUp_data()
{
    QTest::addColumn<QString>("lock"); // left empty by a program killed as it made it
    QTest::newRow("the settings' lock") << "config/Quarvento/quarvento.conf.lock";
    QTest::newRow("the save's lock beside the warehouse file") << "prova.mag.lock";
}

// A lock file that names nobody holds up neither the start, nor the load (which writes the
// recent files into the settings), nor the save: each takes it over at once, where a lock of
// unknown holder used to count as one until it was half a minute old.
void TestRecuperoProcessi::emptyLocksHoldNothingUp()
{
    QFETCH(QString, lock);
    const QString file = m_dir->filePath(QStringLiteral("prova.mag"));
    const QString path = m_dir->filePath(lock);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile(path).open(QIODevice::WriteOnly);
    QVERIFY(QFileInfo(path).exists() && QFileInfo(path).size() == 0);

    const auto program = start({QStringLiteral("@/prova.mag")}, true);
    QString out;
    QVERIFY2(waitFor(*program, out, QStringLiteral("titolo: ")), qPrintable(out));
    QVERIFY(command(*program, QStringLiteral("carrello 8 8")));
    QVERIFY(command(*program, QStringLiteral("salva ") + file, &out));
    QVERIFY2(!out.contains(QStringLiteral("messaggio: ")), qPrintable(out));
    QCOMPARE(trolleyIn(file), QStringLiteral("8,8"));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(command(*program, QStringLiteral("esci")));
    QVERIFY(program->waitForFinished(10000));
    QCOMPARE(program->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestRecuperoProcessi)
#include "tst_recuperoprocessi.moc"

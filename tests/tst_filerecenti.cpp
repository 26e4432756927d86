#include "app/Comune/preferenze.h"
#include "core/model/modello.h"
#include "programma.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// "File recenti": the warehouse files last loaded or saved, newest first, kept across runs in
// the preferences; one of them loaded with the question about unsaved changes first, one that is
// gone reported and taken off the list.
class TestFileRecenti : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void theListAcrossRuns();
    void eightAtMostEachOnce();
    void choosingOneLoadsIt_data();
    void choosingOneLoadsIt();
    void aFileThatIsGone();

private:
    QString file(const QString& name) const { return m_dir->filePath(name); }
    // Writes a small warehouse whose trolley stands in column col into name.
    QString put(const QString& name, int col = 3) const;
    void loadWithDialog(Programma& p, const QString& name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

QMenu* menu(const Programma& p)
{
    return p.main->findChild<QMenu*>(QStringLiteral("FileRecenti1"));
}

// The items as the menu shows them.
QStringList items(const Programma& p)
{
    QStringList all;
    for (QAction* a : menu(p)->actions())
        all << a->text();
    return all;
}

QString item(int n, const QString& path)
{
    const QFileInfo info(path);
    return QStringLiteral("&%1 %2 (%3)").arg(n).arg(info.fileName(), info.absolutePath());
}

void choose(const Programma& p, int n)
{
    menu(p)->actions().at(n - 1)->trigger();
}

} // namespace

void TestFileRecenti::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
}

QString TestFileRecenti::put(const QString& name, int col) const
{
    const QString path = file(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(
        QStringLiteral("[Magazzino]\r\nColCarrello=%1\r\nRigaCarrello=3\r\n").arg(col).toUtf8());
    return path;
}

void TestFileRecenti::loadWithDialog(Programma& p, const QString& name) const
{
    p.dialogs.files.enqueue(file(name));
    p.action("Ricarica1")->trigger();
}

void TestFileRecenti::theListAcrossRuns()
{
    for (const char* name : {"a.mag", "c.mag", "d.mag", "e.mag"})
        put(QString::fromLatin1(name));
    {
        Programma p;
        QVERIFY(!menu(p)->menuAction()->isEnabled()); // nothing yet
        QCOMPARE(menu(p)->title(), QStringLiteral("File recenti"));
        loadWithDialog(p, QStringLiteral("a.mag"));
        p.dialogs.files.enqueue(file(QStringLiteral("b.mag")));
        p.action("Salva1")->trigger(); // saved: a new file
        loadWithDialog(p, QStringLiteral("c.mag"));
        p.main->caricaFile(file(QStringLiteral("d.mag"))); // as from the command line
        QVERIFY(p.dropFiles({file(QStringLiteral("e.mag"))}));
        QTRY_COMPARE(p.main->windowFilePath(), file(QStringLiteral("e.mag")));
        QVERIFY(menu(p)->menuAction()->isEnabled());
        QCOMPARE(items(p), (QStringList{item(1, file("e.mag")), item(2, file("d.mag")),
                                        item(3, file("c.mag")), item(4, file("b.mag")),
                                        item(5, file("a.mag"))}));
        QCOMPARE(menu(p)->actions().constFirst()->toolTip(),
                 QDir::toNativeSeparators(file(QStringLiteral("e.mag"))));
        // Loading a missing file gives an empty warehouse, but no file for the list.
        p.main->caricaFile(file(QStringLiteral("manca.mag")));
        QCOMPARE(items(p).size(), 5);
    }
    Programma p; // the next run
    QCOMPARE(items(p).size(), 5);
    QCOMPARE(items(p).constFirst(), item(1, file("e.mag")));
    // Kept with the other preferences, as file names only.
    QCOMPARE(QSettings().value(QStringLiteral("file/recenti")).toStringList().constFirst(),
             file(QStringLiteral("e.mag")));
}

void TestFileRecenti::eightAtMostEachOnce()
{
    Programma p;
    for (int i = 1; i <= 10; ++i)
        p.main->caricaFile(put(QStringLiteral("m%1.mag").arg(i)));
    QCOMPARE(items(p).size(), MaxFileRecenti);
    QCOMPARE(items(p).constFirst(), item(1, file("m10.mag")));
    QCOMPARE(items(p).constLast(), item(8, file("m3.mag")));
    // Loaded again, a file moves to the top and is listed once.
    p.main->caricaFile(file(QStringLiteral("m5.mag")));
    QCOMPARE(items(p).size(), MaxFileRecenti);
    QCOMPARE(items(p).constFirst(), item(1, file("m5.mag")));
    QCOMPARE(items(p).filter(QStringLiteral("m5.mag")).size(), 1);
    // An "&" in a name is shown as itself, not as a mnemonic.
    p.main->caricaFile(put(QStringLiteral("Dadi & bulloni.mag")));
    QCOMPARE(items(p).constFirst().section(u' ', 0, 3), QStringLiteral("&1 Dadi && bulloni.mag"));
}

void TestFileRecenti::choosingOneLoadsIt_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<SaveChoice>("answer");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("nothing unsaved: loaded at once") << false << SaveChoice::Cancel << true;
    QTest::newRow("unsaved, Non salvare: loaded") << true << SaveChoice::Discard << true;
    QTest::newRow("unsaved, Annulla: nothing changes") << true << SaveChoice::Cancel << false;
}

void TestFileRecenti::choosingOneLoadsIt()
{
    QFETCH(bool, changed);
    QFETCH(SaveChoice, answer);
    QFETCH(bool, loaded);
    Programma p;
    p.main->caricaFile(put(QStringLiteral("uno.mag"), 7));
    p.main->caricaFile(put(QStringLiteral("due.mag"), 9));
    if (changed)
        p.doubleClickCell(12, 12);
    p.dialogs.saveAnswers.enqueue(answer);
    choose(p, 2);
    QCOMPARE(p.dialogs.savePrompts.size(), changed ? 1 : 0);
    QCOMPARE(p.m().ColCarrello, loaded ? 7 : 12);
    QCOMPARE(p.main->windowFilePath(), file(loaded ? "uno.mag" : "due.mag"));
    QCOMPARE(items(p).constFirst(), item(1, file(loaded ? "uno.mag" : "due.mag")));
    QVERIFY(p.dialogs.fileDialogs.isEmpty());
}

void TestFileRecenti::aFileThatIsGone()
{
    Programma p;
    p.main->caricaFile(put(QStringLiteral("uno.mag"), 7));
    p.main->caricaFile(put(QStringLiteral("due.mag"), 9));
    p.doubleClickCell(12, 12); // unsaved: nothing is asked for a file that cannot be loaded
    QVERIFY(QFile::remove(file(QStringLiteral("uno.mag"))));
    choose(p, 2);
    QCOMPARE(p.dialogs.texts(),
             QStringList{QStringLiteral("Il file \"%1\" non c'è più: è stato tolto dai file "
                                        "recenti.")
                             .arg(file(QStringLiteral("uno.mag")))});
    QVERIFY(p.dialogs.savePrompts.isEmpty());
    QCOMPARE(p.m().ColCarrello, 12);
    QCOMPARE(items(p), QStringList{item(1, file("due.mag"))});
    QCOMPARE(fileRecenti(), QStringList{file(QStringLiteral("due.mag"))});
}

QTEST_MAIN(TestFileRecenti)
#include "tst_filerecenti.moc"

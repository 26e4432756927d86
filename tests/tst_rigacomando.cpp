/*
 * Checks a program's start-up from outside, through its exit code and its two output streams. One
 * function fills a table of command lines and Qt Test runs the checking function once per row,
 * after the set-up has written a small warehouse file into a temporary folder. Each row picks one
 * of two executables, starts it with a prepared environment, waits for its end and then compares
 * what it printed. The folder is shared by the rows, for input files as well as for the child's
 * settings and data.
 */
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// The command line, run as a process on the offscreen platform. A command line that opens the
// window runs the probe build (the same start-up, which prints what it shows and ends); one
// that ends the program at once runs the program itself.
class TestRigaComando : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLine_data();
    void commandLine();

private:
    // Removed with its contents when the test object is destroyed, so it outlives every child
    // process.
    QTemporaryDir m_dir;
};

namespace {

const QString Caption = QStringLiteral(" * * * Q u a r v e n t o * * * Ottimizzazione percorsi .");

} // namespace

void TestRigaComando::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile f(m_dir.filePath(QStringLiteral("prova.mag")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two numbered groups of keys, which the row for this file expects back as "locazioni: 2". The
    // file is closed when f goes out of scope, so the text is on disk before a child reads it.
    f.write("[Magazzino]\r\nArticolo1=Filo 1\r\nPta1=1\r\nRiga1=2\r\nCol1=2\r\nQta1=10\r\n"
            "Articolo2=Filo 2\r\nPta2=1\r\nRiga2=3\r\nCol2=3\r\nQta2=5\r\n");
}

void TestRigaComando::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@" stands for the test's folder
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("opens"); // the window opens: run on the probe build
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("output"); // lines standard output must hold, in order
    // Compared only in rows whose exit code is not 0.
    QTest::addColumn<QString>("error");      // what standard error must hold

    const QStringList none;
    QTest::newRow("no arguments: the window opens")
        << none << none << true << 0
        << QStringList{"titolo: " + Caption, "locazioni: 0", "da destra a sinistra: no"}
        << QString();
    // The newline in "in rosso: \n" matters: it demands that nothing follows the label, where "in
    // rosso: " alone would match whatever text came after it.
    QTest::newRow("a file: loaded as \"Ricarica\" loads it")
        << QStringList{"@/prova.mag"} << none << true << 0
        << QStringList{"titolo: " + Caption + " — prova.mag", "locazioni: 2", "in rosso: \n"}
        << QString();
    // Nothing in the set-up creates manca.mag.
    QTest::newRow("a missing file reads as an empty warehouse, a new file")
        << QStringList{"@/manca.mag"} << none << true << 0
        << QStringList{"titolo: " + Caption + " — manca.mag", "locazioni: 0",
                       "in rosso: Nuovo file: manca.mag\r\nnon esiste ancora: \"Salva\" lo crea."}
        << QString();
    QTest::newRow("a folder: reported as \"Ricarica\" reports it, the window opens")
        << QStringList{"@"} << none << true << 0
        << QStringList{"messaggio: Il magazzino non è stato caricato", "titolo: " + Caption,
                       "locazioni: 0"}
        << QString();
    QTest::newRow("after --, a name that begins with a dash is a file")
        << QStringList{"--", "@/-x.mag"} << none << true << 0
        << QStringList{"titolo: " + Caption + " — -x.mag"} << QString();
    QTest::newRow("Qt's environment still applies")
        << none << QStringList{"QT_SCALE_FACTOR=2"} << true << 0 << QStringList{"scala: 2"}
        << QString();

    QTest::newRow("--help") << QStringList{"--help"} << none << false << 0
                            << QStringList{"Uso: quarvento [opzioni] [file]", "Opzioni:",
                                           "  -h, --help     Mostra questo aiuto ed esce."}
                            << QString();
    QTest::newRow("-h") << QStringList{"-h"} << none << false << 0
                        << QStringList{"Uso: quarvento [opzioni] [file]"} << QString();
    // QUARVENTO_VERSION must be defined by the build as a string literal, since it is joined to
    // the text before it at compile time.
    QTest::newRow("--version") << QStringList{"--version"} << none << false << 0
                               << QStringList{"Quarvento versione " QUARVENTO_VERSION} << QString();
    QTest::newRow("an unknown option") << QStringList{"--colore"} << none << false << 2 << none
                                       << "quarvento: opzione sconosciuta \"--colore\".\n"
                                          "Per le opzioni possibili: quarvento --help\n";
    QTest::newRow("two files") << QStringList{"a.mag", "b.mag"} << none << false << 2 << none
                               << "quarvento: troppi argomenti";
    // Qt's own options are not the program's: refused, so none of them changes the window.
    QTest::newRow("Qt's -reverse") << QStringList{"-reverse"} << none << false << 2 << none
                                   << "opzione sconosciuta \"-reverse\"";
    QTest::newRow("Qt's -qwindowtitle") << QStringList{"-qwindowtitle", "X"} << none << false << 2
                                        << none << "opzione sconosciuta \"-qwindowtitle\"";
    QTest::newRow("Qt's -style") << QStringList{"-style", "fusion"} << none << false << 2 << none
                                 << "opzione sconosciuta \"-style\"";
    QTest::newRow("Qt's -platform") << QStringList{"-platform", "xcb"} << none << false << 2 << none
                                    << "opzione sconosciuta \"-platform\"";
}

void TestRigaComando::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, opens);
    QFETCH(int, exitCode);
    QFETCH(QStringList, output);
    QFETCH(QString, error);

    // The row's values are local copies, so replacing "@" leaves the table unchanged. Expected
    // output is not expanded, hence bare file names there.
    for (QString& a : arguments)
        a.replace(u'@', m_dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The platform has to be set here, because the program refuses -platform as an argument.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Keeps the child away from the settings and data of the user who runs the tests.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("dati")));
    // Splits at the first "=" only: "A=b=c" would set A to "b=c". Running last lets a row override
    // the values above.
    for (const QString& e : environment)
        env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));

    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(opens ? QUARVENTO_SONDA : QUARVENTO_PROGRAMMA), arguments);
    // Also false when the executable could not be started.
    QVERIFY(process.waitForFinished(30000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // Comes before the exit code, which means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == exitCode, qPrintable(out + err));
    qsizetype from = 0;
    for (const QString& line : output) {
        const qsizetype at = out.indexOf(line, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("missing \"%1\" in:\n%2").arg(line, out)));
        // Searching resumes after the match, so a line found only before its predecessor counts as
        // missing.
        from = at + line.size();
    }
    // A refused command line must leave standard output empty, and a successful immediate exit
    // must leave standard error empty. For rows that open the window, standard error is not
    // examined.
    if (exitCode != 0) {
        QVERIFY2(err.contains(error), qPrintable(err));
        QVERIFY(out.isEmpty());
    } else if (!opens) {
        QVERIFY(err.isEmpty());
    }
}

// The test itself needs no display, as only the child processes create windows.
QTEST_GUILESS_MAIN(TestRigaComando)
#include "tst_rigacomando.moc"

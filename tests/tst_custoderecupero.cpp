#include "app/Comune/stringgrid.h"
#include "app/Main/custoderecupero.h"
#include "core/file/profilo.h"
#include "core/file/recupero.h"
#include "core/model/modello.h"
#include "core/text/apptitle.h"
#include "programma.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

// The recovery keeper in the window: the copy follows the unsaved changes and goes with them,
// and the question at start-up about a copy left by a program that did not end normally.
// (Killed and signalled processes: tst_recuperoprocessi.)
class TestCustodeRecupero : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theCopyFollowsTheUnsavedChanges();
    void aWarehouseWithoutAFile();
    void startUpQuestion_data();
    void startUpQuestion();
    void aFileChangedMeanwhileIsReplacedOnlyWhenConfirmed();
    void aLargeWarehouseRecoveredWhole();
    void anUnreadableCopyIsSetAside();
    void aCopyThatCannotBeWrittenIsReportedOnce();

private:
    QStringList copies() const
    {
        return QDir(m_cartella).entryList({QStringLiteral("*.mag")}, QDir::Files);
    }
    QString copy() const
    {
        const QStringList all = copies();
        return all.size() == 1 ? m_cartella + u'/' + all.constFirst() : QString();
    }
    // A copy left by a program that is gone: trolley (8, 8), exit (9, 9), "Filo 1" on (2, 2)
    // picked, of the warehouse file originale.
    void leaveCopy(const QString& originale, const QString& impronta = QString()) const;
    QString load(Programma& p) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_cartella;
};

namespace {

const QString Caption = ApplicationTitle + QStringLiteral(" Ottimizzazione percorsi .");
const QString Question = QStringLiteral("Salvare le modifiche al magazzino?");

QString trolleyIn(const QString& file)
{
    const ProfileFile f(file);
    return f.value(u"Magazzino", u"ColCarrello").value_or(QString()) + u',' +
           f.value(u"Magazzino", u"RigaCarrello").value_or(QString());
}

void put(const QString& file, const QByteArray& content)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// The warehouse as the recovery must give it back: the floor and its racks, the markers, every
// record and the pick list with its lot counts.
QString warehouse(const Programma& p)
{
    const Modello& m = p.m();
    QStringList s{QStringLiteral("%1 x %2, carrello %3,%4, uscita %5,%6")
                      .arg(m.pianta.righe())
                      .arg(m.pianta.colonne())
                      .arg(m.ColCarrello)
                      .arg(m.RigaCarrello)
                      .arg(m.ColUscita)
                      .arg(m.RigaUscita)};
    for (int r = 1; r <= m.pianta.righe(); ++r) {
        QString riga;
        for (int c = 1; c <= m.pianta.colonne(); ++c)
            riga += m.pianta.scaffale(c, r) ? u'#' : u'.';
        s << riga;
    }
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        const TLocazione& l = *m.Locazioni[i];
        if (!l.Articolo.isEmpty())
            s << QStringLiteral("%1: %2 %3 %4,%5 %6")
                     .arg(i)
                     .arg(l.Articolo.text())
                     .arg(l.Pta)
                     .arg(l.Col)
                     .arg(l.Riga)
                     .arg(l.Qta);
    }
    const QListWidget* lista = p.lista->DstList();
    for (int k = 0; k < lista->count(); ++k)
        s << lista->item(k)->text() + u' ' + QString::number(p.m().PartiteLista[k + 1]);
    return s.join(u'\n');
}

} // namespace

void TestCustodeRecupero::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    m_cartella = CustodeRecupero::cartellaPredefinita();
    QVERIFY(
        m_cartella.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    QDir(m_cartella).removeRecursively();
    QFile::remove(m_cartella);
}

void TestCustodeRecupero::cleanup()
{
    QDir(m_cartella).removeRecursively();
    QFile::remove(m_cartella);
}

void TestCustodeRecupero::leaveCopy(const QString& originale, const QString& impronta) const
{
    Modello m;
    m.creaLocazioni();
    m.ColCarrello = m.RigaCarrello = 8;
    m.ColUscita = m.RigaUscita = 9;
    TLocazione& l = *m.Locazioni[1];
    l.Articolo = QStringLiteral("Filo 1");
    l.Pta = 1;
    l.Riga = l.Col = 2;
    l.Qta = 10;
    m.PartiteLista[1] = 1;
    m.NumCombinazioni = 1;
    FileRecupero gone(m_cartella);
    QVERIFY(gone.scrivi(m, {QStringLiteral("Filo 1")}, originale, impronta));
}

QString TestCustodeRecupero::load(Programma& p) const
{
    const QString file = m_dir->filePath(QStringLiteral("prova.mag"));
    put(file, "[Magazzino]\r\nColCarrello=3\r\nRigaCarrello=3\r\nArticolo1=Filo 1\r\nPta1=1\r\n"
              "Riga1=2\r\nCol1=2\r\nQta1=10\r\n");
    p.dialogs.files.enqueue(file);
    p.action("Ricarica1")->trigger();
    return file;
}

void TestCustodeRecupero::theCopyFollowsTheUnsavedChanges()
{
    {
        Programma p;
        const QString file = load(p);
        QVERIFY(copies().isEmpty());
        p.doubleClickCell(8, 8);
        QTRY_VERIFY_WITH_TIMEOUT(!copy().isEmpty(), 2000); // within two seconds
        QCOMPARE(trolleyIn(copy()), QStringLiteral("8,8"));
        QCOMPARE(ProfileFile(copy()).value(u"Recupero", u"File"), file);

        p.doubleClickCell(9, 9);
        QTRY_COMPARE_WITH_TIMEOUT(trolleyIn(copy()), QStringLiteral("9,9"), 2000);
        // Undone back to the file: nothing unsaved, no copy; redone: the copy again.
        p.action("Annulla1")->trigger();
        p.action("Annulla1")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(copies().isEmpty(), 2000);
        p.action("Ripeti1")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(trolleyIn(copy()), QStringLiteral("8,8"), 2000);

        // Saved: gone at once.
        p.dialogs.files.enqueue(m_dir->filePath(QStringLiteral("altro.mag")));
        p.action("Salva1")->trigger();
        QVERIFY(copies().isEmpty());

        // Given up for another file: gone at once.
        p.doubleClickCell(5, 5);
        QTRY_VERIFY_WITH_TIMEOUT(!copy().isEmpty(), 2000);
        p.dialogs.saveAnswers.enqueue(SaveChoice::Discard);
        p.dialogs.files.enqueue(file);
        p.action("Ricarica1")->trigger();
        QVERIFY(copies().isEmpty());

        p.doubleClickCell(6, 6);
        QTRY_VERIFY_WITH_TIMEOUT(!copy().isEmpty(), 2000);
    }
    // A normal end takes the copy away with the program.
    QVERIFY(copies().isEmpty());
    QVERIFY(QDir(m_cartella).entryList(QDir::Files).isEmpty());
}

void TestCustodeRecupero::aWarehouseWithoutAFile()
{
    Programma p;
    p.doubleClickCell(4, 4);
    QTRY_VERIFY_WITH_TIMEOUT(!copy().isEmpty(), 2000);
    QCOMPARE(trolleyIn(copy()), QStringLiteral("4,4"));
    QCOMPARE(ProfileFile(copy()).value(u"Recupero", u"File"), QString());
}

void TestCustodeRecupero::startUpQuestion_data()
{
    QTest::addColumn<RecoveryChoice>("answer");
    QTest::addColumn<bool>("withFile");
    QTest::newRow("Recupera: unsaved changes of their file") << RecoveryChoice::Recover << true;
    QTest::newRow("Recupera: a warehouse never saved") << RecoveryChoice::Recover << false;
    QTest::newRow("Scarta") << RecoveryChoice::Discard << true;
    QTest::newRow("Più tardi") << RecoveryChoice::Later << true;
}

void TestCustodeRecupero::startUpQuestion()
{
    QFETCH(RecoveryChoice, answer);
    QFETCH(bool, withFile);
    const QString file = m_dir->filePath(QStringLiteral("prova.mag"));
    put(file, "[Magazzino]\r\nColCarrello=3\r\nRigaCarrello=3\r\n");
    leaveCopy(withFile ? file : QString());
    const QString left = copy();
    const QString when =
        QFileInfo(left).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"));

    Programma p;
    p.dialogs.recoveryAnswers.enqueue(answer);
    p.main->offriRecupero();
    QCOMPARE(p.dialogs.recoveryPrompts.size(), 1);
    QCOMPARE(p.dialogs.recoveryPrompts.constFirst().section(u'\n', 0, 0),
             QStringLiteral("Recuperare il magazzino non salvato del %1?").arg(when));
    QVERIFY(p.dialogs.recoveryPrompts.constFirst().contains(
        withFile ? file : QStringLiteral("non ancora salvato")));
    QVERIFY(p.dialogs.messages.isEmpty());

    if (answer != RecoveryChoice::Recover) {
        QCOMPARE(p.m().ColCarrello, 0);
        QVERIFY(!p.main->modificato());
        QCOMPARE(copies(), answer == RecoveryChoice::Later ? QStringList{QFileInfo(left).fileName()}
                                                           : QStringList{});
        p.main->offriRecupero(); // the next start
        QCOMPARE(p.dialogs.recoveryPrompts.size(), answer == RecoveryChoice::Later ? 2 : 1);
        return;
    }

    // The warehouse as it was, ready for a search, as changes of its file.
    QCOMPARE(p.m().ColCarrello, 8);
    QCOMPARE(p.m().ColUscita, 9);
    QCOMPARE(p.grid()->cell(8, 8), QStringLiteral("Carrello"));
    QCOMPARE(p.grid()->cell(9, 9), QStringLiteral("Uscita"));
    QCOMPARE(p.grid()->cell(2, 2), QStringLiteral("Filo 1,pta 1 10 Kg."));
    QCOMPARE(p.lista->DstList()->count(), 1);
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.main->modificato());
    QCOMPARE(p.main->windowFilePath(), withFile ? file : QString());
    QCOMPARE(p.main->windowHandle()->title(),
             withFile ? Caption + QStringLiteral(" — prova.mag*") : Caption);
    QVERIFY(!p.action("Annulla1")->isEnabled()); // a new history

    // The copy is this program's own now: the old one went, a new one holds the warehouse.
    QVERIFY(!QFile::exists(left));
    QVERIFY(!copy().isEmpty());
    QCOMPARE(trolleyIn(copy()), QStringLiteral("8,8"));
    QVERIFY(RecuperoLasciato::cerca(m_cartella).empty());

    // Nothing is lost without a question.
    p.dialogs.saveAnswers.enqueue(SaveChoice::Cancel);
    p.main->close();
    QCOMPARE(p.dialogs.savePrompts, QStringList{Question});
    QVERIFY(p.main->isVisible());
    // Saved there, it goes into its own file, with no save dialog.
    if (withFile) {
        p.dialogs.saveAnswers.enqueue(SaveChoice::Save);
        p.main->close();
        QVERIFY(p.dialogs.fileDialogs.isEmpty());
        QCOMPARE(trolleyIn(file), QStringLiteral("8,8"));
        QVERIFY(!p.main->modificato());
        QVERIFY(copies().isEmpty());
    }
}

// The copy's changes started from the file as it was; another program saved it since. Ending the
// program with "Salva" asks before the file is replaced, and declining keeps both: the file as
// the other program left it, the window open with the changes.
void TestCustodeRecupero::aFileChangedMeanwhileIsReplacedOnlyWhenConfirmed()
{
    const QString file = m_dir->filePath(QStringLiteral("prova.mag"));
    put(file, "[Magazzino]\r\nColCarrello=3\r\nRigaCarrello=3\r\n");
    leaveCopy(file, improntaFile(file));
    const QByteArray theirs = "[Magazzino]\r\nColCarrello=5\r\nRigaCarrello=5\r\n";
    put(file, theirs);

    Programma p;
    p.dialogs.recoveryAnswers.enqueue(RecoveryChoice::Recover);
    p.main->offriRecupero();
    QCOMPARE(p.dialogs.recoveryPrompts.size(), 1);
    QVERIFY2(p.dialogs.recoveryPrompts.constFirst().contains(
                 QStringLiteral("Il file è stato cambiato dopo l'inizio di queste modifiche")),
             qPrintable(p.dialogs.recoveryPrompts.constFirst()));
    QCOMPARE(p.m().ColCarrello, 8);

    p.dialogs.saveAnswers.enqueue(SaveChoice::Save);
    p.main->close(); // "Annulla" to the replacement: the script's default
    QCOMPARE(p.dialogs.replacePrompts.size(), 1);
    QVERIFY(p.dialogs.replacePrompts.constFirst().startsWith(
        QStringLiteral("Il file \"prova.mag\" è stato cambiato dopo l'inizio delle modifiche "
                       "recuperate, forse da un altro programma. Sostituirlo?\n")));
    QVERIFY(p.main->isVisible());
    QVERIFY(p.main->modificato());
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), theirs);
    f.close();
    QVERIFY(!copy().isEmpty()); // the changes are still kept for a crash

    p.dialogs.saveAnswers.enqueue(SaveChoice::Save);
    p.dialogs.replaceAnswers.enqueue(true);
    p.main->close();
    QCOMPARE(p.dialogs.replacePrompts.size(), 2);
    QCOMPARE(trolleyIn(file), QStringLiteral("8,8"));
    QVERIFY(!p.main->isVisible());
}

void TestCustodeRecupero::aLargeWarehouseRecoveredWhole()
{
    // A 40 x 60 floor with a long rack, twenty-five locations and a pick list of twelve
    // articles, which only the exact search takes.
    QByteArray content = "[Magazzino]\r\nRighe=40\r\nColonne=60\r\nColCarrello=1\r\n"
                         "RigaCarrello=1\r\nColUscita=60\r\nRigaUscita=40\r\n"
                         "Scaffali10=...." +
                         QByteArray(50, '#') + "......\r\n";
    for (int i = 1; i <= 25; ++i)
        content += QStringLiteral("Articolo%1=Art %1\r\nPta%1=1\r\nRiga%1=9\r\nCol%1=%2\r\n"
                                  "Qta%1=%3\r\n")
                       .arg(i)
                       .arg(2 * i)
                       .arg(i + 1)
                       .toLatin1();
    for (int k = 0; k < 12; ++k)
        content += "ListaPrelievo" + QByteArray::number(k) + "=Art " + QByteArray::number(k + 1) +
                   "\r\nPartiteListaPrelievo" + QByteArray::number(k) + "=1\r\n";
    const QString file = m_dir->filePath(QStringLiteral("grande.mag"));
    put(file, content);

    QString unsaved;
    const QString aside = m_dir->filePath(QStringLiteral("copia.mag"));
    {
        Programma p;
        p.dialogs.files.enqueue(file);
        p.action("Ricarica1")->trigger();
        p.action("PosizionaScaffali1")->trigger();
        p.doubleClickCell(3, 3); // a rack drawn: unsaved work
        QVERIFY(p.m().pianta.scaffale(3, 3));
        unsaved = warehouse(p);
        QTRY_VERIFY_WITH_TIMEOUT(!copy().isEmpty(), 2000);
        // The copy as a program that died would leave it: a normal end takes it away.
        QVERIFY(QFile::copy(copy(), aside));
    }
    QVERIFY(copies().isEmpty());
    QVERIFY(QFile::rename(aside, m_cartella + QStringLiteral("/magazzino-1-lasciato.mag")));

    Programma p;
    p.dialogs.recoveryAnswers.enqueue(RecoveryChoice::Recover);
    p.main->offriRecupero();
    QCOMPARE(p.dialogs.recoveryPrompts.size(), 1);
    QVERIFY(p.dialogs.messages.isEmpty());
    QCOMPARE(warehouse(p), unsaved);
    QCOMPARE(p.grid()->colCount(), 61);
    QCOMPARE(p.grid()->rowCount(), 41);
    QCOMPARE(p.grid()->cell(50, 9), QStringLiteral("Art 25,pta 1 26 Kg."));
    QVERIFY(p.main->modificato());
    QVERIFY(p.button("Ricerca")->isEnabled());
}

void TestCustodeRecupero::anUnreadableCopyIsSetAside()
{
    leaveCopy(QString());
    const QString good = copy();
    const QString bad = m_cartella + QStringLiteral("/magazzino-1-00000001.mag");
    put(bad, "not a warehouse");
    QFile(bad).setFileTime(QDateTime::currentDateTime().addSecs(60),
                           QFileDevice::FileModificationTime); // the newest: looked at first

    Programma p;
    p.dialogs.recoveryAnswers.enqueue(RecoveryChoice::Later);
    p.main->offriRecupero();
    QCOMPARE(p.dialogs.texts(),
             QStringList{QStringLiteral("Il file di recupero \"%1\" non si può leggere: non è un "
                                        "file di recupero di Quarvento; è stato messo da parte "
                                        "come \"%1.illeggibile\".")
                             .arg(bad)});
    QVERIFY(QFile::exists(bad + QStringLiteral(".illeggibile")));
    QCOMPARE(p.dialogs.recoveryPrompts.size(), 1); // the start goes on, to the good one
    QVERIFY(QFile::exists(good));

    // Set aside, it is reported once only.
    p.main->offriRecupero();
    QCOMPARE(p.dialogs.messages.size(), 1);
}

void TestCustodeRecupero::aCopyThatCannotBeWrittenIsReportedOnce()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_cartella).absolutePath()));
    put(m_cartella, "a file where the folder should be");
    Programma p;
    p.doubleClickCell(4, 4);
    QTRY_COMPARE_WITH_TIMEOUT(p.dialogs.messages.size(), 1, 3000);
    QVERIFY2(p.dialogs.messages.constFirst().text.startsWith(
                 QStringLiteral("La copia di recupero del magazzino non è stata scritta: ")),
             qPrintable(p.dialogs.messages.constFirst().text));
    QCOMPARE(p.dialogs.messages.constFirst().type, MessageType::Warning);
    p.doubleClickCell(5, 5);
    auto* custode = p.main->findChild<CustodeRecupero*>();
    QVERIFY(!custode->aggiorna());
    QCoreApplication::processEvents();
    QCOMPARE(p.dialogs.messages.size(), 1);
}

QTEST_MAIN(TestCustodeRecupero)
#include "tst_custoderecupero.moc"

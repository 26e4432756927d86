/*
 * Drives the program's windows as a user would, with queued answers in place of file choices and
 * message boxes, and checks what CSV imports and exports do to the model, the grid, the pick list
 * and undo. Every test starts its own Programma. Answers must be queued before the click that
 * needs them, because a modal dialog holds up that click until it closes. The location records are
 * saved as strings beforehand, so that a cancelled, failed or undone import can be compared with
 * them.
 */
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "programma.h"
#include "ricercapronta.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// CSV files through the windows: the setup dialog's import and export, the popup menu's import
// with its preview and its undo, the pick list's import and the route's export.
class TestCsvFinestre : public QObject
{
    Q_OBJECT

private slots:
    void setupDialogImportThenOkThenUndo();
    void popupImportIsOneStep();
    void previewCancelledChangesNothing_data();
    void previewCancelledChangesNothing();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void setupExportReadsBackThroughThePopup();
    void pickListFromAFile();
    void routeExport();

private:
    QString file(const QString& name, const QByteArray& bytes);
    // One folder for all tests of the class, removed together with the test object. file() writes
    // into it, and the exports are sent there too.
    QTemporaryDir m_dir;
};

namespace {

// The preview's texts, then "Importa" (or "Annulla") pressed.
struct Anteprima
{
    QString riepilogo;
    QString scarti;
    // Whether the import button could be pressed when the preview was read, before either button
    // was clicked.
    bool importabile = false;
};

// Must be called before the action that opens the preview: it only registers what to do then. The
// result is written through a reference, so the Anteprima has to outlive the dialog.
void rispondiAnteprima(Programma& p, Anteprima& vista, bool importa)
{
    p.whenModal([&vista, importa](QDialog* d) {
        // The texts and the button's state are read before the click, while the dialog is surely
        // still open.
        vista.riepilogo = d->findChild<QLabel*>(QStringLiteral("Riepilogo"))->text();
        vista.scarti = d->findChild<QPlainTextEdit*>(QStringLiteral("Scarti"))->toPlainText();
        auto* bt = d->findChild<QPushButton*>(QStringLiteral("BtImporta"));
        vista.importabile = bt->isEnabled();
        QTest::mouseClick(importa ? bt : d->findChild<QPushButton*>(QStringLiteral("BtAnnulla")),
                          Qt::LeftButton);
    });
}

// The index counts from 1, as in the model. The text has the fields in the order of the CSV
// columns.
QString record(const Modello& m, int i)
{
    const TLocazione& L = *m.Locazioni[i];
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(L.Articolo.text())
        .arg(L.Pta)
        .arg(L.Riga)
        .arg(L.Col)
        .arg(L.Qta);
}

// The strings are copies, so a list taken before an import does not change with the model.
QStringList records(const Modello& m)
{
    QStringList r;
    for (int i = 1; i <= m.numLocazioni(); ++i)
        r << record(m, i);
    return r;
}

const QByteArray Mista = "Articolo;Partita;Riga;Colonna;Kg\r\n"
                         "Dado;1;3;4;10\r\n"
                         "Vite;x;5;5;1\r\n"
                         "\"Bullone \"\"8\"\"\";2;25;25;3\r\n"
                         "Rondella;1;6;7;2\r\n";

} // namespace

// Replaces a file of the same name. A failure ends the program with qFatal, because QVERIFY
// returns without a value and can't be used in a function that returns a path.
QString TestCsvFinestre::file(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The import fills the dialog's table first, OK then takes the table into the model, and a single
// undo brings back the records from before the dialog.
void TestCsvFinestre::setupDialogImportThenOkThenUndo()
{
    Programma p;
    const QString csv = file(QStringLiteral("mista.csv"), Mista);
    const QStringList prima = records(p.m());
    Anteprima vista;
    p.dialogs.files.enqueue(csv);
    p.whenModal([&](QDialog* imposta) {
        // The preview opens on top of the setup dialog, so its answer is registered here, inside
        // the outer handler and right before the click that brings it up.
        rispondiAnteprima(p, vista, true);
        QTest::mouseClick(imposta->findChild<QPushButton*>(QStringLiteral("ImportaLocazioni")),
                          Qt::LeftButton);
        StringGrid* g = p.imposta->grid();
        // The table keeps its heading row and ten more, although just two locations came in. Cells
        // are addressed column first: cell(4, 2) is the column number of the second location.
        QCOMPARE(g->rowCount(), 11);
        QCOMPARE(g->cell(1, 1), QStringLiteral("Dado"));
        QCOMPARE(g->cell(1, 2), QStringLiteral("Rondella"));
        QCOMPARE(g->cell(4, 2), QStringLiteral("7"));
        QCOMPARE(g->cell(1, 3), QString()); // the demonstration rows are gone
        // A cleared row has an empty article and zeros, which is also how record 3 reads in the
        // model after OK.
        QCOMPARE(g->cell(2, 3), QStringLiteral("0"));
        QTest::mouseClick(imposta->findChild<QPushButton*>(QStringLiteral("BtOk")), Qt::LeftButton);
    });
    QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);

    // The 4 rows leave out the header, while the line numbers in the refusals below count it.
    QCOMPARE(vista.riepilogo,
             QStringLiteral("Il file \"mista.csv\" ha 4 righe dopo l'intestazione: 2 si possono "
                            "importare, 2 no.\nLe locazioni importate prendono il posto di quelle "
                            "di ora; l'importazione si può annullare."));
    QCOMPARE(vista.scarti,
             QStringLiteral("Riga 3 del file: Partita \"x\" non è un numero intero da 0 a 32767.\n"
                            "Riga 4 del file: la cella (riga 25, colonna 25) è fuori dal "
                            "magazzino di 20 × 20."));
    // The refused rows are reported by the preview alone; no message box follows.
    QVERIFY(p.dialogs.messages.isEmpty());
    QCOMPARE(record(p.m(), 1), QStringLiteral("Dado,1,3,4,10"));
    QCOMPARE(record(p.m(), 2), QStringLiteral("Rondella,1,6,7,2"));
    QCOMPARE(record(p.m(), 3), QStringLiteral(",0,0,0,0"));
    QCOMPARE(p.grid()->cell(4, 3), QStringLiteral("Dado,pta 1 10 Kg."));

    p.action("Annulla1")->trigger();
    QCOMPARE(records(p.m()), prima);
    QCOMPARE(p.grid()->cell(4, 3), QString());
}

// An import from the popup menu changes locations, pick list and search button together, and one
// undo or redo moves them all.
void TestCsvFinestre::popupImportIsOneStep()
{
    Programma p;
    preparaRicerca(p, {{"Filo 1", 1, 2, 2, 5}}, {1, 1}, {9, 9});
    const QStringList prima = records(p.m());
    // 25 locations: the records grow to them.
    QByteArray bytes;
    // The articles fill column 1 from row 2 to row 20, then column 2 from row 1 to row 6, so no
    // cell is used twice and the trolley's cell (1, 1) stays free. Number 21 gives row 1 + 1 = 2
    // and column 1 + 1 = 2, the place of Filo 1.
    for (int i = 1; i <= 25; ++i)
        bytes += "Art" + QByteArray::number(i) + "\t1\t" + QByteArray::number(1 + i % 20) + "\t" +
                 QByteArray::number(1 + i / 20) + "\t" + QByteArray::number(i) + "\n";
    p.dialogs.files.enqueue(file(QStringLiteral("venticinque.txt"), bytes));
    Anteprima vista;
    rispondiAnteprima(p, vista, true);
    chooseFromPopup(p, "ImportaLocazioni1");

    // Compares the first line of the summary; the sentence on replacing and undoing is covered by
    // the setup dialog's test.
    QCOMPARE(vista.riepilogo.section(u'\n', 0, 0),
             QStringLiteral("Il file \"venticinque.txt\" ha 25 righe: tutte le 25 locazioni si "
                            "possono importare."));
    QCOMPARE(vista.scarti, QString());
    QCOMPARE(p.m().numLocazioni(), 25);
    QCOMPARE(record(p.m(), 25), QStringLiteral("Art25,1,6,2,25"));
    QCOMPARE(p.grid()->cell(2, 6), QStringLiteral("Art25,pta 1 25 Kg."));
    QCOMPARE(p.grid()->cell(2, 2), QStringLiteral("Art21,pta 1 21 Kg.")); // in Filo 1's place
    // The trolley and the exit stay; the pick list loses the article no location bears.
    QCOMPARE(p.grid()->cell(1, 1), QStringLiteral("Carrello"));
    QCOMPARE(p.grid()->cell(9, 9), QStringLiteral("Uscita"));
    // Filo 1 was the one article to pick. With the list empty there is nothing to search for, so
    // the button goes off as well.
    QCOMPARE(p.lista->DstList()->count(), 0);
    QVERIFY(!p.button("Ricerca")->isEnabled());
    QCOMPARE(p.action("Annulla1")->text(), QStringLiteral("Annulla importazione locazioni"));

    // "Imposta Magazzino" opens on the locations imported; Esci leaves them as they are.
    QString riga25;
    p.whenModal([&](QDialog* imposta) {
        // Kept in a variable because the table is read while the dialog is open and compared after
        // it has closed.
        riga25 = p.imposta->grid()->cell(1, 25);
        QTest::mouseClick(imposta->findChild<QPushButton*>(QStringLiteral("BtEsci")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
    QCOMPARE(riga25, QStringLiteral("Art25"));
    QCOMPARE(record(p.m(), 25), QStringLiteral("Art25,1,6,2,25"));

    p.action("Annulla1")->trigger();
    // The comparison covers as many records as there were before the import, and makes no claim
    // about the length of the list after undo.
    QCOMPARE(records(p.m()).mid(0, prima.size()), prima);
    QCOMPARE(p.grid()->cell(2, 2), QStringLiteral("Filo 1,pta 1 5 Kg."));
    QCOMPARE(p.lista->DstList()->count(), 1);
    QVERIFY(p.button("Ricerca")->isEnabled());
    p.action("Ripeti1")->trigger();
    QCOMPARE(record(p.m(), 25), QStringLiteral("Art25,1,6,2,25"));
}

void TestCsvFinestre::previewCancelledChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("importable");
    QTest::addColumn<QString>("summary");
    QTest::newRow("some rows good, Annulla") << Mista << true
                                             << "Il file \"prova.csv\" ha 4 righe dopo "
                                                "l'intestazione: 2 si possono importare, 2 no.";
    // Row 30 is outside the warehouse and the second row has no article, so nothing is left to
    // import and the button must be off.
    QTest::newRow("no row good: only Annulla") << QByteArray("Vite;1;30;1;1\n;1;1;1;1\n") << false
                                               << "Il file \"prova.csv\" ha 2 righe: nessuna si "
                                                  "può importare.";
}

void TestCsvFinestre::previewCancelledChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, importable);
    QFETCH(QString, summary);
    Programma p;
    preparaRicerca(p, {{"Filo 1", 1, 2, 2, 5}}, {1, 1}, {9, 9});
    const QStringList prima = records(p.m());
    // The button's state is compared with what it was, not with a fixed value.
    const bool ricerca = p.button("Ricerca")->isEnabled();
    p.dialogs.files.enqueue(file(QStringLiteral("prova.csv"), bytes));
    Anteprima vista;
    // Presses Annulla in both cases; with no good row it is the button that still works.
    rispondiAnteprima(p, vista, false);
    chooseFromPopup(p, "ImportaLocazioni1");
    QCOMPARE(vista.importabile, importable);
    QCOMPARE(vista.riepilogo.section(u'\n', 0, 0), summary);
    QCOMPARE(records(p.m()), prima);
    QCOMPARE(p.button("Ricerca")->isEnabled(), ricerca);
    // A cancelled import must not leave an undo step, or undo would appear to do nothing.
    QVERIFY(!p.action("Annulla1")->isEnabled());
    QCOMPARE(p.imposta->grid()->cell(1, 1), QStringLiteral("Filo 1")); // the demonstration
}

void TestCsvFinestre::badFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << "il file è vuoto";
    // The length of 16 is needed because the bytes contain zeros, which would otherwise end the
    // data early.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)
                            << "non è un file di testo (contiene byte nulli)";
    QTest::newRow("header only") << QByteArray("Articolo;Partita;Riga;Colonna;Kg\r\n")
                                 << "il file ha l'intestazione ma nessuna locazione";
    QTest::newRow("a line of 100,000 fields")
        << QByteArray(100000, ',') << "la riga 1 ha più di 1000 campi";
    // The bytes are left empty here; the test enlarges the file itself when it sees this reason.
    QTest::newRow("50 MB") << QByteArray()
                           << "il file è troppo grande: 51200 KB, al massimo 2048 KB";
}

void TestCsvFinestre::badFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    Programma p;
    preparaRicerca(p, {{"Filo 1", 1, 2, 2, 5}}, {1, 1}, {9, 9});
    const QStringList prima = records(p.m());
    QString path = file(QStringLiteral("cattivo.csv"), bytes);
    // Chosen by the wording of the reason, so a change to that message must keep "troppo grande"
    // or this row would test an empty file.
    if (reason.contains(QStringLiteral("troppo grande"))) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(50 * 1024 * 1024));
    }
    p.dialogs.files.enqueue(path);
    chooseFromPopup(p, "ImportaLocazioni1"); // no preview comes up: whenModal would be needed
    // One message and no more, with the full path and the reader's own reason in it.
    QCOMPARE(
        p.dialogs.texts(),
        QStringList{QStringLiteral("Le locazioni non sono state importate dal file \"%1\": %2.")
                        .arg(path, reason)});
    QCOMPARE(p.dialogs.messages.constFirst().type, MessageType::Error);
    QCOMPARE(records(p.m()), prima);
    QVERIFY(!p.action("Annulla1")->isEnabled());
    QVERIFY(p.button("Ricerca")->isEnabled());
}

// Exports from the setup dialog in one program and imports in another, so that nothing but the
// file can carry the locations across.
void TestCsvFinestre::setupExportReadsBackThroughThePopup()
{
    QString csv = m_dir.filePath(QStringLiteral("esportate.csv"));
    QStringList esportate;
    {
        // The block ends this program before the second one starts.
        Programma p;
        StringGrid* g = p.imposta->grid();
        g->setCell(1, 3, QStringLiteral("Caffè; \"Moka\""));
        g->setCell(1, 4, QString()); // no article: not exported
        p.dialogs.files.enqueue(csv);
        p.whenModal([&](QDialog* imposta) {
            // Exported before OK, so the file is made from what the dialog shows, including the
            // two cells just edited.
            QTest::mouseClick(imposta->findChild<QPushButton*>(QStringLiteral("EsportaLocazioni")),
                              Qt::LeftButton);
            QTest::mouseClick(imposta->findChild<QPushButton*>(QStringLiteral("BtOk")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
        QVERIFY(p.dialogs.messages.isEmpty());
        esportate = records(p.m());
        // The list counts from 0, so index 3 is the location in table row 4, the one without an
        // article. The file skips it, and the later ones move up by one when read back.
        esportate.removeAt(3);
    }
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                             "Articolo;Partita;Riga;Colonna;Kg\r\nFilo 1;1;1;1;"));
    // The article holds a separator and quotes, so the field is quoted and its inner quotes are
    // doubled. The leading CR LF makes sure that it starts a line.
    QVERIFY(bytes.contains("\r\n\"Caff\xC3\xA8; \"\"Moka\"\"\";1;3;3;"));

    Programma q;
    q.dialogs.files.enqueue(csv);
    Anteprima vista;
    // Registered before the popup's import is chosen, since the preview opens during that call.
    rispondiAnteprima(q, vista, true);
    chooseFromPopup(q, "ImportaLocazioni1");
    QCOMPARE(records(q.m()).mid(0, 9), esportate);
}

void TestCsvFinestre::pickListFromAFile()
{
    Programma p;
    // The lots go straight into the model, so the grid is reloaded and the pick list button
    // switched on by hand before the window is used.
    scriviLotti(p.m(),
                {{"Filo 1", 1, 1, 1}, {"Filo 2", 1, 2, 2}, {"Filo 2", 2, 3, 3}, {"Dado", 1, 4, 4}});
    p.main->RicaricaGriglia();
    p.main->findChild<QPushButton*>(QStringLiteral("BtListacar"))->setEnabled(true);
    // Three cases in one file: another case of letters finds "Filo 2", "Vite" is not among the
    // locations, and the second "Dado" must not enter the list twice.
    p.dialogs.files.enqueue(
        file(QStringLiteral("lista.csv"),
             "Articolo;Partite\nfilo 2;2\nVite;1\nDado;1\nDado;1\n")); // lower case matches
    QStringList lista;
    p.whenModal([&](QDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ImportaLista")),
                          Qt::LeftButton);
        // Reads the list before OK, so it shows what the import itself put there.
        for (int i = 0; i < p.lista->DstList()->count(); ++i)
            lista << p.lista->DstList()->item(i)->text();
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
    });
    QTest::mouseClick(p.button("BtListacar"), Qt::LeftButton);
    QCOMPARE(lista, (QStringList{"Filo 2", "Dado"}));
    // The counts run from 1 in the order of the list: two lots for Filo 2, one for Dado.
    QCOMPARE(p.m().PartiteLista[1], 2);
    QCOMPARE(p.m().PartiteLista[2], 1);
    QCOMPARE(p.m().NumCombinazioni, 2);
    QCOMPARE(p.lista->SrcList()->count(), 1); // Filo 1 stays on the left
    // The unknown article gets a message; the repeated one is dropped without any.
    QCOMPARE(p.dialogs.texts().size(), 1);
    QVERIFY(
        p.dialogs.texts().constFirst().endsWith(QStringLiteral("non sono fra le locazioni e "
                                                               "non sono nella lista: \"Vite\".")));
    QCOMPARE(p.action("Annulla1")->text(), QStringLiteral("Annulla lista di carico"));
}

void TestCsvFinestre::routeExport()
{
    Programma p;
    QVERIFY(!p.action("EsportaPercorso1")->isEnabled());
    // The positions of trolley and exit are given column first, so the exit is in row 1, column
    // 10. From Dado in row 2, column 8 that is 1 + 2 = 3 cells. Going to Dado first would take 8 +
    // 8 + 11 = 27 cells instead of 17, which fixes the order of the stops.
    preparaRicerca(p, {{"Vite", 1, 5, 3, 7}, {"Dado", 2, 2, 8, 4}}, {1, 1}, {10, 1});
    clickRicerca(p);
    QVERIFY(p.action("EsportaPercorso1")->isEnabled());
    const QString csv = m_dir.filePath(QStringLiteral("percorso.csv"));
    p.dialogs.files.enqueue(csv);
    chooseFromPopup(p, "EsportaPercorso1");
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Splitting at LF leaves the CR at the end of each line, so the expected texts have it too.
    // value() gives an empty array for a missing line, and the comparison fails without a crash.
    const QList<QByteArray> righe = f.readAll().split('\n');
    QCOMPARE(righe.value(0), QByteArray("\xEF\xBB\xBF"
                                        "Tappa;Articolo;Partita;Riga;Colonna;Kg\r"));
    QCOMPARE(righe.value(1), QByteArray("1;Vite;1;5;3;7\r"));
    QCOMPARE(righe.value(2), QByteArray("2;Dado;2;2;8;4\r"));
    QCOMPARE(righe.value(3), QByteArray("Lunghezza;17\r")); // 6 + 8 + 3 cells
    // Offered under a name of its own, never as the file last imported.
    QCOMPARE(QFileInfo(p.dialogs.fileDialogs.constLast().fileName).fileName(),
             QStringLiteral("percorso.csv"));
    QVERIFY(p.dialogs.messages.isEmpty());

    // The file is there now: replaced only when the user agrees.
    f.close();
    // Three bytes that no export would write, to tell a file left alone from one replaced.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("mio") == 3);
    f.close();
    p.dialogs.files.enqueue(csv);
    // The path is chosen first and the question comes after it, so one answer is queued in each
    // queue.
    p.dialogs.answers.enqueue(MessageButton::Cancel);
    chooseFromPopup(p, "EsportaPercorso1");
    QCOMPARE(
        p.dialogs.texts(),
        QStringList{
            QStringLiteral("Il file \"%1\" esiste già: sostituirlo con il percorso?").arg(csv)});
    QVERIFY(f.open(QIODevice::ReadOnly));
    // After Cancel the old content must be whole: the file may not be opened for writing before
    // the user agrees.
    QCOMPARE(f.readAll(), QByteArray("mio"));
    f.close();
    // No answer is queued this time, and the export goes on to replace the file.
    p.dialogs.files.enqueue(csv);
    chooseFromPopup(p, "EsportaPercorso1"); // OK
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("\xEF\xBB\xBF"
                                   "Tappa;"));

    // Clearing takes the route away, and the export is switched off again as it was at the start.
    p.action("Azzera1")->trigger();
    QVERIFY(!p.action("EsportaPercorso1")->isEnabled());
}

// The windows need a full application object, unlike the tests of the CSV core.
QTEST_MAIN(TestCsvFinestre)
#include "tst_csvfinestre.moc"

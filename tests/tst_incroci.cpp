// Where the CSV files, the long pick lists and the loaded warehouses meet: a warehouse imported
// from a spreadsheet searched with a long list and undone, a long list loaded and set up again,
// a list imported, stopped, saved and loaded back, a location off the floor in each.
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "core/route/pickroute.h"
#include "programma.h"
#include "ricercapronta.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Drives the program through its own menus, buttons and dialogs, then checks what the model, the
// map, the pick list and the message boxes hold. A test queues the paths that the file dialogs
// will hand out and registers the answer to a modal dialog, and only then triggers the action that
// needs them, so that order must be kept. After a search the route is read back from the model and
// its stops are counted against the list. The model is shared between Programma objects, so two of
// them must not be alive at once, while init() gives each test a directory of its own.
class TestIncroci : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void importedWarehouseLongSearchThenUndo();
    void loadedLongListSetUpAgain();
    void importedListStoppedSavedReloaded();
    void offFloorInImportAndLongSearch();
    void undoDuringLongSearch();

private:
    QString file(const QString& name, const QByteArray& bytes) const;
    // Owns the directory and whatever is written in it; replacing or destroying it deletes the
    // files, so a path from file() is good only within the test that asked for it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Article names in list order, counted from 0, whereas PartiteLista in the model counts from 1:
// voci(p)[0] goes with PartiteLista[1].
QStringList voci(const Programma& p)
{
    QStringList v;
    for (int i = 0; i < p.lista->DstList()->count(); ++i)
        v << p.lista->DstList()->item(i)->text();
    return v;
}

// Call it before the import is triggered, because it only registers the answer. The two pointers
// are written later, when the preview opens, so what they point to must still exist then. The
// texts are copied before the click that answers the dialog.
void rispondiAnteprima(Programma& p, QString* riepilogo = nullptr, QString* scarti = nullptr)
{
    p.whenModal([riepilogo, scarti](QDialog* d) {
        if (riepilogo)
            *riepilogo = d->findChild<QLabel*>(QStringLiteral("Riepilogo"))->text();
        if (scarti)
            *scarti = d->findChild<QPlainTextEdit*>(QStringLiteral("Scarti"))->toPlainText();
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BtImporta")), Qt::LeftButton);
    });
}

// The trolley and the exit placed as the user places them: the menu item, then a double-click.
void posaMarcatori(Programma& p, QPoint carrello, QPoint uscita)
{
    // The points are (column, row), so {20, 1} means column 20 of row 1. That cell and (20, 20)
    // are not used by csvLocazioni for the sizes in these tests.
    p.action("PosizionaCarrello1")->trigger();
    p.doubleClickCell(carrello.x(), carrello.y());
    p.action("PosizionaUscita1")->trigger();
    p.doubleClickCell(uscita.x(), uscita.y());
}

// Advances the walk shown after a search by hand, one tick at a time, instead of waiting for real
// time. The limit of 5000 ticks keeps a timer that stays active from hanging the run; reaching it
// raises no failure here.
void finisciRiproduzione(Programma& p)
{
    for (int t = 0; t < 5000 && timer1(p)->isActive(); ++t)
        tick(p);
}

// n locations "Art 01".. as CSV lines "Articolo;Partita;Riga;Colonna;Kg".
QByteArray csvLocazioni(int n, int lotti = 1)
{
    QByteArray b = "Articolo;Partita;Riga;Colonna;Kg\r\n";
    // Article names repeat after n lines and the lot number then goes up: with n = 30, i = 30
    // gives "Art 01" again, lot 2. Cells do not repeat for the first 400 lines: the row takes 20
    // different values in each block of 20, and i / 20 shifts the column from block to block. So i
    // = 0, 20 and 40 all fall on row 1, in columns 1, 2 and 3.
    for (int i = 0; i < n * lotti; ++i)
        b += QStringLiteral("Art %1;%2;%3;%4;%5\r\n")
                 .arg(i % n + 1, 2, 10, QLatin1Char('0'))
                 .arg(1 + i / n)
                 .arg(1 + (i * 7) % 20)
                 .arg(1 + (i * 13 + i / 20) % 20)
                 .arg(1 + i)
                 .toUtf8();
    return b;
}

} // namespace

// Qt Test runs this before each test function. Assigning the new directory also removes the one
// left by the previous test.
void TestIncroci::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestIncroci::file(const QString& name, const QByteArray& bytes) const
{
    const QString path = m_dir->filePath(name);
    QFile f(path);
    // A failed write aborts the whole run, since QVERIFY contains a bare return and cannot be used
    // in a function that returns a value. The QFile closes on return, so the bytes are on disk
    // before the program under test opens the path.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestIncroci::importedWarehouseLongSearchThenUndo()
{
    Programma p;
    // Starts from one article, with the trolley on (1, 1), the cell where the first line of the
    // CSV will put "Art 01".
    preparaRicerca(p, {{"Filo 1", 1, 2, 2, 5}}, {1, 1}, {20, 20});
    p.dialogs.files.enqueue(file(QStringLiteral("sessanta.csv"), csvLocazioni(60)));
    rispondiAnteprima(p);
    chooseFromPopup(p, "ImportaLocazioni1");
    QCOMPARE(p.m().numLocazioni(), 60);
    QCOMPARE(voci(p), QStringList()); // "Filo 1" is in no location now
    // "Art 01" stands where the trolley stood: the map shows the trolley, the record stays.
    QCOMPARE(p.grid()->cell(1, 1), QStringLiteral("Carrello"));
    QCOMPARE(p.m().TestoSotto.text(), QStringLiteral("Art 01,pta 1 1 Kg."));
    componiLista(p, 40);
    QCOMPARE(voci(p).size(), 40);
    posaMarcatori(p, {20, 1}, {20, 20});
    // With the trolley moved to column 20, the cell shows the record that was under it.
    QCOMPARE(p.grid()->cell(1, 1), QStringLiteral("Art 01,pta 1 1 Kg."));
    clickRicerca(p);
    QCOMPARE(p.dialogs.texts(), QStringList());
    // This wording marks a search that ran to its end; a stopped one has "fermata" before the
    // colon.
    QVERIFY(p.label("Label2").startsWith(QStringLiteral(" Ricerca per miglioramenti: ")));
    QCOMPARE(pickRouteFromModel(p.m()).stops.size(), 40);
    finisciRiproduzione(p);
    QVERIFY(p.button("Ricerca")->isEnabled());

    // Undone step by step back to before the import: "Filo 1" and its search again.
    QStringList passi;
    // Stops with the import still to be undone, so that the steps after it can be compared by
    // name. The isEnabled() test ends the loop if the import is not found.
    while (p.action("Annulla1")->isEnabled() &&
           !p.action("Annulla1")->text().endsWith(QStringLiteral("importazione locazioni"))) {
        passi << p.action("Annulla1")->text();
        p.action("Annulla1")->trigger();
    }
    // Two steps only, latest first: putting the exit on (20, 20), where it already was, adds none,
    // and neither does the search.
    QCOMPARE(passi, (QStringList{"Annulla posizione carrello", "Annulla lista di carico"}));
    p.action("Annulla1")->trigger();
    // Undoing the import brings back the list as well as the locations, including the article that
    // the import had taken off.
    QCOMPARE(voci(p), QStringList{QStringLiteral("Filo 1")});
    QCOMPARE(p.grid()->cell(2, 2), QStringLiteral("Filo 1,pta 1 5 Kg."));
    QCOMPARE(p.grid()->cell(1, 1), QStringLiteral("Carrello"));
    QVERIFY(p.button("Ricerca")->isEnabled());
    clickRicerca(p);
    QCOMPARE(pickRouteFromModel(p.m()).stops.size(), 1);
    finisciRiproduzione(p);

    // Redone to the end: the forty articles' walk once more.
    while (p.action("Ripeti1")->isEnabled())
        p.action("Ripeti1")->trigger();
    QCOMPARE(voci(p).size(), 40);
    // The redo must also restore the trolley's move, the last step made, or the walk would start
    // from (1, 1).
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(20, 1));
    QVERIFY(p.button("Ricerca")->isEnabled());
    clickRicerca(p);
    QCOMPARE(pickRouteFromModel(p.m()).stops.size(), 40);
    QCOMPARE(p.dialogs.texts(), QStringList());
}

void TestIncroci::loadedLongListSetUpAgain()
{
    QByteArray s = "[Magazzino]\r\nColCarrello=1\r\nRigaCarrello=1\r\nColUscita=20\r\nRigaUscita="
                   "20\r\n";
    // The locations are numbered from 1 and the list entries below from 0. Cells repeat after 20:
    // locations 1 and 21 both stand on row 8, column 4, and the load is expected to raise no
    // message about it.
    for (int i = 1; i <= 30; ++i)
        s += QStringLiteral("Articolo%1=Art %1\r\nPta%1=1\r\nRiga%1=%2\r\nCol%1=%3\r\nQta%1=%1\r\n")
                 .arg(i)
                 .arg(1 + (i * 7) % 20)
                 .arg(1 + (i * 3) % 20)
                 .toLatin1();
    // Entries 0 to 24 name "Art 2" to "Art 26", so "Art 1" and "Art 27" to "Art 30" are in the
    // warehouse but not on the list.
    for (int k = 0; k < 25; ++k)
        s += QStringLiteral("ListaPrelievo%1=Art %2\r\nPartiteListaPrelievo%1=1\r\n")
                 .arg(k)
                 .arg(k + 2)
                 .toLatin1();
    Programma p;
    p.dialogs.files.enqueue(file(QStringLiteral("lunga.mag"), s));
    p.action("Ricarica1")->trigger();
    QCOMPARE(p.dialogs.texts(), QStringList());
    QCOMPARE(voci(p).size(), 25);
    QCOMPARE(voci(p).constLast(), QStringLiteral("Art 26"));
    const QStringList prima = voci(p);
    // Opens the setup dialog and leaves it with the named button. Passing righe also asks for an
    // edit: it receives the number of rows below the header, and location 2 changes from "Art 2"
    // to "Art 3". The answer is registered before the click that opens the dialog.
    const auto imposta = [&p](const char* bottone, int* righe = nullptr) {
        p.whenModal([&p, bottone, righe](QDialog* d) {
            if (righe) {
                *righe = p.imposta->grid()->rowCount() - 1;
                p.imposta->grid()->setCell(1, 2, QStringLiteral("Art 3")); // a second lot
            }
            QTest::mouseClick(d->findChild<QPushButton*>(QString::fromLatin1(bottone)),
                              Qt::LeftButton);
        });
        QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
    };

    // Leaving with BtEsci must change neither the list nor the readiness to search.
    imposta("BtEsci");
    QCOMPARE(voci(p), prima);
    QVERIFY(p.button("Ricerca")->isEnabled());
    int righe = 0;
    imposta("BtOk", &righe);
    QCOMPARE(righe, 30);
    QCOMPARE(p.dialogs.texts(), QStringList());
    // "Art 2" is in no location now; "Art 3", first on the list, has two lots.
    QCOMPARE(voci(p), prima.mid(1));
    QCOMPARE(p.label("Label1"), QStringLiteral("Tolto dalla lista di prelievo \"Art 2\": nessuna "
                                               "locazione lo porta più."));
    // "Art 3" has moved up to position 1 and counts two lots, its own and the one renamed; "Art 4"
    // follows with one.
    QCOMPARE(p.m().PartiteLista[1], qint16(2));
    QCOMPARE(p.m().PartiteLista[2], qint16(1));
    // One article offers two lots and the other twenty-three offer one, which makes two
    // combinations. The list item carries the same lot count as the model.
    QCOMPARE(p.m().NumCombinazioni, qint16(2));
    QCOMPARE(p.lista->DstList()->item(0)->data(Qt::UserRole).toInt(), 2);
    // The edit renamed a location and added none, so there are still 30.
    QCOMPARE(p.m().numLocazioni(), 30);
    QVERIFY(p.button("Ricerca")->isEnabled());
    clickRicerca(p);
    QCOMPARE(pickRouteFromModel(p.m()).stops.size(), 24);
    QCOMPARE(p.dialogs.texts(), QStringList());
}

void TestIncroci::importedListStoppedSavedReloaded()
{
    const QString mag = m_dir->filePath(QStringLiteral("salvato.mag"));
    QStringList salvate;
    {
        Programma p; // one program at a time: they share the model
        p.dialogs.files.enqueue(file(QStringLiteral("loc.csv"), csvLocazioni(30, 2)));
        rispondiAnteprima(p);
        chooseFromPopup(p, "ImportaLocazioni1");
        QCOMPARE(p.m().numLocazioni(), 60);
        QByteArray lista = "Articolo;Partite\r\n";
        // Written from 30 down to 11 so that the checks below show the file's order is kept, not
        // sorted. Each article asks for both of its lots.
        for (int i = 30; i >= 11; --i)
            lista += QStringLiteral("Art %1;2\r\n").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
        p.dialogs.files.enqueue(file(QStringLiteral("lista.csv"), lista));
        // One handler does both steps inside the list dialog: the import, which takes the queued
        // lista.csv, and then the confirmation.
        p.whenModal([&](QDialog* d) {
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ImportaLista")),
                              Qt::LeftButton);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
        });
        click(p, "BtListacar");
        QCOMPARE(p.dialogs.texts(), QStringList());
        QCOMPARE(voci(p).size(), 20);
        QCOMPARE(voci(p).constFirst(), QStringLiteral("Art 30"));
        QCOMPARE(voci(p).constLast(), QStringLiteral("Art 11"));
        posaMarcatori(p, {20, 1}, {20, 20});
        // Must be queued before clickRicerca, which returns only when the search is over. The
        // click on the stop button is delivered when the running search lets events through.
        QTimer::singleShot(0, p.main.get(), [&] {
            QTest::mouseClick(p.main->findChild<QPushButton*>(QStringLiteral("FermaRicerca")),
                              Qt::LeftButton);
        });
        clickRicerca(p);
        QVERIFY(
            p.label("Label2").startsWith(QStringLiteral(" Ricerca per miglioramenti fermata: ")));
        const PickRoute fermata = pickRouteFromModel(p.m());
        // Stopping early gives up further improvement, not stops: the route still visits all
        // twenty articles.
        QCOMPARE(fermata.stops.size(), 20);

        // The route stopped early goes out as CSV: twenty stops, then its length.
        const QString csv = m_dir->filePath(QStringLiteral("percorso.csv"));
        p.dialogs.files.enqueue(csv);
        chooseFromPopup(p, "EsportaPercorso1");
        QFile e(csv);
        QVERIFY(e.open(QIODevice::ReadOnly));
        const QList<QByteArray> righe = e.readAll().split('\n');
        QCOMPARE(righe.size(), 23); // header, 20 stops, length, and the end of the last line
        // The header is at index 0, so index 20 is the twentieth stop, and its line begins with
        // that number.
        QVERIFY(righe.at(20).startsWith("20;" + fermata.stops.constLast().article.toUtf8() + ';'));
        // The file ends its lines with CR LF; splitting on LF leaves the CR at the end of each
        // piece.
        QCOMPARE(righe.at(21), "Lunghezza;" + QByteArray::number(fermata.length()) + '\r');

        p.dialogs.files.enqueue(mag);
        p.action("Salva1")->trigger();
        QCOMPARE(p.dialogs.texts(), QStringList());
        QFile f(mag);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray scritto = f.readAll();
        // Keys in the saved file count from 0, so number 19 is the twentieth and last article.
        QVERIFY(scritto.contains("ListaPrelievo19=Art 11"));
        QVERIFY(scritto.contains("PartiteListaPrelievo19=2"));
        // Copied out because p is destroyed at the end of this block, before q is built on the
        // same model.
        salvate = voci(p);
    }

    Programma q;
    q.dialogs.files.enqueue(mag);
    q.action("Ricarica1")->trigger();
    QCOMPARE(q.dialogs.texts(), QStringList());
    QCOMPARE(voci(q), salvate);
    // The lot counts must survive the save as well as the names; positions in the model run from 1
    // to 20.
    for (int j = 1; j <= 20; ++j)
        QCOMPARE(q.m().PartiteLista[j], qint16(2));
    QVERIFY(q.button("Ricerca")->isEnabled());
    clickRicerca(q);
    QVERIFY(q.label("Label2").startsWith(QStringLiteral(" Ricerca per miglioramenti: ")));
    QCOMPARE(pickRouteFromModel(q.m()).stops.size(), 20);
}

void TestIncroci::offFloorInImportAndLongSearch()
{
    // Twenty articles; "Art 7" has a second lot on (row 25, column 2), off the 20 x 20 floor.
    QByteArray s = "[Magazzino]\r\nColCarrello=1\r\nRigaCarrello=1\r\nColUscita=20\r\nRigaUscita="
                   "20\r\n";
    const auto locazione = [&s](int i, const QString& articolo, int pta, int riga, int col) {
        s += QStringLiteral("Articolo%1=%2\r\nPta%1=%3\r\nRiga%1=%4\r\nCol%1=%5\r\nQta%1=1\r\n")
                 .arg(i)
                 .arg(articolo)
                 .arg(pta)
                 .arg(riga)
                 .arg(col)
                 .toLatin1();
    };
    // These twenty lots are on the floor; "Art 7" gets row 10, column 2, the lot that the walk can
    // still reach.
    for (int i = 1; i <= 20; ++i)
        locazione(i, QStringLiteral("Art %1").arg(i), 1, 1 + (i * 7) % 20, 1 + (i * 3) % 20);
    locazione(21, QStringLiteral("Art 7"), 2, 25, 2);
    for (int k = 0; k < 20; ++k)
        s += QStringLiteral("ListaPrelievo%1=Art %2\r\nPartiteListaPrelievo%1=%3\r\n")
                 .arg(k)
                 .arg(k + 1)
                 .arg(k + 1 == 7 ? 2 : 1)
                 .toLatin1();
    Programma p;
    p.dialogs.files.enqueue(file(QStringLiteral("fuori.mag"), s));
    p.action("Ricarica1")->trigger();
    QCOMPARE(p.dialogs.texts(),
             QStringList{QStringLiteral(
                 "La locazione \"Art 7\" (locazione 21, riga 25, colonna 2) è fuori dal "
                 "magazzino, che ha 20 righe e 20 colonne: è stata caricata com'è, ma nessun "
                 "percorso la raggiunge.")});
    // Emptied so that the count after the search covers only what the search itself reports.
    p.dialogs.messages.clear();
    QCOMPARE(voci(p).size(), 20);
    clickRicerca(p);
    // Told once, as a walled-off lot; the walk takes "Art 7" from its lot on the floor.
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages.constFirst().type, MessageType::Warning);
    QVERIFY2(p.dialogs.texts().constFirst().contains(QStringLiteral("Art 7")),
             qPrintable(p.dialogs.texts().constFirst()));
    const PickRoute r = pickRouteFromModel(p.m());
    QCOMPARE(r.stops.size(), 20);
    for (const PickStop& st : r.stops)
        QVERIFY(p.m().pianta.dentro(st.col, st.row));

    // The same lot in a CSV import is refused by the preview, the others come in.
    QString scarti;
    p.dialogs.files.enqueue(
        file(QStringLiteral("fuori.csv"), "Art 7;1;3;3;1\r\nArt 7;2;25;2;1\r\nArt 8;1;4;4;1\r\n"));
    rispondiAnteprima(p, nullptr, &scarti);
    chooseFromPopup(p, "ImportaLocazioni1");
    QCOMPARE(scarti, QStringLiteral("Riga 2 del file: la cella (riga 25, colonna 2) è fuori dal "
                                    "magazzino di 20 × 20."));
    // The import replaces the warehouse, so the other eighteen articles are in no location and
    // leave the list.
    QCOMPARE(voci(p), (QStringList{"Art 7", "Art 8"}));
    // "Art 7" has one lot now: the list counts it so, and the search asks for no second one.
    QCOMPARE(p.m().PartiteLista[1], qint16(1));
    QCOMPARE(p.m().NumCombinazioni, qint16(1));
    QCOMPARE(p.lista->DstList()->item(0)->data(Qt::UserRole).toInt(), 1);
    // The warning from the earlier search is still recorded and would be taken for one from this
    // search.
    p.dialogs.messages.clear();
    clickRicerca(p);
    QCOMPARE(p.dialogs.texts(), QStringList());
    QCOMPARE(pickRouteFromModel(p.m()).stops.size(), 2);
}

void TestIncroci::undoDuringLongSearch()
{
    Programma p;
    p.dialogs.files.enqueue(file(QStringLiteral("loc.csv"), csvLocazioni(40, 2)));
    rispondiAnteprima(p);
    chooseFromPopup(p, "ImportaLocazioni1");
    componiLista(p, 40);
    posaMarcatori(p, {20, 1}, {20, 20});
    QVERIFY(p.button("Ricerca")->isEnabled());
    // Starts as true so that the check after the search fails if the timer's code never runs.
    bool annullabile = true;
    QTimer::singleShot(0, p.main.get(), [&] {
        // Undo waits for the search; an import from the popup menu does not, and the search
        // starts again on the warehouse imported.
        annullabile = p.action("Annulla1")->isEnabled();
        // Triggered in spite of its state, to show that nothing is undone: the forty articles are
        // still there when the import is taken back below.
        p.action("Annulla1")->trigger();
        p.dialogs.files.enqueue(file(QStringLiteral("altre.csv"), csvLocazioni(20)));
        rispondiAnteprima(p);
        p.action("ImportaLocazioni1")->trigger();
    });
    clickRicerca(p);
    QVERIFY(!annullabile);
    // The imported file names "Art 01" to "Art 20" only, so the other twenty of the forty drop off
    // the list.
    QCOMPARE(voci(p).size(), 20);
    QCOMPARE(p.dialogs.texts(), QStringList());
    QVERIFY(p.button("Ricerca")->isEnabled());
    const PickRoute r = pickRouteFromModel(p.m());
    QCOMPARE(r.stops.size(), 20);
    for (const PickStop& st : r.stops)
        QVERIFY(voci(p).contains(st.article));

    // The import undone: the forty articles and their two lots, ready to search.
    QCOMPARE(p.action("Annulla1")->text(), QStringLiteral("Annulla importazione locazioni"));
    p.action("Annulla1")->trigger();
    QCOMPARE(voci(p).size(), 40);
    // Position 40 is the last on the list, so its two lots show that the counts came back along
    // its whole length.
    QCOMPARE(p.m().PartiteLista[40], qint16(2));
    QVERIFY(p.button("Ricerca")->isEnabled());
    p.action("Ripeti1")->trigger();
    QCOMPARE(voci(p).size(), 20);
    QVERIFY(p.button("Ricerca")->isEnabled());
    clickRicerca(p);
    QCOMPARE(pickRouteFromModel(p.m()).stops.size(), 20);
    QCOMPARE(p.dialogs.texts(), QStringList());
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestIncroci)
#include "tst_incroci.moc"

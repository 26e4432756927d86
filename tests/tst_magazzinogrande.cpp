// A warehouse of real size in the running program: a floor of 5 to 60 rows and columns set with
// "Dimensioni magazzino…", the map following and scrolling under its fixed headers, shrinking
// refused while something would fall off, and locations past the tenth from the setup dialog's
// "Altre righe" through the map, the pick list, the search, the copy and the file.
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "core/text/apptitle.h"
#include "programma.h"
#include "support/ricercapronta.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

class TestMagazzinoGrande : public QObject
{
    Q_OBJECT

private slots:
    void sizeDialogChangesTheFloor();
    void largeFloorScrollsUnderFixedHeaders();
    void shrinkingRefusedWithTheReason_data();
    void shrinkingRefusedWithTheReason();
    void drawnRouteFollowsTheFloor();
    void resizedFloorWithRacksDropsTheRoute();
    void scrolledMapFollowsTheWalk();
    void locationPastTheTenthEverywhere();
    void loadTellsOfASizeOutOfRange();
};

namespace {

// "Dimensioni magazzino…" from the popup menu, answered with the given size (or Annulla); the
// size the dialog opened with is returned.
QSize askSize(Programma& p, QSize size, bool ok = true)
{
    QSize shown;
    p.whenModal([&](QDialog* d) {
        auto* righe = d->findChild<QSpinBox*>(QStringLiteral("Righe"));
        auto* colonne = d->findChild<QSpinBox*>(QStringLiteral("Colonne"));
        shown = QSize(colonne->value(), righe->value());
        for (auto [box, value] : {std::pair{righe, size.height()}, {colonne, size.width()}}) {
            box->selectAll();
            QTest::keyClicks(box, QString::number(value));
        }
        QTest::mouseClick(d->findChild<QAbstractButton*>(ok ? QStringLiteral("BtOk")
                                                            : QStringLiteral("BtAnnulla")),
                          Qt::LeftButton);
    });
    chooseFromPopup(p, "DimensioniMagazzino1");
    return shown;
}

QSize floorOf(const Programma& p)
{
    return {p.m().pianta.colonne(), p.m().pianta.righe()};
}

QSize gridOf(const Programma& p)
{
    return {p.grid()->colCount() - 1, p.grid()->rowCount() - 1};
}

void window(Programma& p, QSize size)
{
    p.main->setWindowState(Qt::WindowNoState);
    p.main->resize(size);
    QTRY_COMPARE(p.main->size(), size.expandedTo(p.main->minimumSizeHint()));
    QApplication::processEvents();
}

// Types text into cell (col, row) of a table through its in-place editor, confirmed with Return.
void typeInto(StringGrid* table, int col, int row, const QString& text)
{
    table->scrollTo(table->model()->index(row, col));
    const QPoint at = table->visualRect(table->model()->index(row, col)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(table->currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!table->indexWidget(table->currentIndex()));
}

} // namespace

void TestMagazzinoGrande::sizeDialogChangesTheFloor()
{
    Programma p;
    QCOMPARE(askSize(p, QSize(45, 30)), QSize(20, 20)); // a new warehouse is 20 x 20
    QCOMPARE(floorOf(p), QSize(45, 30));
    QCOMPARE(gridOf(p), QSize(45, 30));
    StringGrid* g = p.grid();
    for (int c = 1; c <= 45; ++c)
        QCOMPARE(g->cell(c, 0), QString::number(c));
    for (int r = 1; r <= 30; ++r)
        QCOMPARE(g->cell(0, r), QString::number(r));
    QCOMPARE(g->columnWidth(45), g->rowHeight(30)); // square cells, the new ones too
    QVERIFY(g->columnWidth(45) >= 20);
    QVERIFY(p.main->modificato()); // the size is saved with the warehouse

    // Opened again it shows the floor; "Annulla" changes nothing.
    QCOMPARE(askSize(p, QSize(8, 9), false), QSize(45, 30));
    QCOMPARE(floorOf(p), QSize(45, 30));

    // Back to 20 x 20: the grid as at start-up.
    askSize(p, QSize(20, 20));
    QCOMPARE(gridOf(p), QSize(20, 20));
    QVERIFY(!p.main->modificato());
    QVERIFY(p.dialogs.messages.isEmpty());
}

void TestMagazzinoGrande::largeFloorScrollsUnderFixedHeaders()
{
    Programma p;
    window(p, QSize(900, 600));
    askSize(p, QSize(60, 60));
    StringGrid* g = p.grid();
    QCOMPARE(g->columnWidth(60), 20); // the least cells, and the map scrolls
    QCOMPARE(g->rowHeight(60), 20);
    QTRY_COMPARE(g->horizontalScrollBar()->maximum(), 61 * 20 - g->viewport()->width());
    QTRY_COMPARE(g->verticalScrollBar()->maximum(), 61 * 20 - g->viewport()->height());
    QVERIFY(g->horizontalScrollBar()->isVisible() && g->verticalScrollBar()->isVisible());

    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
    QApplication::processEvents();
    // The headers stay at the top and on the left, numbering the cells beneath them.
    const QRect header = g->visualRect(g->model()->index(0, 60));
    const QRect cell = g->visualRect(g->model()->index(60, 60));
    QCOMPARE(header.top(), 0);
    QCOMPARE(header.left(), cell.left());
    QCOMPARE(g->visualRect(g->model()->index(60, 0)).left(), 0);
    QCOMPARE(g->indexAt(header.center()), g->model()->index(0, 60));
    QCOMPARE(g->indexAt(QPoint(5, 5)), g->model()->index(0, 0));
    QVERIFY(g->viewport()->rect().contains(cell));
    const QImage shown = g->viewport()->grab().toImage();
    QCOMPARE(shown.pixelColor(header.center()), g->palette().color(QPalette::Button));

    // A click on the fixed header selects nothing; on a cell it selects that cell, and a
    // double-click there places the trolley.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, header.center());
    QCOMPARE(p.label("Label1"), QString());
    p.doubleClickCell(60, 60);
    QCOMPARE(p.label("Label1"), QStringLiteral(" Riga:60 Col:60"));
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(60, 60));
    QCOMPARE(g->cell(60, 60), QStringLiteral("Carrello"));

    // A cell brought into sight never stays beneath the headers.
    const QModelIndex far = g->model()->index(35, 40);
    g->scrollTo(far);
    QVERIFY(g->visualRect(far).top() >= g->rowHeight(0));
    QVERIFY(g->visualRect(far).left() >= g->columnWidth(0));
    QTest::keyClick(g, Qt::Key_Up); // from (60, 60), now out of sight, up one row
    QCOMPARE(p.label("Label1"), QStringLiteral(" Riga:59 Col:60"));
    QVERIFY(g->visualRect(g->currentIndex()).top() >= g->rowHeight(0));
}

void TestMagazzinoGrande::shrinkingRefusedWithTheReason_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason"); // empty: the floor shrinks

    const QString prima = QStringLiteral(
        "Il magazzino non può avere 20 righe e 20 colonne: ne resterebbero fuori\r\n");
    const QString dopo = QStringLiteral("\r\nSpostarli o toglierli prima di ridurre il magazzino.");
    QTest::newRow("a location") << "locazione"
                                << prima + "- l'articolo \"Filo 1\" in riga 3, colonna 25" + dopo;
    QTest::newRow("the trolley") << "carrello"
                                 << prima + "- il carrello in riga 24, colonna 2" + dopo;
    QTest::newRow("the exit") << "uscita" << prima + "- l'uscita in riga 21, colonna 21" + dopo;
    QTest::newRow("a rack") << "scaffale" << prima + "- uno scaffale in riga 30, colonna 30" + dopo;
    QTest::newRow("many, the first ten named")
        << "molte"
        << prima +
               "- l'articolo \"Filo 1\" in riga 3, colonna 25\r\n"
               "- il carrello in riga 24, colonna 2\r\n- l'uscita in riga 21, colonna 21\r\n" +
               [] {
                   QString racks;
                   for (int c = 21; c <= 27; ++c)
                       racks += QStringLiteral("- uno scaffale in riga 22, colonna %1\r\n").arg(c);
                   return racks;
               }() +
               "- e altri 3" + dopo;
    QTest::newRow("all of them inside: it shrinks") << "dentro" << QString();
}

void TestMagazzinoGrande::shrinkingRefusedWithTheReason()
{
    QFETCH(QString, what);
    QFETCH(QString, reason);
    Programma p;
    askSize(p, QSize(30, 30));
    Modello& m = p.m();
    scriviLotti(m, {{"Dado", 1, 20, 20}}); // inside whatever the case
    if (what == "locazione" || what == "molte")
        scriviLotti(m, {{"Dado", 1, 20, 20}, {"Filo 1", 1, 3, 25}});
    if (what == "carrello" || what == "molte")
        posizionaMarcatori(m, {2, 24}, {0, 0});
    if (what == "uscita" || what == "molte") {
        m.ColUscita = 21;
        m.RigaUscita = 21;
    }
    if (what == "scaffale")
        m.pianta.setScaffale(30, 30, true);
    if (what == "molte") {
        for (int c = 21; c <= 30; ++c)
            m.pianta.setScaffale(c, 22, true);
    }
    p.main->RicaricaGriglia();

    askSize(p, QSize(20, 20));
    if (reason.isEmpty()) {
        QVERIFY(p.dialogs.messages.isEmpty());
        QCOMPARE(floorOf(p), QSize(20, 20));
        QCOMPARE(gridOf(p), QSize(20, 20));
        QCOMPARE(p.grid()->cell(20, 20), QStringLiteral("Dado,pta 1 0 Kg."));
        return;
    }
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages.constFirst().text, reason);
    QCOMPARE(p.dialogs.messages.constFirst().type, MessageType::Warning);
    QCOMPARE(floorOf(p), QSize(30, 30)); // the floor keeps its size, the map too
    QCOMPARE(gridOf(p), QSize(30, 30));
}

void TestMagazzinoGrande::drawnRouteFollowsTheFloor()
{
    Programma p;
    askSize(p, QSize(40, 40));
    preparaRicerca(p, {{"Vite", 1, 38, 35, 5}, {"Dado", 1, 2, 3, 4}}, {1, 1}, {40, 40});
    clickRicerca(p);
    QVERIFY(p.dialogs.messages.isEmpty());
    RouteOverlay* route = tracciato(p);
    QVERIFY(route->isShown());

    // Larger, then smaller again as far as the route allows, while the trolley walks: the route
    // stays drawn and copied.
    askSize(p, QSize(60, 50));
    QVERIFY(route->isShown());
    askSize(p, QSize(40, 40));
    QVERIFY(route->isShown());
    QVERIFY(p.action("CopiaPercorso1")->isEnabled());
    QCOMPARE(route->path().cells.constLast(), QPoint(40, 40));
    QVERIFY(p.dialogs.messages.isEmpty());
}

void TestMagazzinoGrande::resizedFloorWithRacksDropsTheRoute()
{
    Programma p;
    // A wall down column 5 that ends at the floor's last row: the way round it is through the
    // rows that a larger floor adds, so the route found on 20 x 20 is no longer the shortest.
    for (int r = 2; r <= 20; ++r)
        p.m().pianta.setScaffale(5, r, true);
    preparaRicerca(p, {{"Vite", 1, 19, 8, 5}}, {2, 19}, {2, 20});
    clickRicerca(p);
    QVERIFY(tracciato(p)->isShown());
    askSize(p, QSize(20, 25));
    QVERIFY(!tracciato(p)->isShown());
    QVERIFY(!p.action("CopiaPercorso1")->isEnabled());
    QVERIFY(!timer1(p)->isActive()); // the walk ends too
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
}

void TestMagazzinoGrande::scrolledMapFollowsTheWalk()
{
    Programma p;
    window(p, QSize(900, 600));
    askSize(p, QSize(60, 60));
    preparaRicerca(p, {{"Vite", 1, 55, 50, 5}}, {2, 2}, {58, 58});
    clickRicerca(p);
    StringGrid* g = p.grid();
    QCOMPARE(g->verticalScrollBar()->value(), 0); // the trolley starts in sight
    while (timer1(p)->isActive()) {
        tick(p);
        const QRect trolley =
            g->visualRect(g->model()->index(p.m().RigaCarrello, p.m().ColCarrello));
        QVERIFY(g->viewport()->rect().contains(trolley));
    }
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(58, 58));
}

void TestMagazzinoGrande::locationPastTheTenthEverywhere()
{
    Programma p;
    // "Imposta Magazzino": the demonstration rows, then "Altre righe" and location 15.
    p.whenModal([&](QDialog* d) {
        auto* table = d->findChild<StringGrid*>(QStringLiteral("StGr2"));
        auto* altre = d->findChild<QAbstractButton*>(QStringLiteral("AltreRighe"));
        QTest::mouseClick(altre, Qt::LeftButton);
        QCOMPARE(table->rowCount(), 21);
        QCOMPARE(table->cell(0, 20), QStringLiteral("20"));
        const QStringList campi{"Bullone", "3", "12", "15", "7"};
        for (int col = 1; col <= 5; ++col)
            typeInto(table, col, 15, campi.at(col - 1));
        QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("BtOk")), Qt::LeftButton);
    });
    click(p, "Imposta");
    QVERIFY(p.dialogs.messages.isEmpty()); // rows 11 to 14 and 16 to 20 are no locations
    QCOMPARE(p.m().numLocazioni(), 15);
    QCOMPARE(p.grid()->cell(15, 12), QStringLiteral("Bullone,pta 3 7 Kg."));

    // "Lista Carico": it is an article like the others.
    p.whenModal([&](QDialog* d) {
        auto* src = d->findChild<QListWidget*>(QStringLiteral("SrcList"));
        const auto found = src->findItems(QStringLiteral("Bullone"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(src->viewport(), Qt::LeftButton, {},
                          src->visualItemRect(found.constFirst()).center());
        QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("IncludeBtn")),
                          Qt::LeftButton);
        QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
    });
    click(p, "BtListacar");
    QCOMPARE(p.lista->DstList()->count(), 1);

    // Saved and loaded back into a fresh program, searched and copied.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("quindici.mag"));
    p.m().ColCarrello = p.m().RigaCarrello = 1;
    p.m().ColUscita = p.m().RigaUscita = 20;
    p.dialogs.files.enqueue(file);
    chooseFromPopup(p, "Salva1");
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(
        bytes.contains("\r\nArticolo15=Bullone\r\nPta15=3\r\nRiga15=12\r\nCol15=15\r\nQta15=7"));
    QVERIFY(!bytes.contains("Articolo11") && !bytes.contains("Articolo16"));

    Programma q;
    q.dialogs.files.enqueue(file);
    chooseFromPopup(q, "Ricarica1");
    QCOMPARE(q.m().numLocazioni(), 15);
    QCOMPARE(q.grid()->cell(15, 12), QStringLiteral("Bullone,pta 3 7 Kg."));
    clickRicerca(q);
    QCOMPARE(q.label("Label1"), QStringLiteral("Bullone,pta 3 /riga=12 ,col=15\r\n=38 case"));
    chooseFromPopup(q, "CopiaPercorso1");
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("1. Bullone, partita 3, riga 12, colonna 15, 7 Kg.\n")));
    QVERIFY(q.dialogs.messages.isEmpty());
}

void TestMagazzinoGrande::loadTellsOfASizeOutOfRange()
{
    Programma p;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a mano.mag"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Magazzino]\r\nRighe=80\r\nColonne=35\r\nArticolo1=Filo\r\nRiga1=55\r\nCol1=33\r\n");
    f.close();
    p.dialogs.files.enqueue(file);
    chooseFromPopup(p, "Ricarica1");

    QCOMPARE(p.dialogs.messages.size(), 1);
    const auto& message = p.dialogs.messages.constFirst();
    QCOMPARE(message.caption, ApplicationTitle.left(63));
    QCOMPARE(message.type, MessageType::Error);
    QCOMPARE(message.text, QStringLiteral("Il valore \"80\" di Righe nel file non è un numero da 5 "
                                          "a 60: il magazzino ha 60 righe."));
    QCOMPARE(floorOf(p), QSize(35, 60));
    QCOMPARE(gridOf(p), QSize(35, 60));
    QCOMPARE(p.grid()->cell(33, 55), QStringLiteral("Filo,pta 0 0 Kg."));
}

QTEST_MAIN(TestMagazzinoGrande)
#include "tst_magazzinogrande.moc"

// Racks on the map, driven through the real widgets: the rack mode in the popup, double-clicks,
// Enter, drags and Shift+arrow ranges, the cells that refuse a rack, what keeps and what clears
// them, their colour, and a search and its walk through the aisles.
#include "app/Comune/colori.h"
#include "app/Comune/stringgrid.h"
#include "app/Main/mapdelegate.h"
#include "app/Main/printedmap.h"
#include "core/model/modello.h"
#include "programma.h"
#include "support/ricercapronta.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace {

const QString HintScaffali = QStringLiteral(
    "Con \"DoppioClick\" su una cella, o trascinando su più celle, Posizionare o Togliere gli "
    "Scaffali.");

QList<QPoint> scaffali(const Programma& p)
{
    QList<QPoint> celle;
    const Pianta& pianta = p.m().pianta;
    for (int r = 1; r <= pianta.righe(); ++r) {
        for (int c = 1; c <= pianta.colonne(); ++c) {
            if (pianta.scaffale(c, r))
                celle << QPoint(c, r);
        }
    }
    return celle;
}

QList<QPoint> rettangolo(QPoint da, QPoint a)
{
    QList<QPoint> celle;
    for (int r = da.y(); r <= a.y(); ++r) {
        for (int c = da.x(); c <= a.x(); ++c)
            celle << QPoint(c, r);
    }
    return celle;
}

// The tooltip the map shows when the mouse rests on cell (col, row).
QString suggerimento(const Programma& p, int col, int row)
{
    QWidget* viewport = p.grid()->viewport();
    const QPoint at = p.cellCentre(col, row);
    QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    return QToolTip::text();
}

void trascina(const Programma& p, QPoint da, QPoint a)
{
    QWidget* viewport = p.grid()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, p.cellCentre(da.x(), da.y()));
    QTest::mouseMove(viewport, p.cellCentre(a.x(), a.y()));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, p.cellCentre(a.x(), a.y()));
}

// A location at (3, 3), the trolley at (8, 2) and the exit at (9, 2), drawn on the map.
void arreda(Programma& p)
{
    Modello& m = p.m();
    TLocazione& l = *m.Locazioni[1];
    l.Articolo = QStringLiteral("Filo 1");
    l.Pta = 2;
    l.Col = 3;
    l.Riga = 3;
    posizionaMarcatori(m, {8, 2}, {9, 2});
    p.main->RicaricaGriglia();
}

} // namespace

class TestScaffali : public QObject
{
    Q_OBJECT

private slots:
    void rackModeJoinsThePlacingModes();
    void doubleClick_data();
    void doubleClick();
    void dragTurnsARectangleIntoRacksAndBack();
    void shiftArrowsAndEnter();
    void noRackOutsideTheRackMode();
    void markersRefuseARack_data();
    void markersRefuseARack();
    void resetKeepsRacksAndTogliScaffaliFreesThem();
    void setupFreesARackUnderALocation();
    void rackShowsNoTextInAGreyOfItsOwn();
    void currentRackStaysGrey();
    void printedMapShowsTheRacks();
    void searchAndWalkThroughTheAisles();
    void walledOffLotIsReportedFirst();
    void racksDrawnWhileASearchOrAWalkRuns_data();
    void racksDrawnWhileASearchOrAWalkRuns();
    void exitMovedWhereNoAisleLeads();
    void loadReportsABadRackRow();
};

void TestScaffali::rackModeJoinsThePlacingModes()
{
    Programma p;
    const QString guida = p.hint(); // the start-up's
    p.grid()->setCell(4, 4, QStringLiteral("Filo 1 dal nome lungo,pta 1 57 Kg."));
    chooseFromPopup(p, "PosizionaScaffali1");
    QVERIFY(p.action("PosizionaScaffali1")->isChecked());
    QVERIFY(!p.action("PosizionaCarrello1")->isChecked());
    QVERIFY(!p.action("PosizionaUscita1")->isChecked());
    // The map says how racks are drawn; a cell cut off still shows its whole text.
    QCOMPARE(suggerimento(p, 7, 7), HintScaffali);
    QCOMPARE(suggerimento(p, 4, 4), QStringLiteral("Filo 1 dal nome lungo,pta 1 57 Kg."));
    QCOMPARE(p.hint(), guida); // the guidance's hint stays where it was, for when the mode ends
    // Choosing it again leaves it ticked, as the placing modes do.
    chooseFromPopup(p, "PosizionaScaffali1");
    QVERIFY(p.action("PosizionaScaffali1")->isChecked());
    // A placing mode ends it, and the map shows the guidance's hint again.
    chooseFromPopup(p, "PosizionaUscita1");
    QVERIFY(!p.action("PosizionaScaffali1")->isChecked());
    QVERIFY(p.action("PosizionaUscita1")->isChecked());
    QCOMPARE(suggerimento(p, 7, 7), guida);
    chooseFromPopup(p, "PosizionaScaffali1");
    chooseFromPopup(p, "PosizionaCarrello1");
    QVERIFY(!p.action("PosizionaScaffali1")->isChecked());
    QCOMPARE(suggerimento(p, 7, 7), guida);
}

void TestScaffali::doubleClick_data()
{
    QTest::addColumn<QPoint>("cella");
    QTest::addColumn<bool>("primaScaffale");
    QTest::addColumn<bool>("scaffale");
    QTest::addColumn<QString>("label1");
    QTest::newRow("a free cell becomes a rack") << QPoint(5, 6) << false << true << " Riga:6 Col:5";
    QTest::newRow("a rack is freed") << QPoint(5, 6) << true << false << " Riga:6 Col:5";
    QTest::newRow("a location's cell refuses")
        << QPoint(3, 3) << false << false
        << "Qui non si può mettere uno scaffale: la cella (riga 3, colonna 3) ospita la "
           "locazione Filo 1, partita 2.";
    QTest::newRow("the trolley's cell refuses")
        << QPoint(8, 2) << false << false
        << "Qui non si può mettere uno scaffale: la cella (riga 2, colonna 8) ospita il carrello.";
    QTest::newRow("the exit's cell refuses")
        << QPoint(9, 2) << false << false
        << "Qui non si può mettere uno scaffale: la cella (riga 2, colonna 9) ospita l'uscita.";
}

void TestScaffali::doubleClick()
{
    QFETCH(QPoint, cella);
    QFETCH(bool, primaScaffale);
    QFETCH(bool, scaffale);
    QFETCH(QString, label1);
    Programma p;
    arreda(p);
    p.m().pianta.setScaffale(cella.x(), cella.y(), primaScaffale);
    const QString testo = p.grid()->cell(cella.x(), cella.y());
    chooseFromPopup(p, "PosizionaScaffali1");
    p.doubleClickCell(cella.x(), cella.y());
    QCOMPARE(p.m().pianta.scaffale(cella.x(), cella.y()), scaffale);
    QCOMPARE(p.label("Label1"), label1);
    if (!scaffale) // a refused cell keeps what it shows
        QCOMPARE(p.grid()->cell(cella.x(), cella.y()), testo);
    // Enter on the same cell does the double-click again: back as it was, or refused again.
    QTest::keyClick(p.grid(), Qt::Key_Return);
    QCOMPARE(p.m().pianta.scaffale(cella.x(), cella.y()), testo.isEmpty() ? !scaffale : false);
}

void TestScaffali::dragTurnsARectangleIntoRacksAndBack()
{
    Programma p;
    arreda(p);
    chooseFromPopup(p, "PosizionaScaffali1");
    trascina(p, {2, 2}, {5, 4});
    QList<QPoint> attesi = rettangolo({2, 2}, {5, 4});
    attesi.removeOne(QPoint(3, 3)); // the location stays free
    QCOMPARE(scaffali(p), attesi);
    QCOMPARE(p.label("Label1"), QStringLiteral("Qui non si può mettere uno scaffale: la cella "
                                               "(riga 3, colonna 3) ospita la locazione Filo 1, "
                                               "partita 2."));
    // The racks show at once: nothing but the cell pressed stays highlighted.
    QCOMPARE(p.grid()->selectionModel()->selectedIndexes().size(), 1);

    // A drag that begins on a rack frees what it covers; a location in it is no matter.
    trascina(p, {4, 4}, {2, 3});
    QCOMPARE(scaffali(p), (QList<QPoint>{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}, {5, 4}}));
    // Over the trolley and the exit too: two cells refused, counted.
    trascina(p, {7, 1}, {10, 2});
    QCOMPARE(p.label("Label1"),
             QStringLiteral("2 celle restano libere: ospitano locazioni, il carrello o l'uscita, "
                            "e lì non si può mettere uno scaffale."));
    QVERIFY(!p.m().pianta.scaffale(8, 2) && !p.m().pianta.scaffale(9, 2));
    QVERIFY(p.m().pianta.scaffale(10, 2) && p.m().pianta.scaffale(7, 1));
}

void TestScaffali::shiftArrowsAndEnter()
{
    Programma p;
    chooseFromPopup(p, "PosizionaScaffali1");
    p.clickCell(6, 6);
    QTest::keyClick(p.grid(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(p.grid(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(p.grid(), Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(scaffali(p).isEmpty()); // a range alone draws nothing
    QTest::keyClick(p.grid(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(scaffali(p), rettangolo({6, 6}, {8, 7}));
    // The range is used up: a new one starts from the current cell, a rack now, and frees.
    QTest::keyClick(p.grid(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(p.grid(), Qt::Key_Return);
    QCOMPARE(scaffali(p), (QList<QPoint>{{8, 6}, {6, 7}, {7, 7}, {8, 7}}));
}

void TestScaffali::noRackOutsideTheRackMode()
{
    Programma p;
    trascina(p, {2, 2}, {5, 4});
    p.doubleClickCell(7, 7);
    QVERIFY(scaffali(p).isEmpty());
    QCOMPARE(p.m().ColCarrello, 7); // the double-click placed the trolley, as ever
}

void TestScaffali::markersRefuseARack_data()
{
    QTest::addColumn<QByteArray>("modo");
    QTest::addColumn<QString>("label1");
    QTest::newRow("trolley") << QByteArray("PosizionaCarrello1")
                             << "Il carrello non si può posizionare su uno scaffale (riga 4, "
                                "colonna 5).";
    QTest::newRow("exit") << QByteArray("PosizionaUscita1")
                          << "L'uscita non si può posizionare su uno scaffale (riga 4, colonna 5).";
}

void TestScaffali::markersRefuseARack()
{
    QFETCH(QByteArray, modo);
    QFETCH(QString, label1);
    Programma p;
    arreda(p);
    p.m().pianta.setScaffale(5, 4, true);
    p.m().StatoGuida = 2;
    chooseFromPopup(p, modo.constData());
    p.doubleClickCell(5, 4);
    QCOMPARE(p.label("Label1"), label1);
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(8, 2));
    QCOMPARE(QPoint(p.m().ColUscita, p.m().RigaUscita), QPoint(9, 2));
    QCOMPARE(p.grid()->cell(5, 4), QString());
    QCOMPARE(p.m().StatoGuida, 2);
}

void TestScaffali::resetKeepsRacksAndTogliScaffaliFreesThem()
{
    Programma p;
    arreda(p);
    chooseFromPopup(p, "PosizionaScaffali1");
    trascina(p, {1, 5}, {4, 5});
    chooseFromPopup(p, "Azzera1"); // the racks are the building, not the stock
    QCOMPARE(scaffali(p), rettangolo({1, 5}, {4, 5}));
    QCOMPARE(p.m().ColCarrello, 0);

    // Unsaved racks: "Togli Scaffali" is a step undo takes back, so it asks nothing.
    const qsizetype domande = p.dialogs.savePrompts.size(); // the reset's
    chooseFromPopup(p, "TogliScaffali1");
    QVERIFY(scaffali(p).isEmpty());
    QCOMPARE(p.dialogs.savePrompts.size(), domande);
    // A step of its own: undone, the racks are back.
    QCOMPARE(p.action("Annulla1")->text(), QStringLiteral("Annulla scaffali"));
    p.action("Annulla1")->trigger();
    QCOMPARE(scaffali(p), rettangolo({1, 5}, {4, 5}));
}

void TestScaffali::setupFreesARackUnderALocation()
{
    Programma p;
    // The demonstration warehouse has its first lots on (1, 1) and (2, 2).
    p.m().pianta.setScaffale(1, 1, true);
    p.m().pianta.setScaffale(2, 1, true);
    p.whenModal([](QDialog* d) {
        QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("BtOk")), Qt::LeftButton);
    });
    click(p, "Imposta");
    QCOMPARE(scaffali(p), QList<QPoint>{QPoint(2, 1)});
    QVERIFY(!p.grid()->cell(1, 1).isEmpty());
}

void TestScaffali::rackShowsNoTextInAGreyOfItsOwn()
{
    Programma p;
    p.grid()->setCell(6, 6, QStringLiteral("Prelievo vecchio")); // a text a load left behind
    chooseFromPopup(p, "PosizionaScaffali1");
    p.doubleClickCell(6, 6);
    QCOMPARE(p.grid()->cell(6, 6), QString());
    p.clickCell(6, 6);
    QCOMPARE(p.label("Label1"), QStringLiteral(" Riga:6 Col:6"));

    QPalette chiara, scura;
    chiara.setColor(QPalette::Base, Qt::white);
    scura.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    for (const QPalette& tavolozza : {chiara, scura}) {
        const QColor base = tavolozza.color(QPalette::Base);
        const QColor grigio = MapDelegate::tinta(MapDelegate::Ruolo::Scaffale, tavolozza);
        QVERIFY2(contrasto(grigio, base) >= 3.0, qPrintable(grigio.name()));
        QCOMPARE(grigio.saturation(), 0);
        // Dark on a light floor, light on a dark one.
        QCOMPARE(grigio.lightness() < base.lightness(), base.lightness() >= 128);
    }
}

void TestScaffali::currentRackStaysGrey()
{
    // After a drag the current cell is a rack: it stays grey, its frame tells it is current.
    Programma p;
    p.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.main.get()));
    chooseFromPopup(p, "PosizionaScaffali1");
    trascina(p, {3, 3}, {5, 3});
    const QModelIndex cella = p.grid()->currentIndex(); // where the drag began
    QCOMPARE(cella, p.grid()->model()->index(3, 3));
    QVERIFY(p.m().pianta.scaffale(3, 3));
    QVERIFY(p.grid()->selectionModel()->isSelected(cella));
    const QImage mappa = p.grid()->viewport()->grab().toImage();
    const qreal scala = mappa.devicePixelRatio();
    const QRect r = p.grid()->visualRect(cella);
    const auto pixel = [&](QPoint punto) { return mappa.pixelColor(punto * scala); };
    const QPalette tavolozza = p.grid()->palette();
    const QColor grigio = MapDelegate::tinta(MapDelegate::Ruolo::Scaffale, tavolozza);
    QCOMPARE(pixel(r.center()), grigio);
    QCOMPARE(pixel(r.topLeft() + QPoint(1, r.height() / 2)),
             tavolozza.color(QPalette::Active, QPalette::Highlight));
    // A rack that is not current has no frame.
    const QRect altra = p.grid()->visualRect(p.grid()->model()->index(3, 5));
    QCOMPARE(pixel(altra.topLeft() + QPoint(1, altra.height() / 2)), grigio);
}

void TestScaffali::printedMapShowsTheRacks()
{
    // The pick sheet's map: 21 x 21 cells of 20 pixels, a rack at (6, 4) over an old text.
    PrintedMap mappa;
    for (int r = 0; r <= 20; ++r)
        mappa.rows << QStringList(21, QString());
    mappa.rows[4][6] = QStringLiteral("vecchio");
    mappa.pianta.setScaffale(6, 4, true);
    QImage foglio(420, 420, QImage::Format_RGB32);
    foglio.fill(Qt::white);
    QPainter painter(&foglio);
    paintPrintedMap(painter, QRectF(0, 0, 420, 420), mappa);
    painter.end();
    const QPalette carta = QApplication::style()->standardPalette();
    const QColor grigio = MapDelegate::tinta(MapDelegate::Ruolo::Scaffale, carta);
    for (const QPoint dentro : {QPoint(6 * 20 + 10, 4 * 20 + 10), QPoint(6 * 20 + 4, 4 * 20 + 5)})
        QCOMPARE(foglio.pixelColor(dentro), grigio); // no text over it
    QCOMPARE(foglio.pixelColor(7 * 20 + 10, 4 * 20 + 10), carta.color(QPalette::Base));
}

void TestScaffali::searchAndWalkThroughTheAisles()
{
    Programma p;
    // A wall down column 5 with a gap at row 5: from the trolley at (2, 2) to the lot at (8, 2)
    // round its end, and back to the exit at (2, 3).
    for (int r = 1; r <= 4; ++r)
        p.m().pianta.setScaffale(5, r, true);
    preparaRicerca(p, {{"Filo 1", 1, 2, 8, 10}}, {2, 2}, {2, 3});
    clickRicerca(p);
    QCOMPARE(p.label("Label1"), QStringLiteral("Filo 1,pta 1 /riga=2 ,col=8\r\n=23 case"));
    QCOMPARE(p.label("Label3"), QStringLiteral("Lunghezza: 23 case, 1 tappa"));
    const QList<QPoint> disegnate = tracciato(p)->path().cells;

    QList<QPoint> camminate{{2, 2}};
    while (timer1(p)->isActive()) {
        tick(p);
        camminate << QPoint(p.m().ColCarrello, p.m().RigaCarrello);
    }
    QCOMPARE(camminate, disegnate);
    for (int i = 1; i < camminate.size(); ++i) {
        QVERIFY(!p.m().pianta.scaffale(camminate[i].x(), camminate[i].y()));
        QVERIFY((camminate[i] - camminate[i - 1]).manhattanLength() <= 1); // side steps only
    }
    QCOMPARE(camminate.size(), 1 + 12 + 11); // one cell per tick, 23 steps
    QVERIFY(p.button("Ricerca")->isEnabled());
}

void TestScaffali::walledOffLotIsReportedFirst()
{
    Programma p;
    // Racks all round (10, 10): its lot cannot be reached, the other can.
    for (const QPoint c : rettangolo({9, 9}, {11, 11}))
        p.m().pianta.setScaffale(c.x(), c.y(), c != QPoint(10, 10));
    preparaRicerca(p, {{"Filo 1", 1, 10, 10, 5}, {"Filo 2", 1, 3, 3, 5}}, {1, 1}, {1, 5});
    clickRicerca(p);
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages[0].type, MessageType::Warning);
    QCOMPARE(p.dialogs.messages[0].text,
             QStringLiteral("Dal carrello (riga 1, colonna 1) nessun passaggio tra gli scaffali "
                            "porta a:\r\n- Filo 1, partita 1 (riga 10, colonna 10)\r\nNessun "
                            "percorso può toccare tutti gli articoli della lista e l'uscita: la "
                            "ricerca non ne prende nessuno."));
    // Nothing to walk: the buttons are back at once.
    QVERIFY(!timer1(p)->isActive());
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(!tracciato(p)->isShown());
}

void TestScaffali::racksDrawnWhileASearchOrAWalkRuns_data()
{
    QTest::addColumn<bool>("durante"); // true: during the search's step message; false: the walk
    QTest::newRow("during the search") << true;
    QTest::newRow("during the walk") << false;
}

void TestScaffali::racksDrawnWhileASearchOrAWalkRuns()
{
    QFETCH(bool, durante);
    Programma p;
    preparaRicerca(p, {{"Filo 1", 1, 2, 8, 10}}, {2, 2}, {2, 9});
    chooseFromPopup(p, "PosizionaScaffali1");
    if (durante) {
        QTest::mouseClick(p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso")),
                          Qt::LeftButton);
        p.dialogs.onMessage = [&](const ScriptedDialogs::Message&) { p.doubleClickCell(5, 5); };
    }
    clickRicerca(p);
    if (!durante) {
        tick(p);
        p.doubleClickCell(5, 5);
    }
    // The route was measured, at least in part, on the floor that is gone: it is neither drawn
    // nor walked on, and the buttons are back.
    QVERIFY(p.m().pianta.scaffale(5, 5));
    QVERIFY(!timer1(p)->isActive());
    QVERIFY(!tracciato(p)->isShown());
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
}

void TestScaffali::exitMovedWhereNoAisleLeads()
{
    Programma p;
    for (const QPoint c : rettangolo({9, 9}, {11, 11}))
        p.m().pianta.setScaffale(c.x(), c.y(), c != QPoint(10, 10));
    preparaRicerca(p, {{"Filo 1", 1, 2, 5, 10}}, {2, 2}, {2, 9});
    clickRicerca(p);
    QVERIFY(timer1(p)->isActive());
    // While the trolley walks, the exit goes into the walled-in cell: the walk stops where the
    // trolley stands when its way is closed, and says why.
    chooseFromPopup(p, "PosizionaUscita1");
    p.doubleClickCell(10, 10);
    while (timer1(p)->isActive())
        tick(p);
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(5, 2));
    QCOMPARE(p.grid()->cell(5, 2), QStringLiteral("Carrello"));
    QCOMPARE(p.label("Label1"), QStringLiteral("Il carrello si ferma: nessun passaggio tra gli "
                                               "scaffali porta alla cella (riga 10, colonna 10)."));
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
}

void TestScaffali::loadReportsABadRackRow()
{
    QTemporaryDir cartella;
    const QString nome = cartella.filePath(QStringLiteral("scaffali.mag"));
    QFile f(nome);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Magazzino]\r\nColCarrello=2\r\nRigaCarrello=2\r\nArticolo1=Filo\r\nRiga1=3\r\n"
            "Col1=3\r\nScaffali4=####\r\nScaffali5=....................\r\n");
    f.close();
    Programma p;
    p.grid()->setCell(2, 4, QStringLiteral("vecchio"));
    p.dialogs.files.enqueue(nome);
    chooseFromPopup(p, "Ricarica1");
    QCOMPARE(p.dialogs.texts(),
             QStringList{"La chiave \"Scaffali4\" del file non è valida: gli scaffali vanno da "
                         "\"Scaffali1\" a \"Scaffali20\", con 20 caratteri ciascuna, \"#\" per uno "
                         "scaffale e \".\" per una cella libera. Degli scaffali è stato caricato "
                         "quello che si è potuto leggere."});
    QCOMPARE(scaffali(p), rettangolo({1, 4}, {4, 4}));
    QCOMPARE(p.grid()->cell(2, 4), QString()); // a rack shows no text
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("Filo,pta 0 0 Kg."));
    QCOMPARE(p.grid()->cell(2, 2), QStringLiteral("Carrello"));
    QVERIFY(!p.main->modificato());
}

QTEST_MAIN(TestScaffali)
#include "tst_scaffali.moc"

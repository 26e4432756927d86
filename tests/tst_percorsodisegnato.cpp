// The route drawn over the map after a search: the cells it passes are those the playback walks,
// it is painted over the cells without changing them, and it lasts until the map is reset or
// redrawn or a marker moves.
#include "app/Comune/stringgrid.h"
#include "app/Main/mapdelegate.h"
#include "app/Main/routeoverlay.h"
#include "core/route/pickroute.h"
#include "support/ricercapronta.h"

#include <QAction>
#include <QTest>
#include <cmath>

namespace {

QPoint carrello(const Programma& p)
{
    return {p.m().ColCarrello, p.m().RigaCarrello};
}

// The map as painted, and the colour at the centre of a cell.
QColor colourAt(const Programma& p, QPoint cell)
{
    const QImage image = p.grid()->grab().toImage();
    const QRect r = p.grid()->visualRect(p.grid()->model()->index(cell.y(), cell.x()));
    const QPoint at = r.center() + p.grid()->viewport()->pos();
    return image.pixelColor(at * image.devicePixelRatio());
}

int distance(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

} // namespace

class TestPercorsoDisegnato : public QObject
{
    Q_OBJECT

private slots:
    void pathIsTheWalk_data();
    void pathIsTheWalk();
    void searchDrawsTheRouteItWalks();
    void routeGoneWithItsMap_data();
    void routeGoneWithItsMap();
    void nothingDrawnWithoutARoute();
    void colourReadsOnEveryCell_data();
    void colourReadsOnEveryCell();
};

void TestPercorsoDisegnato::pathIsTheWalk_data()
{
    QTest::addColumn<QPoint>("carrello");
    QTest::addColumn<QList<QPoint>>("tappe");
    QTest::addColumn<QPoint>("uscita");

    QTest::newRow("diagonal legs, then straight")
        << QPoint(2, 2) << QList<QPoint>{{5, 3}, {1, 9}} << QPoint(8, 8);
    QTest::newRow("a stop on the trolley's cell")
        << QPoint(4, 4) << QList<QPoint>{{4, 4}, {6, 1}} << QPoint(6, 4);
    QTest::newRow("two stops on one cell")
        << QPoint(1, 1) << QList<QPoint>{{2, 2}, {2, 2}} << QPoint(3, 5);
    QTest::newRow("the last stop on the exit")
        << QPoint(1, 1) << QList<QPoint>{{3, 1}, {2, 4}} << QPoint(2, 4);
    QTest::newRow("ten stops, back and forth")
        << QPoint(10, 10) << QList<QPoint>{{1, 1},   {20, 20}, {1, 20}, {20, 1}, {10, 10},
                                           {11, 10}, {11, 10}, {5, 15}, {15, 5}, {1, 2}}
        << QPoint(20, 19);
    QTest::newRow("a stop in the header column")
        << QPoint(2, 5) << QList<QPoint>{{0, 5}} << QPoint(3, 7);
}

void TestPercorsoDisegnato::pathIsTheWalk()
{
    QFETCH(QPoint, carrello);
    QFETCH(QList<QPoint>, tappe);
    QFETCH(QPoint, uscita);
    Programma p;
    dopoLaRicerca(p, carrello, tappe, uscita);
    const RoutePath path = routePath(pickRouteFromModel(p.m()));

    // The real playback, tick by tick: where the trolley stands, and the ticks that reach a stop.
    QList<QPoint> walked{::carrello(p)};
    QList<int> arrivals;
    while (timer1(p)->isActive() && walked.size() < 1000) {
        const int passo = p.m().Passo;
        tick(p);
        walked << ::carrello(p);
        if (p.m().Passo != passo && passo <= tappe.size())
            arrivals << int(walked.size()) - 1;
    }
    QCOMPARE(path.cells, walked);
    QCOMPARE(path.stopAt, arrivals);
    QCOMPARE(path.cells.last(), uscita);
}

void TestPercorsoDisegnato::searchDrawsTheRouteItWalks()
{
    Programma p;
    preparaRicerca(p, {{"Viti", 1, 3, 6, 10}, {"Dadi", 2, 8, 3, 4}, {"Rondelle", 1, 12, 9, 7}},
                   {2, 2}, {14, 14});
    RouteOverlay* overlay = tracciato(p);
    QVERIFY(!overlay->isVisible());
    const QColor base = colourAt(p, {4, 3}); // an empty cell on the way to the first stop
    QStringList texts;
    for (int r = 0; r <= 20; ++r)
        for (int c = 0; c <= 20; ++c)
            texts << p.grid()->cell(c, r);

    clickRicerca(p);
    QVERIFY(overlay->isVisible());
    const RoutePath drawn = overlay->path();
    QCOMPARE(drawn.cells.first(), QPoint(2, 2));
    QCOMPARE(drawn.cells.last(), QPoint(14, 14));
    QCOMPARE(drawn.stopAt.size(), 3);
    // Stop i is the record the search put i-th into its best route.
    for (int i = 0; i < 3; ++i) {
        const TLocazione& l = *p.m().Locazioni[p.m().PercorsoMigliore[i + 1]];
        QCOMPARE(drawn.cells.at(drawn.stopAt.at(i)), QPoint(l.Col, l.Riga));
    }
    // Painted over the cells; not one cell's text changed.
    const QColor full = colourAt(p, {4, 3});
    QVERIFY2(distance(full, base) > 150, qPrintable(full.name() + u' ' + base.name()));
    // The line lets the mouse through to the cells beneath it.
    const QPoint cell = p.cellCentre(4, 3) + p.grid()->viewport()->pos();
    QCOMPARE(p.main->childAt(p.grid()->mapTo(p.main.get(), cell)), p.grid()->viewport());
    QStringList after;
    for (int r = 0; r <= 20; ++r)
        for (int c = 0; c <= 20; ++c)
            after << p.grid()->cell(c, r);
    QCOMPARE(after, texts);

    // The whole walk follows the drawn cells, and the line stays; the walked part is fainter.
    QList<QPoint> walked{carrello(p)};
    QColor faint;
    while (timer1(p)->isActive() && walked.size() < 1000) {
        tick(p);
        walked << carrello(p);
        if (walked.size() == 6)
            faint = colourAt(p, {4, 3});
        QVERIFY(overlay->isVisible());
    }
    QCOMPARE(walked, drawn.cells);
    QVERIFY2(distance(faint, base) > 30 && distance(faint, base) < distance(full, base) - 60,
             qPrintable(faint.name() + u' ' + full.name() + u' ' + base.name()));
    // Once the walk is over, the route is drawn at full strength again.
    QCOMPARE(colourAt(p, {4, 3}), full);
}

void TestPercorsoDisegnato::routeGoneWithItsMap_data()
{
    QTest::addColumn<QString>("azione");
    QTest::addColumn<bool>("resta");
    QTest::newRow("Azzera") << "Azzera" << false;
    QTest::newRow("Ridisegna") << "Ridisegna" << false;
    QTest::newRow("the trolley moved") << "carrello" << false;
    QTest::newRow("the exit moved") << "uscita" << false;
    QTest::newRow("a new search that takes a route") << "ricerca" << true;
    QTest::newRow("a cell selected: the route stays") << "selezione" << true;
}

void TestPercorsoDisegnato::routeGoneWithItsMap()
{
    QFETCH(QString, azione);
    QFETCH(bool, resta);
    Programma p;
    preparaRicerca(p, {{"Viti", 1, 3, 6, 10}, {"Dadi", 2, 8, 3, 4}}, {2, 2}, {14, 14});
    const QColor base = colourAt(p, {4, 3});
    clickRicerca(p);
    while (timer1(p)->isActive())
        tick(p);
    QVERIFY(tracciato(p)->isVisible());

    if (azione == "Azzera" || azione == "Ridisegna") {
        p.action(azione == "Azzera" ? "Azzera1" : "Ridisegna1")->trigger();
    } else if (azione == "carrello" || azione == "uscita") {
        if (azione == "uscita")
            p.action("PosizionaUscita1")->trigger();
        p.doubleClickCell(17, 4);
    } else if (azione == "ricerca") {
        clickRicerca(p); // from the exit, where the trolley now stands
    } else {
        p.clickCell(17, 4);
    }

    QCOMPARE(tracciato(p)->isVisible(), resta);
    QCOMPARE(p.action("CopiaPercorso1")->isEnabled(), resta);
    QCOMPARE(p.action("StampaPercorso1")->isEnabled(), resta);
    QCOMPARE(p.label("Label3").isEmpty(), !resta);
    if (!resta)
        QCOMPARE(colourAt(p, {4, 3}), base);
}

void TestPercorsoDisegnato::nothingDrawnWithoutARoute()
{
    // Trolley, stop and exit on one cell: every route has length 0 and none is taken.
    Programma p;
    preparaRicerca(p, {{"Viti", 1, 3, 3, 10}}, {3, 3}, {3, 3});
    clickRicerca(p);
    QVERIFY(!timer1(p)->isActive());
    QVERIFY(!tracciato(p)->isVisible());
    QVERIFY(!p.action("CopiaPercorso1")->isEnabled());
    QVERIFY(!p.action("StampaPercorso1")->isEnabled());
    QCOMPARE(p.label("Label3"), QString());
}

void TestPercorsoDisegnato::colourReadsOnEveryCell_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light theme") << false;
    QTest::newRow("dark theme") << true;
}

void TestPercorsoDisegnato::colourReadsOnEveryCell()
{
    QFETCH(bool, dark);
    QPalette palette;
    palette.setColor(QPalette::Base, dark ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white));
    palette.setColor(QPalette::Button, dark ? QColor(0x35, 0x35, 0x35) : QColor(0xef, 0xef, 0xef));
    // Contrast ratio of relative luminances, as for graphics on a page: 3 or more reads well.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const QColor line = RouteOverlay::colore(palette);
    using R = MapDelegate::Ruolo;
    for (R r : {R::Vuota, R::Intestazione, R::Locazione, R::Carrello, R::Uscita, R::Prelievo}) {
        const QColor cell = MapDelegate::tinta(r, palette);
        const double a = luminance(line) + 0.05, b = luminance(cell) + 0.05;
        const double ratio = qMax(a, b) / qMin(a, b);
        QVERIFY2(ratio >= 3,
                 qPrintable(line.name() + u' ' + cell.name() + u' ' + QString::number(ratio)));
    }
}

QTEST_MAIN(TestPercorsoDisegnato)
#include "tst_percorsodisegnato.moc"

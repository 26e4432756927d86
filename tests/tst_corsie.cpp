// Walks through the aisles: the distance table a search measures with, against a plain
// breadth-first walk on a table of floors, and the cells the playback and the drawn route walk.
#include "core/route/pickroute.h"
#include "core/search/distanze.h"
#include "corsieletterali.h"

#include <QTest>
#include <random>

namespace {

// A floor written as rows of "#" (a rack) and "." (a free cell), the first row first.
Pianta pianta(const QStringList& righe)
{
    Pianta p;
    p.ridimensiona(int(righe.size()), int(righe.front().size()));
    for (int r = 1; r <= p.righe(); ++r) {
        for (int c = 1; c <= p.colonne(); ++c)
            p.setScaffale(c, r, righe.at(r - 1).at(c - 1) == u'#');
    }
    return p;
}

// Every cell of the floor, and cells off it: the header column, beyond the edge, far away.
QList<QPoint> ogniCella(const Pianta& p)
{
    QList<QPoint> punti;
    for (int r = 1; r <= p.righe(); ++r) {
        for (int c = 1; c <= p.colonne(); ++c)
            punti << QPoint(c, r);
    }
    punti << QPoint(0, 2) << QPoint(p.colonne() + 1, 1) << QPoint(-300, 7) << QPoint(0, 2);
    return punti;
}

bool libera(const Pianta& p, QPoint c)
{
    return p.dentro(c.x(), c.y()) && !p.scaffale(c.x(), c.y());
}

struct Distanza3
{
    QPoint da, a;
    int passi;
};

} // namespace

Q_DECLARE_METATYPE(Distanza3)

class TestCorsie : public QObject
{
    Q_OBJECT

private slots:
    void tableAgreesWithAPlainWalk_data();
    void tableAgreesWithAPlainWalk();
    void largeFloorManyPoints();
    void walkedCellsAreFreeSideSteps_data();
    void walkedCellsAreFreeSideSteps();
    void openFloorKeepsDiagonalSteps();
    void routeThroughAisles();
    void floorKnowsWhetherItHasRacks_data();
    void floorKnowsWhetherItHasRacks();
};

void TestCorsie::tableAgreesWithAPlainWalk_data()
{
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QList<Distanza3>>("attese");
    // Distances that a fault shared by the table and the plain walk would still get wrong.
    QTest::newRow("open floor is rectilinear, and walled off beyond its edge")
        << QStringList{".....", ".....", ".....", ".....", "....."}
        << QList<Distanza3>{{{1, 1}, {5, 5}, 8}, {{0, 2}, {4, 3}, -1}, {{-300, 7}, {0, 2}, -1}};
    QTest::newRow("a wall with one gap: round its end")
        << QStringList{"...#...", "...#...", "...#...", "...#...", "......."}
        << QList<Distanza3>{{{1, 1}, {7, 1}, 14}, {{2, 5}, {6, 5}, 4}, {{3, 1}, {5, 1}, 10}};
    QTest::newRow("a walled-in cell reaches nothing but itself")
        << QStringList{".....", ".###.", ".#.#.", ".###.", "....."}
        << QList<Distanza3>{{{3, 3}, {1, 1}, -1}, {{1, 1}, {5, 5}, 8}, {{3, 3}, {3, 3}, 0}};
    QTest::newRow("a rack or a cell off the floor is no stop")
        << QStringList{".....", ".#...", ".....", ".....", "....#"}
        << QList<Distanza3>{{{2, 2}, {1, 1}, -1},
                            {{0, 2}, {1, 2}, -1},
                            {{6, 1}, {5, 1}, -1},
                            {{0, 2}, {0, 2}, 0}};
    QTest::newRow("a winding corridor")
        << QStringList{".#...", ".#.#.", ".#.#.", "...#.", "####."}
        << QList<Distanza3>{{{1, 1}, {5, 5}, 14}, {{1, 1}, {3, 1}, 8}};
    QTest::newRow("two rooms apart") << QStringList{"..#..", "..#..", "#####", "..#..", "..#.."}
                                     << QList<Distanza3>{{{1, 1}, {2, 2}, 2}, {{1, 1}, {5, 5}, -1}};
}

void TestCorsie::tableAgreesWithAPlainWalk()
{
    QFETCH(QStringList, righe);
    QFETCH(QList<Distanza3>, attese);
    const Pianta p = pianta(righe);
    const QList<QPoint> punti = ogniCella(p);
    const TabellaDistanze t(p, punti);
    QCOMPARE(t.numPunti(), int(punti.size()));
    QVERIFY(t.costruitaSu(p, punti));
    for (int a = 0; a < t.numPunti(); ++a) {
        for (int b = 0; b < t.numPunti(); ++b) {
            const int atteso = distanzaLetterale(p, punti.at(a), punti.at(b));
            if (t(a, b) != atteso)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) -> (%3, %4): %5, not %6")
                                     .arg(punti.at(a).x())
                                     .arg(punti.at(a).y())
                                     .arg(punti.at(b).x())
                                     .arg(punti.at(b).y())
                                     .arg(t(a, b))
                                     .arg(atteso)));
            QCOMPARE(CampoDistanze(p, punti.at(a))(punti.at(b)), atteso);
        }
    }
    for (const Distanza3& d : attese) {
        const TabellaDistanze due(p, {d.da, d.a});
        QCOMPARE(due(0, 1), d.passi);
        QCOMPARE(due(1, 0), d.passi);
    }
    // Another floor is another table.
    Pianta altra = p;
    altra.setScaffale(1, 1, !p.scaffale(1, 1));
    QVERIFY(!t.costruitaSu(altra, punti));
}

void TestCorsie::largeFloorManyPoints()
{
    // The largest floor, long racks with gaps and two hundred points, some sharing a cell.
    std::mt19937 g(4711);
    auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    Pianta p;
    p.ridimensiona(Pianta::LatoMassimo, Pianta::LatoMassimo);
    for (int c = 3; c <= 58; c += 4) {
        for (int r = 2; r <= 59; ++r)
            p.setScaffale(c, r, r % 15 != 0);
    }
    QList<QPoint> punti;
    while (punti.size() < 200) {
        const QPoint c(tra(1, 60), tra(1, 60));
        punti << (libera(p, c) || tra(0, 9) == 0 ? c : QPoint(1, 1));
    }
    const TabellaDistanze t(p, punti);
    CorsieLetterali corsie;
    corsie.su(p);
    for (int a = 0; a < t.numPunti(); ++a) {
        for (int b = 0; b < t.numPunti(); ++b)
            QCOMPARE(t(a, b), corsie(punti.at(a), punti.at(b)));
    }
}

void TestCorsie::walkedCellsAreFreeSideSteps_data()
{
    QTest::addColumn<QStringList>("righe");
    QTest::newRow("a wall with one gap")
        << QStringList{"...#...", "...#...", "...#...", "...#...", "......."};
    QTest::newRow("a winding corridor") << QStringList{".#...", ".#.#.", ".#.#.", "...#.", "####."};
    QTest::newRow("racks in rows with cross aisles")
        << QStringList{"........", ".##.###.", "........", ".###.##.", "........"};
}

void TestCorsie::walkedCellsAreFreeSideSteps()
{
    QFETCH(QStringList, righe);
    const Pianta p = pianta(righe);
    QList<QPoint> libere;
    for (const QPoint c : ogniCella(p)) {
        if (libera(p, c))
            libere << c;
    }
    for (const QPoint da : libere) {
        for (const QPoint a : libere) {
            const int passi = distanzaLetterale(p, da, a);
            QPoint at = da;
            for (int k = 0; k < passi; ++k) {
                const QPoint next = stepToward(p, at, a);
                QCOMPARE((next - at).manhattanLength(), 1);
                QVERIFY(libera(p, next));
                QCOMPARE(distanzaLetterale(p, next, a), passi - k - 1);
                at = next;
            }
            QCOMPARE(at, a);
            QCOMPARE(stepToward(p, a, a), a);
        }
    }
    // Where no walk leads, the trolley stays.
    QCOMPARE(stepToward(p, libere.front(), QPoint(0, 1)), libere.front());
}

void TestCorsie::openFloorKeepsDiagonalSteps()
{
    const Pianta aperta;
    for (const QPoint da : {QPoint(2, 2), QPoint(0, 7), QPoint(20, 1)}) {
        for (const QPoint a : {QPoint(5, 3), QPoint(2, 2), QPoint(19, 20), QPoint(0, 0)})
            QCOMPARE(stepToward(aperta, da, a), stepToward(da, a));
    }
    QCOMPARE(stepToward(aperta, {2, 2}, {5, 3}), QPoint(3, 3)); // one in each direction
}

void TestCorsie::routeThroughAisles()
{
    // The trolley at the top left, a stop behind the wall, the exit at the top right.
    PickRoute route;
    route.pianta = pianta({"...#...", "...#...", "...#...", "...#...", "......."});
    route.trolley = {1, 1};
    route.stops = {{QStringLiteral("Filo"), 1, 2, 7, 5}, {QStringLiteral("Vite"), 1, 1, 7, 1}};
    route.exit = {7, 1};
    const RoutePath path = routePath(route);
    QCOMPARE(route.length(), 13 + 1 + 0);
    QCOMPARE(path.stopAt, (QList<int>{13, 14}));
    QCOMPARE(path.cells.size(), 1 + 13 + 1 + 1); // a target stood on takes one tick
    for (int i = 1; i < path.cells.size(); ++i) {
        QVERIFY(libera(route.pianta, path.cells.at(i)));
        QVERIFY((path.cells.at(i) - path.cells.at(i - 1)).manhattanLength() <= 1);
    }
    QCOMPARE(path.cells.constLast(), route.exit);
    // Toward the target's column first, as far as a shortest walk allows: along the top row to
    // the wall, then down beside it.
    QCOMPARE(path.cells.mid(0, 5), (QList<QPoint>{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}));

    // A stop that a rack drawn since walls off: the path ends before it, its leg counts nothing.
    route.pianta.setScaffale(4, 5, true);
    const RoutePath chiuso = routePath(route);
    QVERIFY(chiuso.stopAt.isEmpty());
    QCOMPARE(chiuso.cells, QList<QPoint>{QPoint(1, 1)});
    QCOMPARE(route.length(), 0 + 1 + 0);
}

// A floor counts its racks rather than looking at every cell: the count must follow every way a
// rack comes and goes, and floors alike must compare alike.
void TestCorsie::floorKnowsWhetherItHasRacks_data()
{
    // s: a rack at (3, 3), l: freed, d: 10 x 10, t: none, o: a rack off the floor (25, 25), g: a
    // 40 x 40 floor with a rack at (30, 30)
    QTest::addColumn<QString>("passi");
    QTest::addColumn<bool>("scaffali");
    QTest::newRow("new floor") << "" << false;
    QTest::newRow("one rack") << "s" << true;
    QTest::newRow("set twice, freed once") << "ssl" << false;
    QTest::newRow("freed where there was none") << "ls" << true;
    QTest::newRow("off the floor changes nothing") << "o" << false;
    QTest::newRow("a smaller floor keeps the rack on it") << "sd" << true;
    QTest::newRow("racks taken away") << "st" << false;
    QTest::newRow("taken away, then one more") << "sts" << true;
    QTest::newRow("shrunk past its only rack") << "gd" << false;
    QTest::newRow("shrunk past one of two") << "gsd" << true;
}

void TestCorsie::floorKnowsWhetherItHasRacks()
{
    QFETCH(QString, passi);
    QFETCH(bool, scaffali);
    Pianta p;
    for (const QChar passo : passi) {
        switch (passo.unicode()) {
        case u's':
            p.setScaffale(3, 3, true);
            break;
        case u'l':
            p.setScaffale(3, 3, false);
            break;
        case u'd':
            p.ridimensiona(10, 10);
            break;
        case u't':
            p.togliScaffali();
            break;
        case u'o':
            p.setScaffale(25, 25, true);
            break;
        case u'g':
            p.ridimensiona(40, 40);
            p.setScaffale(30, 30, true);
            break;
        }
    }
    QCOMPARE(p.haScaffali(), scaffali);
    // The same floor drawn afresh compares equal, racks and all.
    Pianta uguale;
    uguale.ridimensiona(p.righe(), p.colonne());
    uguale.setScaffale(3, 3, scaffali);
    QVERIFY(p == uguale);
}

QTEST_GUILESS_MAIN(TestCorsie)
#include "tst_corsie.moc"

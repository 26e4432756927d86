// The search by improvements for long pick lists and its lower bound, on the floor's distance
// table: against the exact programme on small warehouses, on lists of up to two hundred
// articles, its refusals, and what stopping it keeps.
#include "core/model/pianta.h"
#include "core/search/distanze.h"
#include "core/search/giro.h"
#include "core/search/miglioramenti.h"
#include "core/search/ricercalunga.h"

#include <QTest>
#include <algorithm>
#include <numeric>
#include <random>

namespace {

using giro::Esito;

// A 60 x 60 floor, with eleven racks across it on every fifth row from column 3 to 57 when
// asked; articles x lots on free cells drawn from the seed; trolley (1, 1), exit (60, 60).
giro::Problema magazzino(int articoli, const std::vector<int>& lotti, unsigned seme,
                         bool scaffali = true)
{
    Pianta pianta;
    pianta.ridimensiona(60, 60);
    if (scaffali) {
        for (int riga = 5; riga <= 55; riga += 5) {
            for (int col = 3; col <= 57; ++col)
                pianta.setScaffale(col, riga, true);
        }
    }
    std::mt19937 g(seme);
    QList<QPoint> punti{{1, 1}, {60, 60}};
    giro::Problema p;
    for (int a = 0; a < articoli; ++a) {
        std::vector<int> gruppo;
        const int quanti = lotti[std::size_t(a) % lotti.size()];
        for (int l = 0; l < quanti; ++l) {
            QPoint c;
            do
                c = QPoint(int(g() % 60) + 1, int(g() % 60) + 1);
            while (pianta.scaffale(c.x(), c.y()));
            gruppo.push_back(int(punti.size()));
            punti << c;
        }
        p.gruppi.push_back(gruppo);
    }
    const TabellaDistanze tabella(pianta, punti);
    p.numPunti = int(punti.size());
    for (int a = 0; a < p.numPunti; ++a) {
        for (int b = 0; b < p.numPunti; ++b)
            p.distanze.push_back(tabella(a, b));
    }
    return p;
}

// 1..3 lots for each of n articles, from the seed.
std::vector<int> lottiCasuali(int n, unsigned seme)
{
    std::mt19937 g(seme * 7919u + 1u);
    std::vector<int> lotti;
    for (int a = 0; a < n; ++a)
        lotti.push_back(1 + int(g() % 3));
    return lotti;
}

// The walk is one candidate of every group, each reachable, and its length is the sum of its
// legs.
bool valido(const giro::Problema& p, const giro::Soluzione& s)
{
    if (s.esito != Esito::Trovato || s.tappe.size() != p.gruppi.size())
        return false;
    std::vector<bool> visto(p.gruppi.size(), false);
    std::int64_t l = 0;
    int da = 0;
    for (const giro::Tappa& t : s.tappe) {
        const auto& g = p.gruppi[std::size_t(t.gruppo)];
        if (visto[std::size_t(t.gruppo)] || std::find(g.begin(), g.end(), t.punto) == g.end() ||
            p.distanza(da, t.punto) < 0)
            return false;
        visto[std::size_t(t.gruppo)] = true;
        l += p.distanza(da, t.punto);
        da = t.punto;
    }
    return p.distanza(da, 1) >= 0 && l + p.distanza(da, 1) == s.lunghezza;
}

giro::Resoconto cerca(const giro::Problema& p)
{
    return giro::migliora(p, {});
}

std::int64_t esatta(const giro::Problema& p)
{
    const giro::Soluzione s = giro::risolvi(p, [] { return true; });
    return s.esito == Esito::Trovato ? s.lunghezza : -1;
}

} // namespace

class TestMiglioramenti : public QObject
{
    Q_OBJECT

private slots:
    void smallWarehousesAsShortAsTheExactSearch_data();
    void smallWarehousesAsShortAsTheExactSearch();
    void twoHundredSeededWarehousesAgainstTheExactSearch();
    void longListsValidNearTheBoundAndRepeatable_data();
    void longListsValidNearTheBoundAndRepeatable();
    void noWalkPossible_data();
    void noWalkPossible();
    void walledOffLotsAreNeverChosen();
    void stoppingKeepsTheBestWalkSoFar();
    void abandoningGivesNoWalk();
    void textsOfTheResult_data();
    void textsOfTheResult();
};

void TestMiglioramenti::smallWarehousesAsShortAsTheExactSearch_data()
{
    QTest::addColumn<int>("articoli");
    QTest::addColumn<std::vector<int>>("lotti");
    QTest::addColumn<unsigned>("seme");
    QTest::addColumn<bool>("scaffali");
    QTest::newRow("one article, one lot") << 1 << std::vector<int>{1} << 1u << true;
    QTest::newRow("one article, three lots") << 1 << std::vector<int>{3} << 2u << true;
    QTest::newRow("two articles") << 2 << std::vector<int>{2, 1} << 3u << false;
    QTest::newRow("five articles, two lots, open floor") << 5 << std::vector<int>{2} << 4u << false;
    QTest::newRow("eight articles, one to three lots")
        << 8 << std::vector<int>{1, 2, 3} << 5u << true;
    QTest::newRow("twelve articles, one lot") << 12 << std::vector<int>{1} << 6u << true;
    QTest::newRow("fifteen articles, one lot") << 15 << std::vector<int>{1} << 7u << true;
    QTest::newRow("fifteen articles, three lots") << 15 << std::vector<int>{3} << 8u << true;
    QTest::newRow("fourteen articles, four lots, open floor")
        << 14 << std::vector<int>{4} << 9u << false;
}

void TestMiglioramenti::smallWarehousesAsShortAsTheExactSearch()
{
    QFETCH(int, articoli);
    QFETCH(std::vector<int>, lotti);
    QFETCH(unsigned, seme);
    QFETCH(bool, scaffali);
    const giro::Problema p = magazzino(articoli, lotti, seme, scaffali);
    const giro::Resoconto r = cerca(p);
    QVERIFY(valido(p, r.soluzione));
    const std::int64_t ottimo = esatta(p);
    // One lot per article: the shortest walk. With several, the search may miss it now and then
    // (see the two hundred warehouses below), but never by more than 2 %.
    if (lotti == std::vector<int>{1})
        QCOMPARE(r.soluzione.lunghezza, ottimo);
    QVERIFY(r.soluzione.lunghezza >= ottimo);
    QVERIFY2(double(r.soluzione.lunghezza) <= double(ottimo) * 1.02,
             qPrintable(QStringLiteral("%1 / %2").arg(r.soluzione.lunghezza).arg(ottimo)));
    QVERIFY(r.limite <= ottimo);
    QVERIFY(giro::limiteInferiore(p, ottimo) <= ottimo);
    QVERIFY(r.primaLunghezza >= r.soluzione.lunghezza);
}

void TestMiglioramenti::twoHundredSeededWarehousesAgainstTheExactSearch()
{
    // 12 to 15 articles of one to three lots, where the exact search answers: at least 97 % of
    // the walks as short as its walk, none more than 2 % longer, and no bound above it.
    int uguali = 0;
    double peggiore = 0;
    for (unsigned seme = 1; seme <= 200; ++seme) {
        const int n = 12 + int(seme % 4);
        const giro::Problema p = magazzino(n, lottiCasuali(n, seme), 1000u + seme);
        const giro::Resoconto r = cerca(p);
        QVERIFY2(valido(p, r.soluzione), qPrintable(QString::number(seme)));
        const std::int64_t ottimo = esatta(p);
        QVERIFY2(r.soluzione.lunghezza >= ottimo, qPrintable(QString::number(seme)));
        QVERIFY2(r.limite <= ottimo, qPrintable(QString::number(seme)));
        // Leaving articles out never lengthens the shortest walk on a floor.
        std::vector<int> parte(std::size_t(n - 3));
        std::iota(parte.begin(), parte.end(), 3);
        QVERIFY2(giro::limiteSottoinsieme(p, parte) <= ottimo, qPrintable(QString::number(seme)));
        uguali += r.soluzione.lunghezza == ottimo;
        peggiore = std::max(peggiore, double(r.soluzione.lunghezza - ottimo) / double(ottimo));
    }
    QVERIFY2(peggiore <= 0.02, qPrintable(QString::number(peggiore)));
    QVERIFY2(uguali >= 194, qPrintable(QString::number(uguali)));
}

void TestMiglioramenti::longListsValidNearTheBoundAndRepeatable_data()
{
    QTest::addColumn<int>("articoli");
    QTest::addColumn<int>("lotti");
    QTest::addColumn<double>("scarto"); // most the walk may lie above the bound
    QTest::newRow("200 x 1") << 200 << 1 << 0.02;
    // With several lots the bound is much weaker: the groups meet at their nearest lots, or
    // the shortest walk through fifteen groups far apart holds it up.
    QTest::newRow("100 x 2") << 100 << 2 << 1.0;
    QTest::newRow("40 x 3") << 40 << 3 << 0.5;
    QTest::newRow("20 x 3") << 20 << 3 << 0.05;
    QTest::newRow("16 x 1") << 16 << 1 << 0.05;
}

void TestMiglioramenti::longListsValidNearTheBoundAndRepeatable()
{
    QFETCH(int, articoli);
    QFETCH(int, lotti);
    QFETCH(double, scarto);
    const giro::Problema p = magazzino(articoli, {lotti}, 42u);
    const giro::Resoconto r = cerca(p);
    QVERIFY(valido(p, r.soluzione));
    QVERIFY(!r.fermata && !r.scaduta);
    QVERIFY(r.limite > 0 && r.limite <= r.soluzione.lunghezza);
    QVERIFY2(double(r.soluzione.lunghezza) <= double(r.limite) * (1 + scarto),
             qPrintable(QStringLiteral("%1 / %2").arg(r.soluzione.lunghezza).arg(r.limite)));
    QVERIFY(r.primaLunghezza >= r.soluzione.lunghezza);

    const giro::Resoconto ancora = cerca(p);
    QCOMPARE(ancora.soluzione.lunghezza, r.soluzione.lunghezza);
    QCOMPARE(ancora.mosse, r.mosse);
    for (std::size_t t = 0; t < r.soluzione.tappe.size(); ++t)
        QCOMPARE(ancora.soluzione.tappe[t].punto, r.soluzione.tappe[t].punto);
}

void TestMiglioramenti::noWalkPossible_data()
{
    // Points 0 trolley, 1 exit, 2 and 3 on one side of a wall, 4 beyond it.
    QTest::addColumn<std::vector<std::vector<int>>>("gruppi");
    QTest::addColumn<bool>("uscitaMurata");
    QTest::addColumn<int>("esito");
    QTest::addColumn<int>("gruppo");
    QTest::newRow("exit walled off")
        << std::vector<std::vector<int>>{{2}} << true << int(Esito::FineIrraggiungibile) << -1;
    QTest::newRow("article without lots")
        << std::vector<std::vector<int>>{{2}, {}, {3}} << false << int(Esito::GruppoVuoto) << 1;
    QTest::newRow("every lot walled off") << std::vector<std::vector<int>>{{2}, {3}, {4}} << false
                                          << int(Esito::GruppoIrraggiungibile) << 2;
}

void TestMiglioramenti::noWalkPossible()
{
    QFETCH(std::vector<std::vector<int>>, gruppi);
    QFETCH(bool, uscitaMurata);
    QFETCH(int, esito);
    QFETCH(int, gruppo);
    giro::Problema p;
    p.numPunti = 5;
    const auto lato = [&](int a) { return a == 4 || (a == 1 && uscitaMurata); };
    for (int a = 0; a < 5; ++a) {
        for (int b = 0; b < 5; ++b)
            p.distanze.push_back(a == b ? 0 : lato(a) != lato(b) ? -1 : 3 + a + b);
    }
    for (int g = 0; g < 20; ++g) // long enough for the exact programme to refuse it
        p.gruppi.push_back({2, 3});
    p.gruppi.insert(p.gruppi.begin(), gruppi.begin(), gruppi.end());
    const giro::Resoconto r = cerca(p);
    QCOMPARE(int(r.soluzione.esito), esito);
    QCOMPARE(r.soluzione.gruppo, gruppo);
    QVERIFY(r.soluzione.tappe.empty());
}

void TestMiglioramenti::walledOffLotsAreNeverChosen()
{
    // Every article has a lot boxed in by racks, and the nearest to the trolley among its lots.
    Pianta pianta;
    pianta.ridimensiona(30, 30);
    for (int c = 10; c <= 14; ++c) {
        pianta.setScaffale(c, 10, true);
        pianta.setScaffale(c, 14, true);
    }
    for (int r = 11; r <= 13; ++r) {
        pianta.setScaffale(10, r, true);
        pianta.setScaffale(14, r, true);
    }
    QList<QPoint> punti{{1, 1}, {30, 30}};
    giro::Problema p;
    for (int a = 0; a < 20; ++a) {
        p.gruppi.push_back({int(punti.size()), int(punti.size()) + 1});
        punti << QPoint(11 + a % 3, 11 + a / 3 % 3) << QPoint(1 + a, 25);
    }
    const TabellaDistanze tabella(pianta, punti);
    p.numPunti = int(punti.size());
    for (int a = 0; a < p.numPunti; ++a) {
        for (int b = 0; b < p.numPunti; ++b)
            p.distanze.push_back(tabella(a, b));
    }
    const giro::Resoconto r = cerca(p);
    QVERIFY(valido(p, r.soluzione));
    for (const giro::Tappa& t : r.soluzione.tappe)
        QCOMPARE(t.punto % 2, 1); // the second lot of each
    QVERIFY(r.limite <= r.soluzione.lunghezza);
}

void TestMiglioramenti::stoppingKeepsTheBestWalkSoFar()
{
    const giro::Problema p = magazzino(120, {2}, 5u);
    std::vector<giro::Soluzione> visti;
    giro::OpzioniMiglioramento o;
    o.intervalloMs = 0;
    o.migliorato = [&visti](const giro::Soluzione& s) { visti.push_back(s); };
    o.ferma = [&visti] { return visti.size() >= 3; };
    const giro::Resoconto r = giro::migliora(p, o);
    QVERIFY(r.fermata);
    QVERIFY(valido(p, r.soluzione));
    QVERIFY(visti.size() >= 3);
    QCOMPARE(visti.front().lunghezza, r.primaLunghezza);
    for (std::size_t k = 1; k < visti.size(); ++k) {
        QVERIFY(valido(p, visti[k]));
        QVERIFY(visti[k].lunghezza < visti[k - 1].lunghezza);
    }
    QVERIFY(r.soluzione.lunghezza <= visti.back().lunghezza);
    QVERIFY(r.limite > 0 && r.limite <= r.soluzione.lunghezza);    // given all the same
    QVERIFY(r.soluzione.lunghezza > cerca(p).soluzione.lunghezza); // cut short indeed
}

void TestMiglioramenti::abandoningGivesNoWalk()
{
    const giro::Problema p = magazzino(60, {1}, 6u);
    int chiamate = 0;
    giro::OpzioniMiglioramento o;
    o.continua = [&chiamate] { return ++chiamate < 3; };
    const giro::Resoconto r = giro::migliora(p, o);
    QCOMPARE(r.soluzione.esito, Esito::Interrotto);
    QVERIFY(r.soluzione.tappe.empty());
    QCOMPARE(chiamate, 3);
}

void TestMiglioramenti::textsOfTheResult_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("a bound below the length")
        << testoLunghezzaProvata(529, 426)
        << "Lunghezza: 529 case (nessun giro può essere più corto di 426 case)\r\n";
    QTest::newRow("the bound reached: the shortest")
        << testoLunghezzaProvata(529, 529)
        << "Lunghezza: 529 case (nessun giro può essere più corto)\r\n";
    QTest::newRow("thousands and one cell")
        << testoLunghezzaProvata(1204, 1)
        << "Lunghezza: 1.204 case (nessun giro può essere più corto di 1 casa)\r\n";
    QTest::newRow("moves and seconds, Italian style")
        << testoConteggiMiglioramenti(48210, 0.94, false)
        << " Ricerca per miglioramenti: 48.210 mosse provate in 0,9 s\r\n";
    QTest::newRow("stopped") << testoConteggiMiglioramenti(1234567, 12.25, true)
                             << " Ricerca per miglioramenti fermata: 1.234.567 mosse provate in "
                                "12,3 s\r\n";
}

void TestMiglioramenti::textsOfTheResult()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(testo, atteso);
}

QTEST_GUILESS_MAIN(TestMiglioramenti)
#include "tst_miglioramenti.moc"

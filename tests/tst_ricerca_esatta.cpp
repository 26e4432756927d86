// The exact search past ten stops or 36 lot combinations: its programme against brute force
// and against the exhaustive search, which path a pick list takes, its refusals, the results it
// leaves and what it does when events change the warehouse under it.
#include "core/model/modello.h"
#include "core/search/distanze.h"
#include "core/search/giro.h"
#include "core/search/ricerca.h"
#include "core/search/ricercaesatta.h"
#include "core/search/ricercalunga.h"

#include <QTest>
#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

namespace {

using giro::Esito;

// A table of distances from a list of rows, negative entries for no walk.
giro::Problema problema(const std::vector<std::vector<std::int64_t>>& d,
                        const std::vector<std::vector<int>>& gruppi)
{
    giro::Problema p;
    p.numPunti = int(d.size());
    for (const auto& riga : d)
        p.distanze.insert(p.distanze.end(), riga.begin(), riga.end());
    p.gruppi = gruppi;
    return p;
}

const auto sempre = [] { return true; };

// Every choice of one candidate per group that the start reaches, and every order: the shortest
// length, -1 for none or when the start does not reach the end.
std::int64_t forzaBruta(const giro::Problema& p)
{
    if (p.distanza(0, 1) < 0)
        return -1;
    const int n = int(p.gruppi.size());
    std::vector<int> scelta(static_cast<std::size_t>(n), 0);
    std::vector<int> ordine(static_cast<std::size_t>(n));
    std::int64_t migliore = -1;
    for (;;) {
        std::iota(ordine.begin(), ordine.end(), 0);
        do {
            std::int64_t l = 0;
            int da = 0;
            for (int k = 0; k <= n && l >= 0; ++k) {
                const int g = k < n ? ordine[std::size_t(k)] : -1;
                const int a =
                    g >= 0 ? p.gruppi[std::size_t(g)][std::size_t(scelta[std::size_t(g)])] : 1;
                const std::int64_t d = p.distanza(da, a);
                l = d < 0 || (g >= 0 && p.distanza(0, a) < 0) ? -1 : l + d;
                da = a;
            }
            if (l >= 0 && (migliore < 0 || l < migliore))
                migliore = l;
        } while (std::next_permutation(ordine.begin(), ordine.end()));
        int g = 0;
        while (g < n && ++scelta[std::size_t(g)] == int(p.gruppi[std::size_t(g)].size()))
            scelta[std::size_t(g++)] = 0;
        if (g == n)
            return migliore;
    }
}

// The walk a solution gives is one candidate of every group, in some order, of its length.
void verificaTappe(const giro::Problema& p, const giro::Soluzione& s)
{
    QCOMPARE(s.tappe.size(), p.gruppi.size());
    std::vector<bool> visto(p.gruppi.size(), false);
    std::int64_t l = 0;
    int da = 0;
    for (const giro::Tappa& t : s.tappe) {
        QVERIFY(!visto[std::size_t(t.gruppo)]);
        visto[std::size_t(t.gruppo)] = true;
        const auto& g = p.gruppi[std::size_t(t.gruppo)];
        QVERIFY(std::find(g.begin(), g.end(), t.punto) != g.end());
        QVERIFY(p.distanza(da, t.punto) >= 0);
        l += p.distanza(da, t.punto);
        da = t.punto;
    }
    QVERIFY(p.distanza(da, 1) >= 0);
    QCOMPARE(l + p.distanza(da, 1), s.lunghezza);
}

// A warehouse of any size, filled record by record.
struct Magazzino
{
    Modello m;
    QStringList lista;

    Magazzino(int locazioni, int righe = 20, int colonne = 20)
    {
        m.creaLocazioni();
        m.dimensionaLocazioni(locazioni);
        m.pianta.ridimensiona(righe, colonne);
    }
    // The model holds its records by pointer: a copy gets records of its own.
    Magazzino(const Magazzino& o) : lista(o.lista)
    {
        m.creaLocazioni();
        m.dimensionaLocazioni(o.m.numLocazioni());
        for (int i = 1; i <= m.numLocazioni(); ++i)
            *m.Locazioni[i] = *o.m.Locazioni[i];
        m.PartiteLista = o.m.PartiteLista;
        m.NumCombinazioni = o.m.NumCombinazioni;
        m.LuogoScelto = o.m.LuogoScelto;
        m.Percorso = o.m.Percorso;
        m.PercorsoMigliore = o.m.PercorsoMigliore;
        m.pianta = o.m.pianta;
        marcatori({o.m.ColCarrello, o.m.RigaCarrello}, {o.m.ColUscita, o.m.RigaUscita});
    }
    void lotto(int i, const QString& articolo, QPoint cella, int pta = 1)
    {
        TLocazione& r = *m.Locazioni[i];
        r.Articolo = articolo;
        r.Pta = qint16(pta);
        r.Col = qint16(cella.x());
        r.Riga = qint16(cella.y());
    }
    // The pick list, its lot counts (the records bearing each name; as many as there are
    // records) and their product, kept in 16 bits as the pick-list dialog keeps it.
    void prelievi(const QStringList& l)
    {
        lista = l;
        qint16 prodotto = 1;
        for (int j = 1; j <= l.size() && j <= m.PartiteLista.size(); ++j) {
            int partite = 0;
            for (int i = 1; i <= m.numLocazioni(); ++i)
                partite += m.Locazioni[i]->Articolo.text() == l.at(j - 1);
            m.PartiteLista[j] = qint16(partite);
            prodotto = qint16(prodotto * partite);
        }
        m.NumCombinazioni = prodotto;
    }
    void marcatori(QPoint carrello, QPoint uscita)
    {
        m.ColCarrello = qint16(carrello.x());
        m.RigaCarrello = qint16(carrello.y());
        m.ColUscita = qint16(uscita.x());
        m.RigaUscita = qint16(uscita.y());
    }
};

// What a search showed.
struct Visto
{
    QString label1 = QStringLiteral("prima");
    QString label2;
    int messaggi = 0;
    int dispatch = 0;
    QStringList fuoriPortata; // the walled-off lots' notices
};

// "Passo-Passo" ticked when passo: the exact search does not read it.
RicercaCallbacks callbacks(const QStringList* lista, Visto& v, bool passo = false)
{
    RicercaCallbacks cb;
    cb.dispatch = [&v] { ++v.dispatch; };
    cb.abbandona = [] { return false; };
    cb.lottoMancante = [&v](const QString&) { return ++v.messaggi, true; };
    cb.messaggioPasso = [&v](const QString&) { return ++v.messaggi, true; };
    cb.passoPasso = [passo] { return passo; };
    cb.prelievi = [lista] { return *lista; };
    cb.miglioramento = [&v](const QString& t) { v.label1 = t; };
    cb.conteggi = [&v](const QString& t) { v.label2 = t; };
    cb.fuoriPortata = [&v](const QString& t) { v.fuoriPortata << t; };
    return cb;
}

QPoint cellaDi(const Modello& m, int luogo)
{
    return {m.Locazioni[luogo]->Col, m.Locazioni[luogo]->Riga};
}

// The length of the route in PercorsoMigliore[1..n] on the floor's distances, after checking
// that its stops bear the articles of the list, each as often as the list names it.
int lunghezzaPresa(const Magazzino& w)
{
    const Modello& m = w.m;
    const int n = int(w.lista.size());
    QStringList articoli, attesi = w.lista;
    QList<QPoint> celle{{m.ColCarrello, m.RigaCarrello}};
    for (int l = 1; l <= n; ++l) {
        articoli << m.Locazioni[m.PercorsoMigliore[l]]->Articolo.text();
        celle << cellaDi(m, m.PercorsoMigliore[l]);
    }
    articoli.sort();
    attesi.sort();
    if (articoli != attesi)
        return -1;
    celle << QPoint(m.ColUscita, m.RigaUscita);
    const TabellaDistanze t(m.pianta, celle);
    int l = 0;
    for (int k = 0; k + 1 < celle.size(); ++k)
        l += t(k, k + 1);
    return l;
}

// Vertical racks in some of every third column, never in the first or last row: every free
// cell can be reached from every other.
void scaffali(Magazzino& w, std::mt19937& g)
{
    auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    const int righe = w.m.pianta.righe();
    for (int c = 3; c < w.m.pianta.colonne(); c += 3) {
        if (tra(0, 2) == 0)
            continue;
        const int da = tra(2, righe - 1), a = tra(da, righe - 1);
        for (int r = da; r <= a; ++r)
            w.m.pianta.setScaffale(c, r, true);
    }
}

QPoint cellaLibera(const Magazzino& w, std::mt19937& g, int lato)
{
    auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    for (;;) {
        const QPoint c(tra(1, std::min(lato, w.m.pianta.colonne())),
                       tra(1, std::min(lato, w.m.pianta.righe())));
        if (!w.m.pianta.scaffale(c.x(), c.y()))
            return c;
    }
}

// Builds a floor whose cell (10, 10) is closed in by racks on its four sides; false when the
// floor's distances do not (yet) know racks.
bool tascaChiusa(Magazzino& w)
{
    for (const QPoint c : {QPoint(9, 10), QPoint(11, 10), QPoint(10, 9), QPoint(10, 11)})
        w.m.pianta.setScaffale(c.x(), c.y(), true);
    const TabellaDistanze t(w.m.pianta, {QPoint(1, 1), QPoint(10, 10)});
    return t(0, 1) == TabellaDistanze::Irraggiungibile;
}

QStringList nomi(int n, const char* radice = "Art")
{
    QStringList l;
    for (int k = 1; k <= n; ++k)
        l << QStringLiteral("%1 %2").arg(QString::fromLatin1(radice)).arg(k);
    return l;
}

} // namespace

class TestRicercaEsatta : public QObject
{
    Q_OBJECT

private slots:
    void programmeAgreesWithBruteForce_data();
    void programmeAgreesWithBruteForce();
    void programmeSaysWhyThereIsNoWalk_data();
    void programmeSaysWhyThereIsNoWalk();
    void programmeStopsWhenAsked();

    void pathOfThePickList_data();
    void pathOfThePickList();
    void exactSearchAgreesWithTheExhaustiveOne();
    void pastThirtySixCombinationsAgreesWithBruteForce();
    void fifteenArticlesKnownShortestWalk();
    void resultsReadLikeTheExhaustiveOnes();
    void countsText_data();
    void countsText();
    void refused_data();
    void refused();
    void unreachable_data();
    void unreachable();
    void lotCountsAreTakenFromTheRecords();
    void eventsDuringTheSearch_data();
    void eventsDuringTheSearch();
    void exhaustiveSearchWhoseListGrowsPastItsLimits();
};

void TestRicercaEsatta::programmeAgreesWithBruteForce_data()
{
    QTest::addColumn<int>("scala");    // legs up to this long
    QTest::addColumn<int>("mancanti"); // one in this many legs cannot be walked, 0 for none
    QTest::newRow("short legs: 16-bit entries") << 40 << 0;
    QTest::newRow("short legs, some that cannot be walked") << 40 << 6;
    QTest::newRow("long legs: 32-bit entries") << 200000 << 0;
    QTest::newRow("very long legs: 64-bit entries") << 2000000000 << 9;
}

void TestRicercaEsatta::programmeAgreesWithBruteForce()
{
    QFETCH(int, scala);
    QFETCH(int, mancanti);
    std::mt19937 g(11);
    auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    int trovati = 0;
    for (int prova = 0; prova < 300; ++prova) {
        const int n = tra(1, 5);
        const int punti = 2 + tra(n, 9);
        // Cells on a line give a metric, with ties; then some legs are cut.
        std::vector<std::int64_t> x(static_cast<std::size_t>(punti));
        for (auto& v : x)
            v = tra(0, scala);
        const auto lato = static_cast<std::size_t>(punti);
        std::vector<std::vector<std::int64_t>> d(lato, std::vector<std::int64_t>(lato));
        for (int a = 0; a < punti; ++a)
            for (int b = 0; b < punti; ++b)
                d[std::size_t(a)][std::size_t(b)] =
                    a != b && mancanti > 0 && tra(1, mancanti) == 1
                        ? -1
                        : std::abs(x[std::size_t(a)] - x[std::size_t(b)]);
        std::vector<std::vector<int>> gruppi(static_cast<std::size_t>(n));
        for (int c = 2; c < punti; ++c) // every candidate in one group at least, some in two
            gruppi[std::size_t(c < n + 2 ? c - 2 : tra(0, n - 1))].push_back(c);
        if (tra(0, 3) == 0)
            gruppi[std::size_t(tra(0, n - 1))].push_back(tra(2, punti - 1));
        const giro::Problema p = problema(d, gruppi);

        const giro::Soluzione s = giro::risolvi(p, sempre);
        const std::int64_t atteso = forzaBruta(p);
        if (atteso < 0) {
            QVERIFY(s.esito != Esito::Trovato && s.esito != Esito::Interrotto);
            continue;
        }
        QCOMPARE(s.esito, Esito::Trovato);
        QCOMPARE(s.lunghezza, atteso);
        verificaTappe(p, s);
        ++trovati;
    }
    QVERIFY(trovati > 100);
}

void TestRicercaEsatta::programmeSaysWhyThereIsNoWalk_data()
{
    QTest::addColumn<QList<int>>("tagli"); // legs a*10+b that cannot be walked (both ways)
    QTest::addColumn<QList<QList<int>>>("gruppi");
    QTest::addColumn<int>("esito");
    QTest::addColumn<int>("gruppo");
    QTest::addColumn<qint64>("lunghezza");
    // Points: 0 start, 1 end, 2..4 candidates, on a line at 0, 10, 3, 6, 8.
    QTest::newRow("no groups: straight to the end")
        << QList<int>{} << QList<QList<int>>{} << int(Esito::Trovato) << -1 << qint64(10);
    QTest::newRow("the end cannot be reached")
        << QList<int>{1} << QList<QList<int>>{{2}} << int(Esito::FineIrraggiungibile) << -1
        << qint64(0);
    QTest::newRow("a group without candidates")
        << QList<int>{} << QList<QList<int>>{{2}, {}} << int(Esito::GruppoVuoto) << 1 << qint64(0);
    QTest::newRow("no candidate of a group can be reached")
        << QList<int>{3, 4} << QList<QList<int>>{{2}, {3, 4}} << int(Esito::GruppoIrraggiungibile)
        << 1 << qint64(0);
    QTest::newRow("a candidate that cannot be reached is no choice")
        << QList<int>{2} << QList<QList<int>>{{2, 4}, {3}} << int(Esito::Trovato) << -1
        << qint64(10);
    QTest::newRow("each can be reached, but not one from the other")
        << QList<int>{23, 21} << QList<QList<int>>{{2}, {3}} << int(Esito::NessunPercorso) << -1
        << qint64(0);
}

void TestRicercaEsatta::programmeSaysWhyThereIsNoWalk()
{
    QFETCH(QList<int>, tagli);
    QFETCH(QList<QList<int>>, gruppi);
    QFETCH(int, esito);
    QFETCH(int, gruppo);
    QFETCH(qint64, lunghezza);
    const std::int64_t x[] = {0, 10, 3, 6, 8};
    std::vector<std::vector<std::int64_t>> d(5, std::vector<std::int64_t>(5));
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b)
            d[std::size_t(a)][std::size_t(b)] = std::abs(x[a] - x[b]);
    for (const int t : tagli) {
        const int a = t / 10, b = t % 10;
        d[std::size_t(a)][std::size_t(b)] = d[std::size_t(b)][std::size_t(a)] = -1;
    }
    std::vector<std::vector<int>> g;
    for (const QList<int>& l : gruppi)
        g.emplace_back(l.begin(), l.end());
    const giro::Soluzione s = giro::risolvi(problema(d, g), sempre);
    QCOMPARE(int(s.esito), esito);
    QCOMPARE(s.gruppo, gruppo);
    if (s.esito == Esito::Trovato)
        QCOMPARE(s.lunghezza, lunghezza);
}

void TestRicercaEsatta::programmeStopsWhenAsked()
{
    // Fifteen groups of four: 32,768 rows. continua is asked before the first row and then at
    // least every 64 rows; the search ends at the first false.
    std::vector<std::vector<std::int64_t>> d(62, std::vector<std::int64_t>(62));
    for (int a = 0; a < 62; ++a)
        for (int b = 0; b < 62; ++b)
            d[std::size_t(a)][std::size_t(b)] = std::abs(a - b);
    std::vector<std::vector<int>> gruppi(15);
    for (int c = 2; c < 62; ++c)
        gruppi[std::size_t((c - 2) % 15)].push_back(c);
    const giro::Problema p = problema(d, gruppi);
    int chiamate = 0;
    QCOMPARE(giro::risolvi(p,
                           [&] {
                               ++chiamate;
                               return true;
                           })
                 .esito,
             Esito::Trovato);
    QVERIFY2(chiamate >= 32768 / 64, qPrintable(QString::number(chiamate)));
    for (const int fine : {1, 2, 100}) {
        int k = 0;
        QCOMPARE(giro::risolvi(p, [&] { return ++k < fine; }).esito, Esito::Interrotto);
        QCOMPARE(k, fine);
    }
}

void TestRicercaEsatta::pathOfThePickList_data()
{
    QTest::addColumn<int>("articoli");
    QTest::addColumn<QList<int>>("partite"); // the first lot counts; the others are 1
    QTest::addColumn<bool>("esatta");
    QTest::newRow("ten articles, one lot each: exhaustive") << 10 << QList<int>{} << false;
    QTest::newRow("eleven articles: exact") << 11 << QList<int>{} << true;
    QTest::newRow("sixteen articles: the exact search refuses them") << 16 << QList<int>{} << true;
    QTest::newRow("3 x 3 x 4 = 36 combinations: exhaustive") << 3 << QList<int>{3, 3, 4} << false;
    QTest::newRow("37 combinations: exact") << 1 << QList<int>{37} << true;
    QTest::newRow("5 x 2 x 2 x 2 = 40 combinations: exact") << 4 << QList<int>{5, 2, 2, 2} << true;
    QTest::newRow("a product past 16 bits is still past 36")
        << 10 << QList<int>{32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767}
        << true;
    QTest::newRow("a lot count of 0 stays with the exhaustive search, which refuses it")
        << 2 << QList<int>{0, 40} << false;
    QTest::newRow("a negative lot count too") << 2 << QList<int>{-1, -40} << false;
}

void TestRicercaEsatta::pathOfThePickList()
{
    QFETCH(int, articoli);
    QFETCH(QList<int>, partite);
    QFETCH(bool, esatta);
    Modello m;
    m.creaLocazioni();
    m.dimensionaLocazioni(20);
    for (int j = 1; j <= articoli && j <= 20; ++j)
        m.PartiteLista[j] = qint16(j <= partite.size() ? partite.at(j - 1) : 1);
    QCOMPARE(serveRicercaEsatta(m, nomi(articoli)), esatta);
}

void TestRicercaEsatta::exactSearchAgreesWithTheExhaustiveOne()
{
    // Warehouses both searches take (at most ten stops, at most 36 lot combinations) on floors
    // of every size, most with racks: the two find routes of the same length, or none.
    std::mt19937 g(7);
    auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    int presi = 0, conLotti = 0, nulli = 0;
    for (int prova = 0; prova < 400; ++prova) {
        const int lato = tra(5, 60);
        Magazzino w(NumLocazioni, lato, tra(5, 60));
        if (tra(0, 4) != 0)
            scaffali(w, g);
        const int n = tra(1, 10);
        const int stretto = tra(0, 3) == 0 ? 3 : 60; // small areas: ties and shared cells
        QStringList lista = nomi(n);
        for (int i = 1; i <= NumLocazioni; ++i) {
            const QString nome = i <= n ? lista.at(i - 1) : lista.at(tra(0, n - 1));
            w.lotto(i, i <= n || tra(0, 2) == 0 ? nome : QString(), cellaLibera(w, g, stretto),
                    tra(1, 9));
        }
        std::shuffle(lista.begin(), lista.end(), g);
        w.prelievi(lista);
        if (w.m.NumCombinazioni > 36)
            continue;
        w.marcatori(cellaLibera(w, g, stretto), cellaLibera(w, g, stretto));
        QVERIFY(!serveRicercaEsatta(w.m, lista));

        Magazzino e = w;
        Visto vw, ve;
        const RisultatoRicerca rw = cercaPercorso(w.m, callbacks(&w.lista, vw));
        const RisultatoRicerca re = cercaPercorsoEsatto(e.m, callbacks(&e.lista, ve));
        QCOMPARE(re.esito, rw.esito);
        QCOMPARE(ve.messaggi, 0);
        // A walk of length 0 (a lot of every article on the trolley's cell, which is the exit's)
        // needs no walking: the exact search takes none. The exhaustive one takes none only when
        // every route is 0 long, and otherwise the shortest longer one.
        if (!re.percorsoPreso && rw.percorsoPreso) {
            QCOMPARE(QPoint(e.m.ColCarrello, e.m.RigaCarrello),
                     QPoint(e.m.ColUscita, e.m.RigaUscita));
            QVERIFY(!ve.label2.isEmpty());
            ++nulli;
            continue;
        }
        QCOMPARE(re.percorsoPreso, rw.percorsoPreso);
        if (!rw.percorsoPreso)
            continue;
        const int lunghezza = lunghezzaPresa(w);
        QVERIFY(lunghezza > 0);
        QCOMPARE(lunghezzaPresa(e), lunghezza);
        QCOMPARE(ve.label1,
                 testoLunghezzaProvata(lunghezza, lunghezza) +
                     QString(testoPercorso(e.m, &e.m.PercorsoMigliore[1], n, lunghezza)));
        ++presi;
        conLotti += w.m.NumCombinazioni > 1;
    }
    QVERIFY2(presi > 250 && conLotti > 100 && nulli < 10,
             qPrintable(QStringLiteral("%1 routes, %2 with lots, %3 of length 0")
                            .arg(presi)
                            .arg(conLotti)
                            .arg(nulli)));
}

void TestRicercaEsatta::pastThirtySixCombinationsAgreesWithBruteForce()
{
    // Three to five articles of two to five lots each, past 36 combinations, every choice and
    // every order measured here one by one on the floor's distances.
    std::mt19937 g(13);
    auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    int casi = 0;
    for (int prova = 0; prova < 120; ++prova) {
        const int n = tra(3, 5);
        Magazzino w(25, 30, 30);
        scaffali(w, g);
        QStringList lista = nomi(n, "Vite");
        std::vector<std::vector<int>> lotti(static_cast<std::size_t>(n));
        int i = 1;
        for (int a = 0; a < n; ++a) {
            for (int q = tra(2, 5); q > 0; --q, ++i) {
                w.lotto(i, lista.at(a), cellaLibera(w, g, 30), q);
                lotti[std::size_t(a)].push_back(i);
            }
        }
        w.prelievi(lista);
        if (!serveRicercaEsatta(w.m, lista))
            continue;
        w.marcatori(cellaLibera(w, g, 30), cellaLibera(w, g, 30));

        QList<QPoint> celle{{w.m.ColCarrello, w.m.RigaCarrello}, {w.m.ColUscita, w.m.RigaUscita}};
        for (int k = 1; k < i; ++k)
            celle << cellaDi(w.m, k);
        const TabellaDistanze t(w.m.pianta, celle); // point k + 1 is record k
        int atteso = -1;
        std::vector<int> scelta(static_cast<std::size_t>(n), 0);
        for (bool altra = true; altra;) {
            std::vector<int> ordine(static_cast<std::size_t>(n));
            std::iota(ordine.begin(), ordine.end(), 0);
            do {
                int l = 0, da = 0;
                for (const int a : ordine) {
                    const int p = lotti[std::size_t(a)][std::size_t(scelta[std::size_t(a)])] + 1;
                    l += t(da, p);
                    da = p;
                }
                l += t(da, 1);
                atteso = atteso < 0 ? l : std::min(atteso, l);
            } while (std::next_permutation(ordine.begin(), ordine.end()));
            int a = 0;
            while (a < n && ++scelta[std::size_t(a)] == int(lotti[std::size_t(a)].size()))
                scelta[std::size_t(a++)] = 0;
            altra = a < n;
        }

        Visto v;
        const RisultatoRicerca r = cercaPercorso(w.m, callbacks(&w.lista, v));
        QCOMPARE(r.esito, EsitoRicerca::Conclusa);
        QCOMPARE(r.percorsoPreso, atteso > 0);
        if (atteso > 0)
            QCOMPARE(lunghezzaPresa(w), atteso);
        QVERIFY(v.label2.startsWith(QStringLiteral(" Ricerca esatta")));
        ++casi;
    }
    QVERIFY(casi > 80);
}

void TestRicercaEsatta::fifteenArticlesKnownShortestWalk()
{
    // Fifteen articles of four lots on a 60 x 60 floor: one lot of each on row 30, columns 2 to
    // 16, the others far away in the corners; trolley (1, 30), exit (17, 30). The only shortest
    // walk takes the row from left to right: 16 cells, whatever the list's order.
    Magazzino w(60, 60, 60);
    QStringList lista = nomi(15);
    std::mt19937 g(3);
    std::shuffle(lista.begin(), lista.end(), g);
    const QPoint angoli[] = {{60, 1}, {60, 60}, {1, 60}};
    int i = 1;
    for (int a = 0; a < 15; ++a) {
        const QString nome = QStringLiteral("Art %1").arg(a + 1);
        for (int q = 0; q < 3; ++q, ++i)
            w.lotto(i, nome, angoli[q] + QPoint(0, q == 0 ? a : -a), q + 2);
        w.lotto(i++, nome, QPoint(2 + a, 30), 1);
    }
    w.prelievi(lista);
    w.marcatori({1, 30}, {17, 30});
    Visto v;
    const RisultatoRicerca r = cercaPercorso(w.m, callbacks(&w.lista, v));
    QCOMPARE(r.esito, EsitoRicerca::Conclusa);
    QVERIFY(r.percorsoPreso);
    QCOMPARE(lunghezzaPresa(w), 16);
    for (int l = 1; l <= 15; ++l)
        QCOMPARE(cellaDi(w.m, w.m.PercorsoMigliore[l]), QPoint(1 + l, 30));
    QCOMPARE(v.label2, QStringLiteral(" Ricerca esatta: considerati 1.307.674.368.000 ordini "
                                      "di visita\r\nper 1.073.741.824 scelte di partite.\r\n"));
}

void TestRicercaEsatta::resultsReadLikeTheExhaustiveOnes()
{
    // Eleven articles of one lot on a diagonal, listed backwards: the walk goes down the
    // diagonal, and the model holds it as the exhaustive search would.
    Magazzino w(12);
    const QStringList lista = nomi(11, "Filo");
    for (int i = 1; i <= 11; ++i)
        w.lotto(i, lista.at(i - 1), {i, i}, 10 + i);
    w.lotto(12, QStringLiteral("Dado"), {3, 3});
    QStringList rovescia = lista;
    std::reverse(rovescia.begin(), rovescia.end());
    w.prelievi(rovescia);
    w.marcatori({1, 1}, {12, 12});
    w.m.ContaCombinazioni = 77;
    w.m.ContaPermutazioni = 5;
    w.m.Passo = 9;
    for (int l = 1; l <= 12; ++l)
        w.m.Percorso[l] = w.m.PercorsoMigliore[l] = 12;
    Visto v;
    const RisultatoRicerca r = cercaPercorso(w.m, callbacks(&w.lista, v, true));
    QCOMPARE(r.esito, EsitoRicerca::Conclusa);
    QVERIFY(r.percorsoPreso);
    QCOMPARE(v.messaggi, 0); // "Passo-Passo" is not read
    for (int l = 1; l <= 11; ++l) {
        QCOMPARE(w.m.PercorsoMigliore[l], qint16(l));
        QCOMPARE(w.m.Percorso[l], qint16(l));
        QCOMPARE(w.m.LuogoScelto[l], qint16(12 - l)); // pick item l is "Filo 12-l"
    }
    QCOMPARE(w.m.PercorsoMigliore[12], qint16(12)); // past n: copied from Percorso
    QCOMPARE(w.m.NumPrelievi, 11);
    QCOMPARE(w.m.Passo, 1);
    QCOMPARE(w.m.ColMeta, 1);
    QCOMPARE(w.m.RigaMeta, 1);
    QCOMPARE(w.m.ContaCombinazioni, 77);
    QCOMPARE(w.m.ContaPermutazioni, 5);
    // What is proven of the length, then the route as the exhaustive search writes it.
    const QString linea =
        QStringLiteral("Lunghezza: 22 case (nessun giro può essere più corto)\r\n");
    QCOMPARE(v.label1, linea + QString(testoPercorso(w.m, &w.m.PercorsoMigliore[1], 11, 22)));
    QCOMPARE(v.label1.size(), linea.size() + 255); // cut as the exhaustive search's text is
    QCOMPARE(v.label2, QStringLiteral(" Ricerca esatta: considerati 39.916.800 ordini di "
                                      "visita\r\nper 1 scelta di partite.\r\n"));

    // Everything on one cell: a walk of length 0, which no search takes.
    for (int i = 1; i <= 11; ++i)
        w.lotto(i, lista.at(i - 1), {4, 4});
    w.marcatori({4, 4}, {4, 4});
    v = Visto{};
    const RisultatoRicerca zero = cercaPercorso(w.m, callbacks(&w.lista, v));
    QCOMPARE(zero.esito, EsitoRicerca::Conclusa);
    QVERIFY(!zero.percorsoPreso);
    QCOMPARE(v.label1, QStringLiteral("prima"));
    QVERIFY(!v.label2.isEmpty());
    QCOMPARE(w.m.ColMeta, 1);
}

void TestRicercaEsatta::countsText_data()
{
    QTest::addColumn<quint64>("ordini");
    QTest::addColumn<quint64>("scelte");
    QTest::addColumn<QString>("testo");
    const auto riga = [](const char* o, const char* s) {
        return QStringLiteral(" Ricerca esatta: considerati %1 di visita\r\nper %2 di partite.\r\n")
            .arg(QString::fromUtf8(o), QString::fromUtf8(s));
    };
    constexpr quint64 Oltre = std::numeric_limits<quint64>::max();
    QTest::newRow("one of each: the singular")
        << quint64(1) << quint64(1) << riga("1 ordine", "1 scelta");
    QTest::newRow("below a thousand: no dot")
        << quint64(720) << quint64(999) << riga("720 ordini", "999 scelte");
    QTest::newRow("a thousand") << quint64(5040) << quint64(1000)
                                << riga("5.040 ordini", "1.000 scelte");
    QTest::newRow("the issue's count") << quint64(3628800) << quint64(51185893014090757ULL)
                                       << riga("3.628.800 ordini", "51.185.893.014.090.757 scelte");
    QTest::newRow("past 64 bits") << quint64(2) << Oltre
                                  << riga("2 ordini", "più di 18.446.744.073.709.551.615 scelte");
}

void TestRicercaEsatta::countsText()
{
    QFETCH(quint64, ordini);
    QFETCH(quint64, scelte);
    QFETCH(QString, testo);
    QCOMPARE(QString(testoConteggiEsatti(ordini, scelte)), testo);
}

void TestRicercaEsatta::refused_data()
{
    QTest::addColumn<int>("locazioni");
    QTest::addColumn<QStringList>("lista");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("more entries than records (a hand-edited file)")
        << 10 << QStringList(11, QStringLiteral("Art 1"))
        << "La lista di prelievo ha 11 voci, più delle 10 locazioni del magazzino: la ricerca "
           "non è possibile.";
    QTest::newRow("an article no record bears")
        << 12 << (nomi(11) << QStringLiteral("Bullone"))
        << "L'articolo \"Bullone\" della lista di prelievo non si trova in nessuna locazione: "
           "nessun percorso è possibile.";
    QTest::newRow("an article written in other letter case at every record")
        << 12 << (nomi(11) << QStringLiteral("ART 1"))
        << "L'articolo \"ART 1\" della lista di prelievo non si trova in nessuna locazione: "
           "nessun percorso è possibile.";
}

void TestRicercaEsatta::refused()
{
    QFETCH(int, locazioni);
    QFETCH(QStringList, lista);
    QFETCH(QString, messaggio);
    Magazzino w(locazioni);
    for (int i = 1; i <= std::min(locazioni, 16); ++i)
        w.lotto(i, QStringLiteral("Art %1").arg(i), {i, 2});
    w.prelievi(lista);
    w.marcatori({1, 1}, {20, 20});
    w.m.Passo = 5;
    w.m.PercorsoMigliore[1] = 3;
    Visto v;
    const RisultatoRicerca r = cercaPercorso(w.m, callbacks(&w.lista, v));
    QCOMPARE(r.esito, EsitoRicerca::Rifiutata);
    QCOMPARE(r.messaggio, messaggio);
    QCOMPARE(w.m.Passo, 5);
    QCOMPARE(w.m.PercorsoMigliore[1], 3);
    QCOMPARE(v.label1, QStringLiteral("prima"));
    QCOMPARE(v.label2, QString());
}

void TestRicercaEsatta::unreachable_data()
{
    QTest::addColumn<QString>("chi"); // what stands in the pocket closed in by racks
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("the exit") << "uscita"
                              << "L'uscita non si può raggiungere dal carrello: nessun percorso "
                                 "è possibile.";
    QTest::newRow("the only lot of an article")
        << "lotto"
        << "Nessuna partita dell'articolo \"Art 11\" si può raggiungere dal carrello: nessun "
           "percorso è possibile.";
    QTest::newRow("one of two lots: the other is taken, the walled-off one told once")
        << "uno" << QString();
    QTest::newRow("a lot walled in and an article no record bears: the refusal alone")
        << "manca"
        << "L'articolo \"Bullone\" della lista di prelievo non si trova in nessuna locazione: "
           "nessun percorso è possibile.";
}

void TestRicercaEsatta::unreachable()
{
    QFETCH(QString, chi);
    QFETCH(QString, messaggio);
    Magazzino w(12);
    if (!tascaChiusa(w))
        QSKIP("the floor's distances do not go round racks");
    QStringList lista = nomi(11);
    for (int i = 1; i <= 11; ++i)
        w.lotto(i, lista.at(i - 1), {i, 2});
    w.lotto(12, lista.at(10), {15, 15});
    if (chi != u"uno" && chi != u"manca")
        w.lotto(12, QString(), {15, 15});
    if (chi == u"manca")
        lista << QStringLiteral("Bullone");
    if (chi != u"uscita")
        w.lotto(11, lista.at(10), {10, 10});
    w.prelievi(lista);
    w.marcatori({1, 1}, chi == u"uscita" ? QPoint(10, 10) : QPoint(20, 20));
    Visto v;
    const RisultatoRicerca r = cercaPercorso(w.m, callbacks(&w.lista, v));
    if (messaggio.isEmpty()) {
        QVERIFY(r.percorsoPreso);
        QCOMPARE(lunghezzaPresa(w), 38); // (1, 1) down to row 2, along it, (15, 15), the exit
        QCOMPARE(v.fuoriPortata,
                 QStringList{"Dal carrello (riga 1, colonna 1) nessun passaggio tra gli scaffali "
                             "porta a:\r\n- Art 11, partita 1 (riga 10, colonna 10)\r\nLe "
                             "combinazioni di partite che ne hanno bisogno non sono misurate."});
        // The walled-off lot is no choice: what was measured is one lot of each article.
        QCOMPARE(v.label2, QStringLiteral(" Ricerca esatta: considerati 39.916.800 ordini di "
                                          "visita\r\nper 1 scelta di partite.\r\n"));
        return;
    }
    QVERIFY(v.fuoriPortata.isEmpty()); // the refusal says it all
    QCOMPARE(r.esito, EsitoRicerca::Rifiutata);
    QCOMPARE(r.messaggio, messaggio);
}

void TestRicercaEsatta::lotCountsAreTakenFromTheRecords()
{
    // A hand-edited file: the lot counts say 32767 and 1, the records bear two lots of "A0" and
    // one of "A1". The exhaustive search refused such a list; the exact one takes the lots the
    // records bear, and does not report the others missing.
    Magazzino w(NumLocazioni);
    w.lotto(1, QStringLiteral("A0"), {1, 1}, 1);
    w.lotto(2, QStringLiteral("A0"), {1, 2}, 2);
    w.lotto(3, QStringLiteral("A1"), {1, 3}, 1);
    w.prelievi({QStringLiteral("A0"), QStringLiteral("A1")});
    w.m.PartiteLista[1] = 32767;
    w.m.NumCombinazioni = 32767;
    w.marcatori({2, 2}, {2, 3});
    Visto v;
    const RisultatoRicerca r = cercaPercorso(w.m, callbacks(&w.lista, v));
    QCOMPARE(r.esito, EsitoRicerca::Conclusa);
    QVERIFY(r.percorsoPreso);
    QCOMPARE(v.messaggi, 0);
    QCOMPARE(w.m.PercorsoMigliore[1], 2);
    QCOMPARE(w.m.PercorsoMigliore[2], 3);
    QCOMPARE(lunghezzaPresa(w), 3);
    QVERIFY(v.label2.contains(QStringLiteral("per 2 scelte di partite")));
}

void TestRicercaEsatta::eventsDuringTheSearch_data()
{
    QTest::addColumn<QString>("evento");
    QTest::addColumn<int>("esito");
    QTest::newRow("nothing changes") << "" << int(EsitoRicerca::Conclusa);
    QTest::newRow("the trolley moves: the search starts again from there")
        << "carrello" << int(EsitoRicerca::Conclusa);
    QTest::newRow("a record moves") << "locazione" << int(EsitoRicerca::Conclusa);
    QTest::newRow("a rack is set") << "scaffale" << int(EsitoRicerca::Conclusa);
    QTest::newRow("the program is ending") << "abbandona" << int(EsitoRicerca::Annullata);
    QTest::newRow("the list shrinks to five (32 combinations): the exhaustive search's")
        << "cinque" << int(EsitoRicerca::Rifiutata);
    QTest::newRow("the list grows to sixteen: the search by improvements")
        << "sedici" << int(EsitoRicerca::Conclusa);
}

void TestRicercaEsatta::eventsDuringTheSearch()
{
    QFETCH(QString, evento);
    QFETCH(int, esito);
    // Thirteen articles of two lots; events are dispatched at every look at the clock, and the
    // first dispatch brings the change.
    std::mt19937 g(5);
    Magazzino w(32, 30, 30);
    const QStringList lista = nomi(13);
    for (int i = 1; i <= 26; ++i)
        w.lotto(i, lista.at((i - 1) % 13), cellaLibera(w, g, 30));
    for (int i = 27; i <= 32; ++i)
        w.lotto(i, QStringLiteral("Extra %1").arg(i), cellaLibera(w, g, 30));
    w.prelievi(lista);
    w.marcatori({1, 1}, {30, 30});
    Magazzino atteso = w; // the warehouse as the change leaves it, searched afresh
    const auto cambia = [&evento](Magazzino& x) {
        if (evento == u"carrello")
            x.marcatori({15, 15}, {30, 30});
        else if (evento == u"locazione")
            x.lotto(3, x.m.Locazioni[3]->Articolo.text(), {29, 2});
        else if (evento == u"scaffale")
            x.m.pianta.setScaffale(2, 2, true);
        else if (evento == u"cinque")
            x.lista = x.lista.mid(0, 5);
        else if (evento == u"sedici")
            x.lista << QStringLiteral("Extra 27") << QStringLiteral("Extra 28")
                    << QStringLiteral("Extra 29");
    };
    cambia(atteso);

    Visto v;
    RicercaCallbacks cb = callbacks(&w.lista, v);
    cb.dispatch = [&] {
        if (v.dispatch++ == 0)
            cambia(w);
    };
    cb.abbandona = [&] { return evento == u"abbandona"; };
    const RisultatoRicerca r = cercaPercorsoEsatto(w.m, cb, 0);
    QCOMPARE(int(r.esito), esito);
    QVERIFY(v.dispatch >= 1);
    if (evento == u"cinque")
        QCOMPARE(r.messaggio, messaggioListaCambiata());
    if (r.esito != EsitoRicerca::Conclusa)
        return;
    Visto va;
    QVERIFY(cercaPercorsoEsatto(atteso.m, callbacks(&atteso.lista, va)).percorsoPreso);
    QCOMPARE(lunghezzaPresa(w), lunghezzaPresa(atteso));
    QCOMPARE(v.label1, va.label1);
}

void TestRicercaEsatta::exhaustiveSearchWhoseListGrowsPastItsLimits()
{
    // Two articles, the first of two lots, step by step; during the first step message the list
    // grows to eleven, which the second lot combination finds.
    Magazzino w(12);
    const QStringList lista = nomi(11);
    for (int i = 1; i <= 11; ++i)
        w.lotto(i, lista.at(i - 1), {i, 5});
    w.lotto(12, lista.at(0), {12, 5});
    w.prelievi(lista.mid(0, 2));
    w.marcatori({1, 1}, {20, 20});
    Visto v;
    RicercaCallbacks cb = callbacks(&w.lista, v, true);
    cb.messaggioPasso = [&](const QString&) {
        w.prelievi(lista);
        return true;
    };
    const RisultatoRicerca r = cercaPercorso(w.m, cb);
    QCOMPARE(r.esito, EsitoRicerca::Rifiutata);
    QCOMPARE(r.messaggio, messaggioListaCambiata());
}

QTEST_GUILESS_MAIN(TestRicercaEsatta)
#include "tst_ricerca_esatta.moc"

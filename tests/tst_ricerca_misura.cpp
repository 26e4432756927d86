// The route-measuring kernels on each code path this CPU has, against plain enumeration: the
// shortest route of every order of a set of stops and the first order that reaches it, and the
// whole search of eight to ten stops, whose orders share a prefix before the kernels take over.
#include "core/model/modello.h"
#include "core/search/misura.h"
#include "core/search/ricerca.h"
#include "support/magazzinoprova.h"

#include <QTest>
#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// The distances between n stops, the trolley (n) and the exit (n + 1) on random cells: a small
// area makes ties common, a far cell now and then long legs.
misura::Distanze distanzeACaso(std::mt19937& g, int n)
{
    auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    const int lato = tra(0, 2) == 0 ? 2 : 20;
    std::vector<QPoint> celle;
    for (int i = 0; i < n + 2; ++i)
        celle.push_back(tra(0, 30) == 0 ? QPoint(tra(-32768, 32767), tra(-32768, 32767))
                                        : QPoint(tra(0, lato), tra(0, lato)));
    misura::Distanze D{};
    for (int a = 0; a < n + 2; ++a)
        for (int b = 0; b < n + 2; ++b)
            D[std::size_t(a)][std::size_t(b)] =
                Distanza(celle[std::size_t(a)].x(), celle[std::size_t(a)].y(),
                         celle[std::size_t(b)].x(), celle[std::size_t(b)].y());
    return D;
}

// Every order of the stops in liberi entered from p, in lexicographic order: the shortest
// route and the first order of that length.
misura::Minimo enumera(const misura::Distanze& D, int n, int p, int base, unsigned liberi)
{
    std::vector<int> ordine;
    for (int i = 0; i < n; ++i)
        if (liberi & (1u << i))
            ordine.push_back(i);
    misura::Minimo r{INT_MAX, -1};
    int k = 0;
    do {
        int lunghezza = base + D[std::size_t(p)][std::size_t(ordine[0])];
        for (std::size_t l = 1; l < ordine.size(); ++l)
            lunghezza += D[std::size_t(ordine[l - 1])][std::size_t(ordine[l])];
        lunghezza += D[std::size_t(ordine.back())][std::size_t(n + 1)];
        if (lunghezza < r.lunghezza)
            r = {lunghezza, k};
        ++k;
    } while (std::next_permutation(ordine.begin(), ordine.end()));
    return r;
}

void vie_data()
{
    QTest::addColumn<misura::Via>("via");
    QTest::newRow("portable") << misura::Via::Portabile;
    QTest::newRow("avx2") << misura::Via::Avx2;
}

} // namespace

Q_DECLARE_METATYPE(misura::Via)

class TestRicercaMisura : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { misura::viaAutomatica(); }
    void kernelsAgreeWithEnumeration_data() { vie_data(); }
    void kernelsAgreeWithEnumeration();
    void thresholdHidesWhatIsNotShorter_data() { vie_data(); }
    void thresholdHidesWhatIsNotShorter();
    void longSearchesTakeTheFirstShortest_data() { vie_data(); }
    void longSearchesTakeTheFirstShortest();
    void aMoveDuringAStepMessageCountsForTheRest_data();
    void aMoveDuringAStepMessageCountsForTheRest();
};

void TestRicercaMisura::kernelsAgreeWithEnumeration()
{
    QFETCH(misura::Via, via);
    if (!misura::forzaVia(via))
        QSKIP("this CPU does not run this code path");
    QCOMPARE(misura::viaInUso(), via);
    std::mt19937 g(7);
    misura::Code code;
    for (int prova = 0; prova < 300; ++prova) {
        const int n = 1 + prova % misura::MaxTappe;
        const misura::Distanze D = distanzeACaso(g, n);
        code.costruisci(D, n);
        // Every size of set the kernels take, entered from the trolley or from a stop outside.
        for (int k = 1; k <= std::min(n, misura::MaxNodo); ++k) {
            std::vector<int> posizioni(static_cast<std::size_t>(n));
            std::iota(posizioni.begin(), posizioni.end(), 0);
            std::shuffle(posizioni.begin(), posizioni.end(), g);
            unsigned liberi = 0;
            for (int i = 0; i < k; ++i)
                liberi |= 1u << posizioni[std::size_t(i)];
            const int p = k < n ? posizioni[std::size_t(k)] : n;
            const int base = std::uniform_int_distribution<int>(0, 500)(g);
            const misura::Minimo atteso = enumera(D, n, p, base, liberi);
            const misura::Minimo visto = misura::misura(code, D, p, base, liberi, INT_MAX);
            if (visto.lunghezza != atteso.lunghezza || visto.indice != atteso.indice)
                qWarning("n %d, %d stops from %d: test %d", n, k, p, prova);
            QCOMPARE(visto.lunghezza, atteso.lunghezza);
            QCOMPARE(visto.indice, atteso.indice);
        }
    }
}

void TestRicercaMisura::thresholdHidesWhatIsNotShorter()
{
    QFETCH(misura::Via, via);
    if (!misura::forzaVia(via))
        QSKIP("this CPU does not run this code path");
    std::mt19937 g(11);
    misura::Code code;
    const int n = 7;
    const misura::Distanze D = distanzeACaso(g, n);
    code.costruisci(D, n);
    const unsigned tutti = (1u << n) - 1;
    const misura::Minimo atteso = enumera(D, n, n, 0, tutti);
    // Equal to the shortest is not shorter: the first strictly shorter route alone is news.
    QCOMPARE(misura::misura(code, D, n, 0, tutti, atteso.lunghezza).indice, -1);
    QCOMPARE(misura::misura(code, D, n, 0, tutti, atteso.lunghezza + 1).indice, atteso.indice);
}

void TestRicercaMisura::longSearchesTakeTheFirstShortest()
{
    QFETCH(misura::Via, via);
    if (!misura::forzaVia(via))
        QSKIP("this CPU does not run this code path");
    static const char* nomi[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    std::mt19937 g(3);
    auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    for (int n : {8, 9, 10}) {
        for (int prova = 0; prova < (n == 10 ? 1 : 3); ++prova) {
            Modello m;
            m.creaLocazioni();
            QList<Lotto> lotti;
            QStringList lista;
            const int lato = prova == 1 ? 3 : 20; // a small area: many ties
            for (int i = 0; i < n; ++i) {
                lotti.append({nomi[i], 1, tra(1, lato), tra(1, lato)});
                lista << QString::fromUtf8(nomi[i]);
            }
            std::shuffle(lista.begin(), lista.end(), g);
            scriviLotti(m, lotti);
            contaPartite(m, lista);
            posizionaMarcatori(m, {tra(1, lato), tra(1, lato)}, {tra(1, lato), tra(1, lato)});

            RicercaCallbacks cb;
            cb.prelievi = [lista] { return lista; };
            QString label1;
            cb.miglioramento = [&label1](const QString& t) { label1 = t; };
            const RisultatoRicerca r = cercaPercorso(m, cb);
            QVERIFY(r.percorsoPreso);
            QCOMPARE(m.ContaCombinazioni, Fattoriale(qint16(n)));

            // The stops of pick item j are location LuogoScelto[j]: enumerate their orders.
            misura::Distanze D{};
            auto cella = [&](int punto) {
                if (punto == n)
                    return QPoint(m.ColCarrello, m.RigaCarrello);
                if (punto == n + 1)
                    return QPoint(m.ColUscita, m.RigaUscita);
                const TLocazione& l = *m.Locazioni[m.LuogoScelto[punto + 1]];
                return QPoint(l.Col, l.Riga);
            };
            for (int a = 0; a < n + 2; ++a)
                for (int b = 0; b < n + 2; ++b)
                    D[std::size_t(a)][std::size_t(b)] =
                        Distanza(cella(a).x(), cella(a).y(), cella(b).x(), cella(b).y());
            const misura::Minimo atteso = enumera(D, n, n, 0, (1u << n) - 1);
            std::vector<int> ordine(static_cast<std::size_t>(n));
            std::iota(ordine.begin(), ordine.end(), 0);
            for (int k = 0; k < atteso.indice; ++k)
                std::next_permutation(ordine.begin(), ordine.end());
            QList<qint16> migliore, attesi;
            for (int l = 0; l < n; ++l) {
                migliore << m.PercorsoMigliore[l + 1];
                attesi << m.LuogoScelto[ordine[std::size_t(l)] + 1];
            }
            QCOMPARE(migliore, attesi);
            QCOMPARE(label1, QString(testoPercorso(m, migliore.constData(), n, atteso.lunghezza)));
        }
    }
}

void TestRicercaMisura::aMoveDuringAStepMessageCountsForTheRest_data()
{
    QTest::addColumn<misura::Via>("via");
    QTest::addColumn<bool>("uscita"); // the exit moves, not the trolley
    QTest::newRow("portable, trolley") << misura::Via::Portabile << false;
    QTest::newRow("portable, exit") << misura::Via::Portabile << true;
    QTest::newRow("avx2, trolley") << misura::Via::Avx2 << false;
    QTest::newRow("avx2, exit") << misura::Via::Avx2 << true;
}

void TestRicercaMisura::aMoveDuringAStepMessageCountsForTheRest()
{
    QFETCH(misura::Via, via);
    QFETCH(bool, uscita);
    if (!misura::forzaVia(via))
        QSKIP("this CPU does not run this code path");
    // Nine stops: the orders share a prefix of two stops before the kernels measure the last
    // seven. "Passo-Passo" is ticked for the first three routes; during the third message the
    // user moves a marker and clears it, and the other 362,877 routes go fast from there.
    const int n = 9;
    static const char* nomi[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    std::mt19937 g(5);
    auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    Modello m;
    m.creaLocazioni();
    QList<Lotto> lotti;
    QStringList lista;
    // The first stop lies next to the trolley's first cell, far from its second: a walk that
    // kept the old first leg would begin there.
    for (int i = 0; i < n; ++i) {
        lotti.append({nomi[i], 1, i == 0 ? 1 : tra(1, 20), i == 0 ? 2 : tra(1, 20)});
        lista << QString::fromUtf8(nomi[i]);
    }
    scriviLotti(m, lotti);
    contaPartite(m, lista);
    posizionaMarcatori(m, {1, 1}, {20, 20});
    const QPoint nuova = uscita ? QPoint(3, 3) : QPoint(20, 1);

    bool passo = true;
    int messaggi = 0;
    RicercaCallbacks cb;
    cb.prelievi = [lista] { return lista; };
    cb.passoPasso = [&passo] { return passo; };
    cb.messaggioPasso = [&](const QString&) {
        if (++messaggi == 3) {
            (uscita ? m.ColUscita : m.ColCarrello) = qint16(nuova.x());
            (uscita ? m.RigaUscita : m.RigaCarrello) = qint16(nuova.y());
            passo = false;
        }
        return true;
    };
    QString label1;
    cb.miglioramento = [&label1](const QString& t) { label1 = t; };
    QVERIFY(cercaPercorso(m, cb).percorsoPreso);
    QCOMPARE(messaggi, 3);
    QCOMPARE(m.ContaCombinazioni, Fattoriale(n));

    // The first three routes from the cells as they were, the others from the new one.
    auto cella = [&](int punto, bool dopo) {
        if (punto == n)
            return dopo && !uscita ? nuova : QPoint(1, 1);
        if (punto == n + 1)
            return dopo && uscita ? nuova : QPoint(20, 20);
        return QPoint(lotti[punto].col, lotti[punto].riga);
    };
    auto d = [&](int a, int b, bool dopo) {
        return Distanza(cella(a, dopo).x(), cella(a, dopo).y(), cella(b, dopo).x(),
                        cella(b, dopo).y());
    };
    std::vector<int> ordine(static_cast<std::size_t>(n));
    std::iota(ordine.begin(), ordine.end(), 0);
    std::vector<int> atteso;
    int migliore = 30000;
    for (int k = 0;; ++k) {
        const bool dopo = k >= 3;
        int lunghezza = d(n, ordine[0], dopo) + d(ordine.back(), n + 1, dopo);
        for (std::size_t l = 1; l < ordine.size(); ++l)
            lunghezza += d(ordine[l - 1], ordine[l], dopo);
        if (lunghezza < migliore && lunghezza > 0) {
            migliore = lunghezza;
            atteso = ordine;
        }
        if (!std::next_permutation(ordine.begin(), ordine.end()))
            break;
    }
    QList<qint16> visto, attesi;
    for (int l = 0; l < n; ++l) {
        visto << m.PercorsoMigliore[l + 1];
        attesi << qint16(atteso[std::size_t(l)] + 1);
    }
    QCOMPARE(visto, attesi);
    QVERIFY2(label1.endsWith(QStringLiteral("=%1 case").arg(migliore)) || label1.size() == 255,
             qPrintable(label1));
}

QTEST_GUILESS_MAIN(TestRicercaMisura)
#include "tst_ricerca_misura.moc"

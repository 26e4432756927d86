// The route search engine on small warehouses written as tables: its helpers, its texts, its
// choice of the best route, its counters and its messages.
#include "core/model/modello.h"
#include "core/search/ricerca.h"
#include "support/magazzinoprova.h"

#include <QTest>

Q_DECLARE_METATYPE(Pianta)

namespace {

// A warehouse for one search: records 1.. in the order given, a pick list whose lot counts are
// counted as the pick-list dialog counts them (letter case ignored), trolley and exit.
struct Magazzino
{
    Modello m;
    QStringList lista;

    Magazzino(const QList<Lotto>& lotti, const QStringList& prelievi, QPoint carrello,
              QPoint uscita)
        : lista(prelievi)
    {
        m.creaLocazioni();
        scriviLotti(m, lotti);
        contaPartite(m, lista);
        posizionaMarcatori(m, carrello, uscita);
    }
};

// Records what the search shows and answers its messages from a script.
struct Utente
{
    QString label1 = QStringLiteral("prima");
    QStringList errori, passi, chiusi;
    QList<bool> risposte; // answers to the messages in turn; OK once they run out
    bool passoPasso = false;
    bool esceAlAnnulla = false; // Cancel ends the program (nothing to save, or not saved)
    bool finito = false;        // the program is ending
    std::function<void()> duranteMessaggio;

    bool rispondi()
    {
        if (duranteMessaggio)
            duranteMessaggio();
        const bool ok = risposte.isEmpty() ? true : risposte.takeFirst();
        finito = finito || (!ok && esceAlAnnulla);
        return ok;
    }

    RicercaCallbacks callbacks(const QStringList& lista)
    {
        RicercaCallbacks cb;
        cb.dispatch = [] {};
        cb.abbandona = [this] { return finito; };
        cb.lottoMancante = [this](const QString& t) {
            errori << t;
            return rispondi();
        };
        cb.messaggioPasso = [this](const QString& t) {
            passi << t;
            return rispondi();
        };
        cb.passoPasso = [this] { return passoPasso; };
        cb.prelievi = [lista] { return lista; };
        cb.miglioramento = [this](const QString& t) { label1 = t; };
        cb.fuoriPortata = [this](const QString& t) { chiusi << t; };
        return cb;
    }

    RisultatoRicerca cerca(Magazzino& w) { return cercaPercorso(w.m, callbacks(w.lista)); }
};

QList<qint16> percorsoMigliore(const Modello& m, int n)
{
    QList<qint16> p;
    for (int i = 1; i <= n; ++i)
        p << m.PercorsoMigliore[i];
    return p;
}

} // namespace

class TestRicerca : public QObject
{
    Q_OBJECT

private slots:
    void fattoriale_data();
    void fattoriale();
    void distanza_data();
    void distanza();
    void indiceLuogo_data();
    void indiceLuogo();
    void combinaUnicoInLexOrder();
    void lotDecodingTwoByThree();

    void oneItemOneLot();
    void twoByThreeLotsMeasuresTwelveRoutesInOrder();
    void bestRoute_data();
    void bestRoute();
    void allOnOneCellTakesNoRoute();
    void countersAddUpOverSearches();
    void routeTextCutAt255();
    void caseVariantIsReportedMissing();
    void missingLotMeasuresNoRouteOfItsCombination_data();
    void missingLotMeasuresNoRouteOfItsCombination();
    void refused_data();
    void refused();
    void lotCountAboveLocationsIsSearched();
    void stepByStepMessages();
    void cancelStopsAtOnce_data();
    void cancelStopsAtOnce();
    void changesDuringAMessageCountFromTheNextRoute();
    void loadBeforeALotMessageCountsFromTheNextCombination();

    void racksChangeTheBestRoute_data();
    void racksChangeTheBestRoute();
    void searchesOneAfterAnotherFollowTheFloor();
    void walledOffLotsAreReportedAndSkipped_data();
    void walledOffLotsAreReportedAndSkipped();
    void rackDrawnDuringAStepMessage();
};

namespace {

// Racks along row riga from column da to column a.
Pianta filaDiScaffali(int riga, int da, int a, Pianta p = {})
{
    for (int c = da; c <= a; ++c)
        p.setScaffale(c, riga, true);
    return p;
}

} // namespace

void TestRicerca::fattoriale_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("atteso");
    QTest::newRow("negative gives -1") << -1 << -1;
    QTest::newRow("0! is 1, not 0") << 0 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("3") << 3 << 6;
    QTest::newRow("10, the most the search asks") << 10 << 3628800;
    QTest::newRow("12 fits 32 bits") << 12 << 479001600;
}

void TestRicerca::fattoriale()
{
    QFETCH(int, n);
    QFETCH(int, atteso);
    QCOMPARE(Fattoriale(qint16(n)), atteso);
}

void TestRicerca::distanza_data()
{
    QTest::addColumn<QList<int>>("celle");
    QTest::addColumn<int>("atteso");
    QTest::newRow("same cell") << QList<int>{4, 4, 4, 4} << 0;
    QTest::newRow("rectilinear, not diagonal") << QList<int>{2, 2, 5, 3} << 4;
    QTest::newRow("backwards is as far") << QList<int>{5, 3, 2, 2} << 4;
    QTest::newRow("header column 0 counts") << QList<int>{0, 7, 3, 7} << 3;
    QTest::newRow("far cells do not overflow 16 bits")
        << QList<int>{-32768, -32768, 32767, 32767} << 131070;
}

void TestRicerca::distanza()
{
    QFETCH(QList<int>, celle);
    QFETCH(int, atteso);
    QCOMPARE(Distanza(celle[0], celle[1], celle[2], celle[3]), atteso);
}

void TestRicerca::indiceLuogo_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("atteso");
    QTest::newRow("first lot") << "Filo" << 1 << 2;
    QTest::newRow("second lot skips other articles") << "Filo" << 2 << 5;
    QTest::newRow("fewer lots than asked") << "Filo" << 3 << -1;
    QTest::newRow("other letter case is another name") << "filo" << 1 << 4;
    QTest::newRow("prefix is not a match") << "Fil" << 1 << -1;
    QTest::newRow("trailing blank is not a match") << "Filo " << 1 << -1;
    QTest::newRow("rank 0 finds nothing") << "Filo" << 0 << -1;
}

void TestRicerca::indiceLuogo()
{
    QFETCH(QString, nome);
    QFETCH(int, q);
    QFETCH(int, atteso);
    Magazzino w({{"Vite", 1, 1, 1},
                 {"Filo", 1, 1, 2},
                 {"Dado", 1, 1, 3},
                 {"filo", 1, 1, 4},
                 {"Filo", 2, 1, 5}},
                {}, {}, {});
    QCOMPARE(IndiceLuogo(w.m, nome, q), atteso);
}

void TestRicerca::combinaUnicoInLexOrder()
{
    Modello m;
    m.creaLocazioni();
    m.NumPrelievi = 3;
    m.LuogoScelto[1] = 7;
    m.LuogoScelto[2] = 3;
    m.LuogoScelto[3] = 9;
    m.Percorso[4] = 5; // beyond n: left alone
    const QList<QList<qint16>> attesi{{7, 3, 9}, {7, 9, 3}, {3, 7, 9},
                                      {3, 9, 7}, {9, 7, 3}, {9, 3, 7}};
    for (int K = 1; K <= 6; ++K) {
        CombinaUnico(m, K);
        QCOMPARE((QList<qint16>{m.Percorso[1], m.Percorso[2], m.Percorso[3]}), attesi[K - 1]);
    }
    QCOMPARE(m.Percorso[4], 5);
    QCOMPARE(m.LuogoScelto[1], 7); // the working copy is the decoder's, not LuogoScelto
}

void TestRicerca::lotDecodingTwoByThree()
{
    QList<QPair<int, int>> visti;
    for (int i = 1; i <= 6; ++i)
        visti << qMakePair(rangoPartita(i, 6, 2, 2), rangoPartita(i, 6, 6, 3));
    QCOMPARE(visti, (QList<QPair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
}

void TestRicerca::oneItemOneLot()
{
    Magazzino w({{"Filo 1", 1, 3, 5}}, {"Filo 1"}, {1, 1}, {10, 10});
    w.m.Passo = 7;
    Utente u;
    const RisultatoRicerca r = u.cerca(w);
    QCOMPARE(r.esito, EsitoRicerca::Conclusa);
    QVERIFY(r.percorsoPreso);
    // (1,1) -> column 5 row 3 -> (10,10): 4 + 2 + 5 + 7
    QCOMPARE(u.label1, QStringLiteral("Filo 1,pta 1 /riga=3 ,col=5\r\n=18 case"));
    QCOMPARE(QString(testoConteggi(w.m)),
             QStringLiteral(" Considerate 1 Combinazioni,\r\nderivanti da 1 Permutazioni.\r\n"));
    QCOMPARE(w.m.ColMeta, 5);
    QCOMPARE(w.m.RigaMeta, 3);
    QCOMPARE(w.m.Passo, 1);
    QCOMPARE(w.m.NumPrelievi, 1);
    QCOMPARE(w.m.CopiaCombinazioni, 1);
    QVERIFY(u.errori.isEmpty() && u.passi.isEmpty());
}

void TestRicerca::twoByThreeLotsMeasuresTwelveRoutesInOrder()
{
    Magazzino w({{"A", 1, 1, 1}, {"B", 1, 2, 1}, {"A", 2, 3, 1}, {"B", 2, 4, 1}, {"B", 3, 5, 1}},
                {"A", "B"}, {1, 1}, {1, 9});
    Utente u;
    u.passoPasso = true;
    u.cerca(w);
    QCOMPARE(w.m.ContaCombinazioni, 12);
    QCOMPARE(w.m.ContaPermutazioni, 6);
    // Each step message starts with the first stop's line: the lots in (1,1), (1,2) ... (2,3)
    // order, and within each combination first the pick-list order, then the reverse.
    QStringList prime;
    for (const QString& p : u.passi)
        prime << p.section(QStringLiteral("\r\n"), 0, 1).replace(QStringLiteral("\r\n"), "|");
    QCOMPARE(prime, (QStringList{
                        "A,pta 1 /riga=1 ,col=1|B,pta 1 /riga=2 ,col=1",
                        "B,pta 1 /riga=2 ,col=1|A,pta 1 /riga=1 ,col=1",
                        "A,pta 1 /riga=1 ,col=1|B,pta 2 /riga=4 ,col=1",
                        "B,pta 2 /riga=4 ,col=1|A,pta 1 /riga=1 ,col=1",
                        "A,pta 1 /riga=1 ,col=1|B,pta 3 /riga=5 ,col=1",
                        "B,pta 3 /riga=5 ,col=1|A,pta 1 /riga=1 ,col=1",
                        "A,pta 2 /riga=3 ,col=1|B,pta 1 /riga=2 ,col=1",
                        "B,pta 1 /riga=2 ,col=1|A,pta 2 /riga=3 ,col=1",
                        "A,pta 2 /riga=3 ,col=1|B,pta 2 /riga=4 ,col=1",
                        "B,pta 2 /riga=4 ,col=1|A,pta 2 /riga=3 ,col=1",
                        "A,pta 2 /riga=3 ,col=1|B,pta 3 /riga=5 ,col=1",
                        "B,pta 3 /riga=5 ,col=1|A,pta 2 /riga=3 ,col=1",
                    }));
}

void TestRicerca::bestRoute_data()
{
    QTest::addColumn<QList<Lotto>>("lotti");
    QTest::addColumn<QStringList>("lista");
    QTest::addColumn<QPoint>("carrello");
    QTest::addColumn<QPoint>("uscita");
    QTest::addColumn<QList<qint16>>("migliore");
    QTest::addColumn<QString>("finale"); // the end of Label1

    // Along row 1: trolley at column 1, A at 2, B at 9, C at 5, exit at 10.
    QTest::newRow("unique shortest order at rank 2 (first, third, second)")
        << QList<Lotto>{{"A", 1, 1, 2}, {"B", 1, 1, 9}, {"C", 1, 1, 5}}
        << QStringList{"A", "B", "C"} << QPoint(1, 1) << QPoint(10, 1) << QList<qint16>{1, 3, 2}
        << "=9 case";
    // Both orders of two stops on one column are equally long: the first measured stays.
    QTest::newRow("tie between orders keeps the first measured")
        << QList<Lotto>{{"A", 1, 5, 3}, {"B", 1, 5, 7}} << QStringList{"A", "B"} << QPoint(5, 1)
        << QPoint(5, 1) << QList<qint16>{1, 2} << "=16 case";
    QTest::newRow("tie between lots keeps the first combination")
        << QList<Lotto>{{"A", 1, 2, 4}, {"A", 2, 4, 2}} << QStringList{"A"} << QPoint(1, 1)
        << QPoint(5, 5) << QList<qint16>{1} << "=8 case";
    QTest::newRow("the nearer second lot wins")
        << QList<Lotto>{{"A", 1, 20, 20}, {"A", 2, 2, 2}} << QStringList{"A"} << QPoint(1, 1)
        << QPoint(3, 3) << QList<qint16>{2} << "=4 case";
    // Eight stops in a row, scrambled in the pick list: only one order is straight.
    QTest::newRow("eight items: the one straight walk")
        << QList<Lotto>{{"H", 1, 1, 9}, {"C", 1, 1, 4}, {"F", 1, 1, 7}, {"A", 1, 1, 2},
                        {"E", 1, 1, 6}, {"B", 1, 1, 3}, {"G", 1, 1, 8}, {"D", 1, 1, 5}}
        << QStringList{"H", "C", "F", "A", "E", "B", "G", "D"} << QPoint(1, 1) << QPoint(10, 1)
        << QList<qint16>{4, 6, 2, 8, 5, 3, 7, 1} << "=9 case";
    QTest::newRow("ten items: the one straight walk")
        << QList<Lotto>{{"J", 1, 2, 10}, {"C", 1, 2, 3}, {"F", 1, 2, 6}, {"A", 1, 2, 1},
                        {"E", 1, 2, 5},  {"B", 1, 2, 2}, {"G", 1, 2, 7}, {"D", 1, 2, 4},
                        {"I", 1, 2, 9},  {"H", 1, 2, 8}}
        << QStringList{"J", "C", "F", "A", "E", "B", "G", "D", "I", "H"} << QPoint(1, 1)
        << QPoint(10, 3) << QList<qint16>{4, 6, 2, 8, 5, 3, 7, 10, 9, 1} << "";
}

void TestRicerca::bestRoute()
{
    QFETCH(QList<Lotto>, lotti);
    QFETCH(QStringList, lista);
    QFETCH(QPoint, carrello);
    QFETCH(QPoint, uscita);
    QFETCH(QList<qint16>, migliore);
    QFETCH(QString, finale);
    Magazzino w(lotti, lista, carrello, uscita);
    Utente u;
    QVERIFY(u.cerca(w).percorsoPreso);
    QCOMPARE(percorsoMigliore(w.m, lista.size()), migliore);
    QVERIFY2(u.label1.endsWith(finale), qPrintable(u.label1));
    const TLocazione& primo = *w.m.Locazioni[migliore.first()];
    QCOMPARE(QPoint(w.m.ColMeta, w.m.RigaMeta), QPoint(primo.Col, primo.Riga));
    qint32 rotte = Fattoriale(qint16(lista.size()));
    QCOMPARE(w.m.ContaCombinazioni, rotte * w.m.NumCombinazioni);
}

void TestRicerca::allOnOneCellTakesNoRoute()
{
    Magazzino w({{"A", 1, 4, 4}, {"B", 1, 4, 4}}, {"A", "B"}, {4, 4}, {4, 4});
    for (int i = 1; i <= NumLocazioni; ++i)
        w.m.PercorsoMigliore[i] = qint16(10 - i);
    Utente u;
    const RisultatoRicerca r = u.cerca(w);
    QCOMPARE(r.esito, EsitoRicerca::Conclusa);
    QVERIFY(!r.percorsoPreso);
    QCOMPARE(u.label1, QStringLiteral("prima"));
    QCOMPARE(w.m.PercorsoMigliore[1], 9);
    QCOMPARE(w.m.ContaCombinazioni, 2);
}

void TestRicerca::countersAddUpOverSearches()
{
    Magazzino w({{"A", 1, 1, 2}, {"A", 2, 1, 3}, {"B", 1, 1, 4}}, {"A", "B"}, {1, 1}, {9, 9});
    Utente u;
    u.cerca(w);
    const QString primo = u.label1;
    u.cerca(w);
    QCOMPARE(QString(testoConteggi(w.m)),
             QStringLiteral(" Considerate 8 Combinazioni,\r\nderivanti da 4 Permutazioni.\r\n"));
    QCOMPARE(u.label1, primo);
    QCOMPARE(percorsoMigliore(w.m, 2), (QList<qint16>{1, 3}));

    // A second search from the exit, where the playback leaves the trolley.
    w.m.ColCarrello = w.m.ColUscita;
    w.m.RigaCarrello = w.m.RigaUscita;
    u.label1.clear();
    u.cerca(w);
    // From (1,1) both lots of A tie at 16 and the first stays; from (9,9) the second lot wins.
    QCOMPARE(percorsoMigliore(w.m, 2), (QList<qint16>{2, 3}));
    QVERIFY2(u.label1.endsWith(QStringLiteral("=28 case")), qPrintable(u.label1));
}

void TestRicerca::routeTextCutAt255()
{
    QList<Lotto> lotti;
    QStringList lista;
    static const char* nomi[] = {"Articolo 01", "Articolo 02", "Articolo 03", "Articolo 04",
                                 "Articolo 05", "Articolo 06", "Articolo 07", "Articolo 08",
                                 "Articolo 09", "Articolo 10"};
    for (int i = 0; i < 10; ++i) {
        lotti.append({nomi[i], i + 1, 2, i + 1});
        lista << QString::fromUtf8(nomi[i]);
    }
    Magazzino w(lotti, lista, {1, 1}, {10, 1});
    Utente u;
    QVERIFY(u.cerca(w).percorsoPreso);
    QCOMPARE(u.label1.size(), 255);
    QVERIFY(u.label1.startsWith(QStringLiteral("Articolo 01,pta 1 /riga=2 ,col=1\r\n")));
    QVERIFY(!u.label1.contains(QStringLiteral("case")));
}

void TestRicerca::caseVariantIsReportedMissing()
{
    // The pick-list dialog counts "filo" as a second lot of "Filo"; no record bears "Filo" twice.
    Magazzino w({{"Filo", 1, 1, 2}, {"filo", 2, 1, 3}, {"Dado", 1, 1, 4}, {"Dado", 2, 1, 5}},
                {"Dado", "Filo"}, {1, 1}, {9, 1});
    QCOMPARE(w.m.NumCombinazioni, 4);
    Utente u;
    const RisultatoRicerca r = u.cerca(w);
    QCOMPARE(u.errori, (QStringList{"Errore: Articolo :1) Filo Numero partita2",
                                    "Errore: Articolo :1) Filo Numero partita2"}));
    QCOMPARE(w.m.ContaPermutazioni, 4);
    QCOMPARE(w.m.ContaCombinazioni, 4); // two combinations of two orders each
    QVERIFY(r.percorsoPreso);
    QCOMPARE(percorsoMigliore(w.m, 2), (QList<qint16>{1, 3}));
}

void TestRicerca::missingLotMeasuresNoRouteOfItsCombination_data()
{
    QTest::addColumn<qint16>("stantio"); // what LuogoScelto[2] holds from before
    QTest::newRow("never set (0): no crash") << qint16(0);
    QTest::newRow("another article's location: not walked") << qint16(3);
}

void TestRicerca::missingLotMeasuresNoRouteOfItsCombination()
{
    QFETCH(qint16, stantio);
    // "Vite" is in the pick list but no record bears that name exactly.
    Magazzino w({{"Dado", 1, 1, 2}, {"vite", 1, 1, 3}, {"Chiodo", 1, 1, 4}}, {"Dado", "Vite"},
                {1, 1}, {9, 1});
    w.m.LuogoScelto[2] = stantio;
    w.m.PercorsoMigliore[1] = 8;
    Utente u;
    const RisultatoRicerca r = u.cerca(w);
    QCOMPARE(r.esito, EsitoRicerca::Conclusa);
    QVERIFY(!r.percorsoPreso);
    QCOMPARE(u.errori, QStringList{"Errore: Articolo :1) Vite Numero partita1"});
    QCOMPARE(w.m.ContaPermutazioni, 1);
    QCOMPARE(w.m.ContaCombinazioni, 0);
    QCOMPARE(w.m.LuogoScelto[2], stantio);
    QCOMPARE(w.m.PercorsoMigliore[1], 8);
    QCOMPARE(u.label1, QStringLiteral("prima"));
}

void TestRicerca::refused_data()
{
    QTest::addColumn<QList<int>>("partite");
    QTest::addColumn<int>("combinazioni");
    QTest::addColumn<QString>("parola"); // in the message
    QTest::newRow("empty pick list") << QList<int>{} << 1 << "vuota";
    QTest::newRow("a lot count of 0 would divide by zero") << QList<int>{1, 0} << 0 << "partite";
    QTest::newRow("a negative lot count would never end") << QList<int>{-1, -1} << 1 << "partite";
    QTest::newRow("combinations not the product") << QList<int>{2, 1} << 3 << "combinazioni";
    QTest::newRow("ten huge lot counts do not overflow the product")
        << QList<int>{32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767} << 32767
        << "\"A2\" della lista di prelievo non si trova in nessuna locazione";
}

void TestRicerca::refused()
{
    QFETCH(QList<int>, partite);
    QFETCH(int, combinazioni);
    QFETCH(QString, parola);
    QStringList lista;
    for (int j = 0; j < partite.size(); ++j)
        lista << QStringLiteral("A%1").arg(j);
    Magazzino w({{"A0", 1, 1, 1}, {"A0", 2, 1, 2}, {"A1", 1, 1, 3}}, lista, {1, 1}, {2, 2});
    for (int j = 0; j < partite.size(); ++j)
        w.m.PartiteLista[j + 1] = qint16(partite[j]);
    w.m.NumCombinazioni = qint16(combinazioni);
    w.m.Passo = 5;
    Utente u;
    const RisultatoRicerca r = u.cerca(w);
    QCOMPARE(r.esito, EsitoRicerca::Rifiutata);
    QVERIFY2(r.messaggio.contains(parola), qPrintable(r.messaggio));
    QCOMPARE(w.m.Passo, 5);
    QCOMPARE(w.m.ContaPermutazioni, 0);
    QCOMPARE(w.m.ContaCombinazioni, 0);
}

void TestRicerca::lotCountAboveLocationsIsSearched()
{
    // A0 has two locations, A1 one, but the counts say 2 and 3 (a hand-edited file, or a
    // record renamed after the pick list was made): six combinations, four need a lot of A1
    // that no location bears.
    Magazzino w({{"A0", 1, 1, 1}, {"A0", 2, 1, 2}, {"A1", 1, 1, 3}}, {"A0", "A1"}, {1, 1}, {1, 9});
    w.m.PartiteLista[2] = 3;
    w.m.NumCombinazioni = 6;
    Utente u;
    const RisultatoRicerca r = u.cerca(w);
    QCOMPARE(r.esito, EsitoRicerca::Conclusa);
    QCOMPARE(u.errori, (QStringList{"Errore: Articolo :1) A1 Numero partita2",
                                    "Errore: Articolo :1) A1 Numero partita3",
                                    "Errore: Articolo :1) A1 Numero partita2",
                                    "Errore: Articolo :1) A1 Numero partita3"}));
    QCOMPARE(w.m.ContaPermutazioni, 6);
    QCOMPARE(w.m.ContaCombinazioni, 4); // (1,1) and (2,1), two orders each
    QVERIFY(r.percorsoPreso);
    QCOMPARE(percorsoMigliore(w.m, 2), (QList<qint16>{1, 3}));
}

void TestRicerca::stepByStepMessages()
{
    Magazzino w({{"A", 1, 1, 3}, {"B", 1, 1, 2}}, {"A", "B"}, {1, 1}, {4, 1});
    Utente u;
    u.passoPasso = true;
    u.cerca(w);
    QCOMPARE(u.passi,
             (QStringList{
                 "A,pta 1 /riga=1 ,col=3\r\nB,pta 1 /riga=1 ,col=2\r\n=5 case Minimo=30000",
                 "B,pta 1 /riga=1 ,col=2\r\nA,pta 1 /riga=1 ,col=3\r\n=3 case Minimo=5",
             }));
    QCOMPARE(w.m.PercorsoMigliore[1], 2);
}

void TestRicerca::cancelStopsAtOnce_data()
{
    QTest::addColumn<bool>("passoPasso");
    QTest::addColumn<bool>("esce"); // the program ends with the Cancel
    QTest::newRow("cancel on the lot error, the program ends") << false << true;
    QTest::newRow("cancel on a step message, the program ends") << true << true;
    QTest::newRow("cancel on the lot error, the program goes on") << false << false;
    QTest::newRow("cancel on a step message, the program goes on") << true << false;
}

void TestRicerca::cancelStopsAtOnce()
{
    QFETCH(bool, passoPasso);
    QFETCH(bool, esce);
    // "C" has two lots by the dialog's count, written "c": the exact lookup finds none of them,
    // an error per combination; with the first written "C" the first route is measured.
    Magazzino w({{"A", 1, 1, 3}, {"A", 2, 1, 4}, {"B", 1, 1, 2}, {"c", 1, 1, 5}, {"c", 2, 1, 6}},
                {"A", "B", "C"}, {1, 1}, {4, 1});
    QCOMPARE(w.m.NumCombinazioni, 4);
    if (passoPasso)
        w.m.Locazioni[4]->Articolo = "C";
    Utente u;
    u.passoPasso = passoPasso;
    u.esceAlAnnulla = esce;
    u.risposte = {false};
    w.m.ColMeta = w.m.RigaMeta = 9;
    const RisultatoRicerca r = u.cerca(w);
    QCOMPARE(u.errori.size() + u.passi.size(), 1);
    QCOMPARE(w.m.ContaPermutazioni, 1);
    QCOMPARE(w.m.ContaCombinazioni, passoPasso ? 1 : 0);
    // Ending, nothing more is done; going on, the search ends as if the message's route (or
    // combination) had been its last one: the first route, the best so far, is taken.
    const bool preso = passoPasso && !esce;
    QCOMPARE(r.esito, esce ? EsitoRicerca::Annullata : EsitoRicerca::Interrotta);
    QCOMPARE(r.percorsoPreso, preso);
    QCOMPARE(u.label1, preso ? QStringLiteral("A,pta 1 /riga=1 ,col=3\r\nB,pta 1 /riga=1 ,col=2\r\n"
                                              "C,pta 1 /riga=1 ,col=5\r\n=7 case")
                             : QStringLiteral("prima"));
    if (preso) {
        QCOMPARE(percorsoMigliore(w.m, 3), (QList<qint16>{1, 3, 4}));
        QCOMPARE(QPoint(w.m.ColMeta, w.m.RigaMeta), QPoint(3, 1));
    } else {
        QCOMPARE(QPoint(w.m.ColMeta, w.m.RigaMeta), QPoint(9, 9));
    }
}

void TestRicerca::changesDuringAMessageCountFromTheNextRoute()
{
    Magazzino w({{"A", 1, 1, 3}, {"B", 1, 1, 5}}, {"A", "B"}, {1, 1}, {9, 1});
    Utente u;
    u.passoPasso = true;
    // During the first step message the user moves the trolley and clears "Passo-Passo".
    u.duranteMessaggio = [&] {
        w.m.ColCarrello = 7;
        u.passoPasso = false;
    };
    u.cerca(w);
    QCOMPARE(u.passi.size(), 1);
    QVERIFY(u.passi[0].endsWith(QStringLiteral("=8 case Minimo=30000")));
    // The first route (A, B from column 1) measured 8; the second (B, A from column 7) 10, so
    // the first stays.
    QCOMPARE(percorsoMigliore(w.m, 2), (QList<qint16>{1, 2}));
    QVERIFY(u.label1.endsWith(QStringLiteral("=8 case")));
    QCOMPARE(w.m.ContaCombinazioni, 2);
}

void TestRicerca::loadBeforeALotMessageCountsFromTheNextCombination()
{
    // "Vite" has no record, so its message comes in every combination; the events dispatched
    // just before the first one load a file whose pick list is "Vite" alone. The load leaves
    // PartiteLista[2] at 2 while NumCombinazioni becomes 1: decoding the rest of the running
    // combination with those counts would divide by zero.
    Magazzino w({{"A", 1, 1, 3}, {"A", 2, 1, 5}}, {"Vite", "A"}, {1, 1}, {9, 1});
    w.m.PartiteLista[1] = 1;
    w.m.NumCombinazioni = 2;
    QStringList lista = w.lista;
    Utente u;
    RicercaCallbacks cb = u.callbacks(lista);
    cb.prelievi = [&lista] { return lista; };
    cb.dispatch = [&] {
        if (lista.size() == 2 && !u.errori.isEmpty())
            return; // not yet: the first message has not been reached
        if (lista.size() == 2) {
            lista = QStringList{"Vite"};
            w.m.NumCombinazioni = 1;
        }
    };
    const RisultatoRicerca r = cercaPercorso(w.m, cb);
    QCOMPARE(r.esito, EsitoRicerca::Conclusa);
    QVERIFY(!r.percorsoPreso);
    // The running combination ends with the list it began with; the next one reads the new list.
    QCOMPARE(u.errori, (QStringList{"Errore: Articolo :0) Vite Numero partita1",
                                    "Errore: Articolo :0) Vite Numero partita1"}));
    QCOMPARE(w.m.LuogoScelto[2], 1);
    QCOMPARE(w.m.ContaPermutazioni, 2);
    QCOMPARE(w.m.ContaCombinazioni, 0);
}

void TestRicerca::racksChangeTheBestRoute_data()
{
    QTest::addColumn<Pianta>("pianta");
    QTest::addColumn<QString>("label1");
    // A's two lots are as near on the open floor; a rack between lot 1 and B makes lot 2 the
    // way to go. Every lot combination is measured in full either way.
    QTest::newRow("open floor: the first of equals")
        << Pianta() << "A,pta 1 /riga=1 ,col=4\r\nB,pta 1 /riga=4 ,col=4\r\n=12 case";
    QTest::newRow("a rack below lot 1: round it costs more, lot 2 wins")
        << filaDiScaffali(2, 2, 6)
        << "A,pta 2 /riga=4 ,col=1\r\nB,pta 1 /riga=4 ,col=4\r\n=12 case";
    QTest::newRow("racks on both ways: the long walk, measured through the aisles")
        << filaDiScaffali(3, 1, 7, filaDiScaffali(2, 2, 6))
        << "A,pta 1 /riga=1 ,col=4\r\nB,pta 1 /riga=4 ,col=4\r\n=28 case";
}

void TestRicerca::racksChangeTheBestRoute()
{
    QFETCH(Pianta, pianta);
    QFETCH(QString, label1);
    Magazzino w({{"A", 1, 1, 4}, {"A", 2, 4, 1}, {"B", 1, 4, 4}}, {"A", "B"}, {1, 1}, {1, 1});
    w.m.pianta = pianta;
    Utente u;
    QVERIFY(u.cerca(w).percorsoPreso);
    QCOMPARE(u.label1, label1);
    QCOMPARE(w.m.ContaCombinazioni, 4);
    QCOMPARE(w.m.ContaPermutazioni, 2);
    QVERIFY(u.chiusi.isEmpty());
    QVERIFY(u.errori.isEmpty());
}

void TestRicerca::searchesOneAfterAnotherFollowTheFloor()
{
    // The walks of a floor serve the next search while the floor stays: one warehouse searched
    // again after each change, back and forth, must measure the floor it has then.
    const QString uno = "A,pta 1 /riga=1 ,col=4\r\nB,pta 1 /riga=4 ,col=4\r\n=12 case";
    const QString due = "A,pta 2 /riga=4 ,col=1\r\nB,pta 1 /riga=4 ,col=4\r\n=12 case";
    const QString lungo = "A,pta 1 /riga=1 ,col=4\r\nB,pta 1 /riga=4 ,col=4\r\n=28 case";
    const Pianta sotto = filaDiScaffali(2, 2, 6);
    const Pianta entrambe = filaDiScaffali(3, 1, 7, sotto);
    Pianta aperta20x21;
    aperta20x21.ridimensiona(21, 20);
    const QList<std::pair<Pianta, QString>> passi{
        {Pianta(), uno}, {sotto, due},      {entrambe, lungo},  {sotto, due},
        {Pianta(), uno}, {entrambe, lungo}, {aperta20x21, uno}, {entrambe, lungo},
    };
    Magazzino w({{"A", 1, 1, 4}, {"A", 2, 4, 1}, {"B", 1, 4, 4}}, {"A", "B"}, {1, 1}, {1, 1});
    for (const auto& [pianta, atteso] : passi) {
        w.m.pianta = pianta;
        Utente u;
        QVERIFY(u.cerca(w).percorsoPreso);
        QCOMPARE(u.label1, atteso);
    }
    // A lot moved on the same floor: its new cell is walked, not its old one's walk taken.
    w.m.pianta = sotto;
    w.m.Locazioni[2]->Riga = 1;
    w.m.Locazioni[2]->Col = 2; // lot 2 of A now beside the trolley
    Utente u;
    QVERIFY(u.cerca(w).percorsoPreso);
    QCOMPARE(u.label1, "A,pta 2 /riga=1 ,col=2\r\nB,pta 1 /riga=4 ,col=4\r\n=14 case");
}

void TestRicerca::walledOffLotsAreReportedAndSkipped_data()
{
    QTest::addColumn<QList<Lotto>>("lotti");
    QTest::addColumn<QPoint>("uscita");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<int>("rotte");      // routes measured, two per lot combination
    QTest::addColumn<QString>("label1"); // as the search leaves it
    const QString intestazione = QStringLiteral(
        "Dal carrello (riga 1, colonna 1) nessun passaggio tra gli scaffali porta a:");
    const QString altre =
        QStringLiteral("\r\nLe combinazioni di partite che ne hanno bisogno non sono misurate.");
    const QString nessuna = QStringLiteral("\r\nNessun percorso può toccare tutti gli articoli "
                                           "della lista e l'uscita: la ricerca non ne prende "
                                           "nessuno.");
    // The box of racks round (10, 10) walls in A's first lot; the other lot is searched.
    QTest::newRow("one lot walled in: its combinations are skipped")
        << QList<Lotto>{{"A", 1, 10, 10}, {"B", 1, 1, 5}, {"A", 2, 1, 3}} << QPoint(1, 9)
        << intestazione + "\r\n- A, partita 1 (riga 10, colonna 10)" + altre << 2
        << "A,pta 2 /riga=1 ,col=3\r\nB,pta 1 /riga=1 ,col=5\r\n=16 case";
    QTest::newRow("a location in column 0 is off the floor")
        << QList<Lotto>{{"A", 1, 4, 0}, {"B", 1, 1, 5}, {"A", 2, 1, 3}} << QPoint(1, 9)
        << intestazione + "\r\n- A, partita 1 (riga 4, colonna 0, fuori dalla pianta)" + altre << 2
        << "A,pta 2 /riga=1 ,col=3\r\nB,pta 1 /riga=1 ,col=5\r\n=16 case";
    QTest::newRow("every lot of an article walled in: nothing is measured")
        << QList<Lotto>{{"A", 1, 10, 10}, {"B", 1, 1, 5}} << QPoint(1, 9)
        << intestazione + "\r\n- A, partita 1 (riga 10, colonna 10)" + nessuna << 0 << "prima";
    QTest::newRow("the exit walled in: nothing is measured")
        << QList<Lotto>{{"A", 1, 1, 3}, {"B", 1, 1, 5}} << QPoint(10, 10)
        << intestazione + "\r\n- l'uscita (riga 10, colonna 10)" + nessuna << 0 << "prima";
}

void TestRicerca::walledOffLotsAreReportedAndSkipped()
{
    QFETCH(QList<Lotto>, lotti);
    QFETCH(QPoint, uscita);
    QFETCH(QString, messaggio);
    QFETCH(int, rotte);
    QFETCH(QString, label1);
    Magazzino w(lotti, {"A", "B"}, {1, 1}, uscita);
    for (int c = 9; c <= 11; ++c) {
        for (int r = 9; r <= 11; ++r)
            w.m.pianta.setScaffale(c, r, c != 10 || r != 10);
    }
    Utente u;
    const RisultatoRicerca r = u.cerca(w);
    QCOMPARE(r.esito, EsitoRicerca::Conclusa);
    QCOMPARE(u.chiusi, QStringList{messaggio}); // once, before anything is measured
    QCOMPARE(r.percorsoPreso, rotte > 0);
    QCOMPARE(w.m.ContaCombinazioni, rotte);
    // The counts say what was measured: a combination with a walled-off lot is no choice.
    QCOMPARE(int(w.m.ContaPermutazioni), rotte / 2);
    QCOMPARE(QString(testoConteggi(w.m)),
             QStringLiteral(" Considerate %1 Combinazioni,\r\nderivanti da %2 Permutazioni.\r\n")
                 .arg(rotte)
                 .arg(rotte / 2));
    QCOMPARE(u.label1, label1);
    QVERIFY(u.errori.isEmpty());
}

void TestRicerca::rackDrawnDuringAStepMessage()
{
    // During the first step message the user closes the way to the exit: the routes left are
    // not walkable, and none of them is measured or shown.
    Magazzino w({{"A", 1, 1, 3}, {"B", 1, 1, 5}}, {"A", "B"}, {1, 1}, {1, 9});
    Utente u;
    u.passoPasso = true;
    u.duranteMessaggio = [&] { w.m.pianta = filaDiScaffali(8, 1, 20); };
    u.cerca(w);
    QCOMPARE(u.passi.size(), 1);
    QCOMPARE(w.m.ContaCombinazioni, 1);
    QVERIFY(u.label1.endsWith(QStringLiteral("=16 case")));
    QVERIFY(u.chiusi.isEmpty()); // reported only before the search begins
}

QTEST_GUILESS_MAIN(TestRicerca)
#include "tst_ricerca.moc"

// The engine against the step-by-step procedure on a few thousand random warehouses, on each
// code path this CPU has: everything a user can see (labels, messages and what the labels
// showed meanwhile, the model after the search) must be the same.
#include "core/model/modello.h"
#include "core/model/scaffali.h"
#include "core/search/misura.h"
#include "core/search/ricerca.h"
#include "ricercaletterale.h"
#include "support/magazzinoprova.h"

#include <QTest>
#include <array>
#include <numeric>
#include <random>

namespace {

// What one search showed and left behind.
struct Visto
{
    QStringList messaggi; // "E:" error, "P:" step, each with Label1 as the message showed it
    QString label1;
    EsitoRicerca esito{};
    bool preso = false;
    QString motivo;
    QList<int> modello;

    bool operator==(const Visto&) const = default;
};

// After a Cancel that ends the program the order being measured then is nobody's concern.
QList<int> fotografia(const Modello& m, bool annullata)
{
    QList<int> v;
    for (int i = 1; i <= NumLocazioni; ++i)
        v << m.LuogoScelto[i] << (annullata ? 0 : m.Percorso[i]) << m.PercorsoMigliore[i];
    v << m.ColCarrello << m.RigaCarrello << m.ColUscita << m.RigaUscita << m.ColMeta << m.RigaMeta
      << m.ContaCombinazioni << m.ContaPermutazioni << m.CopiaCombinazioni << m.NumPrelievi
      << m.Passo;
    return v;
}

// One random warehouse, built again from its seed for each of the two searches.
struct Caso
{
    Modello m;
    QStringList lista;
    bool passoPasso = false;
    int annullaAl = -1;  // the message answered Cancel, -1 for none
    bool esce = false;   // and the program ends with that Cancel (no unsaved changes)
    int cambiaAl = -1;   // the message during which the user changes things
    int cambiamento = 0; // what: 0 moves the trolley, 1 the exit, 2 toggles "Passo-Passo"
    QPoint nuovaCella;
    bool oltreLeLocazioni = false; // a lot count above the article's locations
    QPoint scaffaleCambiato;       // toggled too at that message, when on the floor

    explicit Caso(quint32 seme) : esce(seme % 2 == 0)
    {
        std::mt19937 g(seme);
        auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
        m.creaLocazioni();
        static const QStringList nomi{"Filo",   "Vite",     "Dado",   "Perno", "Bullone",
                                      "Chiodo", "Rondella", "Dado 2", "Staffa"};
        passoPasso = tra(0, 4) == 0;
        const int n = tra(1, passoPasso ? 3 : 7);
        QStringList scelti = nomi;
        std::shuffle(scelti.begin(), scelti.end(), g);
        scelti = scelti.mid(0, n);
        // Small areas make ties and shared cells common; now and then a far cell.
        const int lato = tra(0, 3) == 0 ? 3 : 20;
        auto cella = [&] {
            if (tra(0, 40) == 0)
                return QPoint(tra(-30000, 30000), tra(-30000, 30000));
            return QPoint(tra(1, lato), tra(1, lato));
        };
        // Every picked article on one record at least, the other records empty, unrelated or
        // more lots (now and then written in other letter case, which the lookup misses).
        std::array<int, NumLocazioni> ordine{};
        std::iota(ordine.begin(), ordine.end(), 1);
        std::shuffle(ordine.begin(), ordine.end(), g);
        for (int k = 0; k < NumLocazioni; ++k) {
            TLocazione& r = *m.Locazioni[ordine[std::size_t(k)]];
            if (k < n)
                r.Articolo = scelti.at(k);
            else if (const int x = tra(0, 5); x == 0)
                r.Articolo = nomi.at(tra(0, int(nomi.size()) - 1));
            else if (x <= 2)
                r.Articolo =
                    tra(0, 4) == 0 ? scelti.at(tra(0, n - 1)).toLower() : scelti.at(tra(0, n - 1));
            r.Pta = qint16(tra(-2, 20));
            const QPoint c = cella();
            r.Col = qint16(c.x());
            r.Riga = qint16(c.y());
        }
        // The pick list, counted as the pick-list dialog counts it (letter case ignored).
        std::shuffle(scelti.begin(), scelti.end(), g);
        for (const QString& nome : scelti)
            lista << (tra(0, 15) == 0 ? nome.toUpper() : nome);
        contaPartite(m, lista);
        if (tra(0, 30) == 0) { // a hand-edited file
            m.NumCombinazioni = qint16(m.NumCombinazioni + 1);
        } else if (tra(0, 8) == 0) {
            // A lot count above the locations that bear the article (a file, or a record
            // renamed after the pick list was made): the lots beyond them are missing.
            const int j = tra(1, n);
            if (m.NumCombinazioni / m.PartiteLista[j] * (m.PartiteLista[j] + 1) <= 36) {
                m.NumCombinazioni =
                    qint16(m.NumCombinazioni / m.PartiteLista[j] * (m.PartiteLista[j] + 1));
                m.PartiteLista[j] = qint16(m.PartiteLista[j] + 1);
                oltreLeLocazioni = true;
            }
        }

        QPoint c = cella();
        m.ColCarrello = qint16(c.x());
        m.RigaCarrello = qint16(c.y());
        c = tra(0, 5) == 0 ? c : cella();
        m.ColUscita = qint16(c.x());
        m.RigaUscita = qint16(c.y());
        // What earlier searches left: stale lots, orders and counts.
        for (int i = 1; i <= NumLocazioni; ++i) {
            m.LuogoScelto[i] = qint16(tra(0, NumLocazioni));
            m.Percorso[i] = qint16(tra(1, NumLocazioni));
            m.PercorsoMigliore[i] = qint16(tra(1, NumLocazioni));
        }
        m.ContaCombinazioni = tra(0, 1000);
        m.ContaPermutazioni = qint16(tra(0, 100));
        if (tra(0, 3) == 0)
            annullaAl = tra(0, 6);
        if (tra(0, 2) == 0) {
            cambiaAl = tra(0, 6);
            cambiamento = tra(0, 2);
            nuovaCella = QPoint(tra(1, lato), tra(1, lato));
        }
        scaffali(seme);
    }

    // One warehouse in three gets racks, drawn from a generator of its own so that the rest of
    // the warehouse is the same as without them: long walls with gaps, now and then a box around
    // a cell, mostly freed where the records and the markers stand, as the program keeps them.
    void scaffali(quint32 seme)
    {
        std::mt19937 g(seme ^ 0x5caffa1u);
        auto tra = [&g](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
        if (tra(0, 2) != 0)
            return;
        for (int k = tra(1, 4); k > 0; --k) {
            const bool verticale = tra(0, 1);
            const int fisso = tra(1, 20), da = tra(1, 12), lunga = tra(3, 19);
            const int varco = tra(0, 2) == 0 ? -1 : tra(da, da + lunga);
            for (int i = da; i <= std::min(20, da + lunga); ++i) {
                if (i != varco)
                    m.pianta.setScaffale(verticale ? fisso : i, verticale ? i : fisso, true);
            }
        }
        if (tra(0, 3) == 0) { // a box around a cell: walled in
            const QPoint c(tra(2, 19), tra(2, 19));
            for (int dc = -1; dc <= 1; ++dc) {
                for (int dr = -1; dr <= 1; ++dr)
                    m.pianta.setScaffale(c.x() + dc, c.y() + dr, dc != 0 || dr != 0);
            }
        }
        if (tra(0, 3) != 0)
            m.pianta = senzaScaffaliOccupati(m);
        if (cambiaAl >= 0 && tra(0, 1) == 0)
            scaffaleCambiato = QPoint(tra(1, 20), tra(1, 20));
    }

    Visto cerca(RisultatoRicerca (*ricerca)(Modello&, const RicercaCallbacks&))
    {
        Visto v;
        v.label1 = QStringLiteral("prima");
        bool passo = passoPasso;
        bool finito = false; // the program is ending
        auto rispondi = [&](const QString& tipo, const QString& testo) {
            const int k = int(v.messaggi.size());
            v.messaggi << tipo + testo + QStringLiteral(" | ") + v.label1;
            if (k == cambiaAl) {
                if (cambiamento == 0) {
                    m.ColCarrello = qint16(nuovaCella.x());
                    m.RigaCarrello = qint16(nuovaCella.y());
                } else if (cambiamento == 1) {
                    m.ColUscita = qint16(nuovaCella.x());
                    m.RigaUscita = qint16(nuovaCella.y());
                } else {
                    passo = !passo;
                }
                m.pianta.setScaffale(
                    scaffaleCambiato.x(), scaffaleCambiato.y(),
                    !m.pianta.scaffale(scaffaleCambiato.x(), scaffaleCambiato.y()));
            }
            if (k != annullaAl)
                return true;
            finito = esce;
            return false;
        };
        RicercaCallbacks cb;
        cb.dispatch = [] {};
        cb.abbandona = [&] { return finito; };
        cb.lottoMancante = [&](const QString& t) { return rispondi(QStringLiteral("E:"), t); };
        cb.messaggioPasso = [&](const QString& t) { return rispondi(QStringLiteral("P:"), t); };
        cb.passoPasso = [&] { return passo; };
        cb.prelievi = [this] { return lista; };
        cb.miglioramento = [&](const QString& t) { v.label1 = t; };
        cb.fuoriPortata = [&](const QString& t) { rispondi(QStringLiteral("I:"), t); };
        const RisultatoRicerca r = ricerca(m, cb);
        v.esito = r.esito;
        v.preso = r.percorsoPreso;
        v.motivo = r.messaggio;
        v.modello = fotografia(m, r.esito == EsitoRicerca::Annullata);
        return v;
    }
};

} // namespace

class TestRicercaDifferenziale : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { misura::viaAutomatica(); }
    void engineAgreesWithTheStepByStepProcedure_data();
    void engineAgreesWithTheStepByStepProcedure();
};

Q_DECLARE_METATYPE(misura::Via)

void TestRicercaDifferenziale::engineAgreesWithTheStepByStepProcedure_data()
{
    QTest::addColumn<misura::Via>("via");
    QTest::newRow("portable") << misura::Via::Portabile;
    QTest::newRow("avx2") << misura::Via::Avx2;
}

void TestRicercaDifferenziale::engineAgreesWithTheStepByStepProcedure()
{
    QFETCH(misura::Via, via);
    if (!misura::forzaVia(via))
        QSKIP("this CPU does not run this code path");
    constexpr quint32 Casi = 3000;
    int presi = 0, mancanti = 0, passi = 0, grandi = 0, oltre = 0, interrotte = 0, annullate = 0;
    int tra = 0, chiusi = 0;
    for (quint32 seme = 1; seme <= Casi; ++seme) {
        Caso a(seme), b(seme);
        const Visto motore = a.cerca(&cercaPercorso);
        const Visto letterale = b.cerca(&ricercaLetterale);
        if (!(motore == letterale)) {
            qWarning("the engine and the procedure differ on seed %u", seme);
            QCOMPARE(motore.messaggi, letterale.messaggi);
            QCOMPARE(motore.label1, letterale.label1);
            QCOMPARE(motore.modello, letterale.modello);
            QCOMPARE(motore.motivo, letterale.motivo);
            QCOMPARE(motore.esito, letterale.esito);
            QFAIL("the two searches differ");
        }
        presi += motore.preso;
        mancanti += motore.messaggi.join(QString()).contains(QStringLiteral("E:"));
        passi += a.passoPasso;
        grandi += a.lista.size() >= 6 && motore.preso; // several kernel blocks
        oltre += motore.esito == EsitoRicerca::Conclusa && a.oltreLeLocazioni;
        interrotte += motore.esito == EsitoRicerca::Interrotta;
        annullate += motore.esito == EsitoRicerca::Annullata;
        tra += motore.preso && a.m.pianta.haScaffali();
        chiusi += motore.messaggi.join(QString()).contains(QStringLiteral("I:"));
    }
    // The random warehouses must exercise the paths that matter, or the agreement means little.
    QVERIFY(presi > int(Casi) / 3);
    QVERIFY(mancanti > int(Casi) / 20);
    QVERIFY(passi > int(Casi) / 10);
    QVERIFY2(grandi > int(Casi) / 20, qPrintable(QString::number(grandi)));
    QVERIFY2(oltre > int(Casi) / 50, qPrintable(QString::number(oltre)));
    QVERIFY2(interrotte > int(Casi) / 50, qPrintable(QString::number(interrotte)));
    QVERIFY2(annullate > int(Casi) / 50, qPrintable(QString::number(annullate)));
    QVERIFY2(tra > int(Casi) / 15, qPrintable(QString::number(tra)));       // routes in aisles
    QVERIFY2(chiusi > int(Casi) / 30, qPrintable(QString::number(chiusi))); // walled-off lots
}

QTEST_GUILESS_MAIN(TestRicercaDifferenziale)
#include "tst_ricerca_differenziale.moc"

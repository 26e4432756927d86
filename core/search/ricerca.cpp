#include "ricerca.h"

#include "core/model/modello.h"
#include "core/search/distanze.h"
#include "core/search/misura.h"
#include "core/search/ricercaesatta.h"
#include "core/text/conversion.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

int Distanza(int colA, int rigaA, int colB, int rigaB)
{
    return std::abs(colA - colB) + std::abs(rigaA - rigaB);
}

qint32 Fattoriale(qint16 n)
{
    if (n < 0)
        return -1;
    quint32 result = 1; // unsigned, so that a product past 2^31 wraps instead of overflowing
    for (quint32 c = 1; c <= quint32(n); ++c)
        result *= c;
    return qint32(result);
}

qint16 IndiceLuogo(const Modello& m, const QString& articolo, int q)
{
    int count = 0;
    for (int i = 1; i <= m.numLocazioni() && q >= 1; ++i) {
        if (m.Locazioni[i] && m.Locazioni[i]->Articolo.text() == articolo && ++count == q)
            return qint16(i);
    }
    return -1;
}

void CombinaUnico(Modello& m, qint32 K)
{
    const int n = m.NumPrelievi;
    std::array<qint16, NumLocazioni> libero{};
    for (int i = 0; i < n; ++i)
        libero[std::size_t(i)] = m.LuogoScelto[i + 1];
    int liberi = n;
    for (int i = 1; i <= n; ++i) {
        const qint64 f = Fattoriale(qint16(n - i));
        qint64 q = K / f + (K % f > 0 ? 1 : 0);
        q = ((q - 1) % liberi + liberi) % liberi + 1;
        for (std::size_t w = 0;; ++w) {
            if (libero[w] != 0 && --q == 0) {
                m.Percorso[i] = libero[w];
                libero[w] = 0;
                break;
            }
        }
        --liberi;
    }
}

int rangoPartita(int i, int numCombinazioni, qint64 prodotto, int partite)
{
    // prodotto divides numCombinazioni, a 16-bit number: 32-bit division is enough.
    const int d = numCombinazioni / int(prodotto);
    return ((i - 1) / d) % partite + 1;
}

namespace {

// The text of a route, written into one buffer: every search that takes a route builds it.
// Each stop's line is added while the text holds at most ShortString::MaxLength units, and a
// line holds at most 2 x MaxLength units of an article's name and 44 more: the buffer never
// fills.
class TestoRotta
{
public:
    qsizetype size() const { return m_n; }

    void aggiungi(const QString& testo)
    {
        std::copy_n(reinterpret_cast<const char16_t*>(testo.constData()), testo.size(),
                    m_c.data() + m_n);
        m_n += testo.size();
    }
    template <std::size_t N> void aggiungi(const char (&latino)[N])
    {
        for (std::size_t i = 0; i + 1 < N; ++i)
            m_c[std::size_t(m_n++)] = char16_t(latino[i]);
    }
    // In decimal, as intToStr() writes it.
    void aggiungi(int value)
    {
        std::array<char16_t, 12> cifre{};
        auto i = cifre.size();
        unsigned v = value < 0 ? 0u - unsigned(value) : unsigned(value);
        do {
            cifre[--i] = char16_t(u'0' + v % 10);
            v /= 10;
        } while (v != 0);
        if (value < 0)
            cifre[--i] = u'-';
        std::copy(cifre.begin() + qsizetype(i), cifre.end(), m_c.begin() + m_n);
        m_n += qsizetype(cifre.size() - i);
    }

    QString testo() const { return QString(reinterpret_cast<const QChar*>(m_c.data()), m_n); }

private:
    std::array<char16_t, 4 * ShortString::MaxLength + 64> m_c;
    qsizetype m_n = 0;
};

} // namespace

ShortString testoPercorso(const Modello& m, const qint16* tappe, int n, int lunghezza)
{
    TestoRotta testo;
    for (int l = 0; l < n && testo.size() <= ShortString::MaxLength; ++l) {
        const TLocazione& r = *m.Locazioni[tappe[l]];
        testo.aggiungi(r.Articolo.text());
        testo.aggiungi(",pta ");
        testo.aggiungi(r.Pta);
        testo.aggiungi(" /riga=");
        testo.aggiungi(r.Riga);
        testo.aggiungi(" ,col=");
        testo.aggiungi(r.Col);
        testo.aggiungi("\r\n");
    }
    testo.aggiungi("=");
    testo.aggiungi(lunghezza);
    testo.aggiungi(" case");
    return ShortString(testo.testo());
}

ShortString testoConteggi(const Modello& m)
{
    return ShortString(QStringLiteral(" Considerate ") + intToStr(m.ContaCombinazioni) +
                       QStringLiteral(" Combinazioni,\r\nderivanti da ") +
                       intToStr(m.ContaPermutazioni) + QStringLiteral(" Permutazioni.\r\n"));
}

QString messaggioLottoMancante(int j, const QString& articolo, int q)
{
    return ShortString(QStringLiteral("Errore: Articolo :") + intToStr(j - 1) +
                       QStringLiteral(") ") + articolo + QStringLiteral(" Numero partita") +
                       intToStr(q));
}

QString messaggioIrraggiungibili(const Modello& m, const QList<qint16>& luoghi, bool uscita,
                                 bool nessunPercorso)
{
    const auto cella = [&m](int col, int riga) {
        QString testo = QStringLiteral("riga %1, colonna %2").arg(riga).arg(col);
        if (!m.pianta.dentro(col, riga))
            testo += QStringLiteral(", fuori dalla pianta");
        return u'(' + testo + u')';
    };
    // On an open floor only a cell off the floor is walled off.
    QString testo =
        (m.pianta.haScaffali() ? QStringLiteral("Dal carrello %1 nessun passaggio tra gli scaffali "
                                                "porta a:")
                               : QStringLiteral("Dal carrello %1 nessun passaggio porta a:"))
            .arg(cella(m.ColCarrello, m.RigaCarrello));
    for (const qint16 luogo : luoghi) {
        const TLocazione& l = *m.Locazioni[luogo];
        testo += QStringLiteral("\r\n- ") + l.Articolo.text() + QStringLiteral(", partita ") +
                 intToStr(l.Pta) + u' ' + cella(l.Col, l.Riga);
    }
    if (uscita)
        testo += QStringLiteral("\r\n- l'uscita ") + cella(m.ColUscita, m.RigaUscita);
    testo += nessunPercorso
                 ? QStringLiteral("\r\nNessun percorso può toccare tutti gli articoli della lista "
                                  "e l'uscita: la ricerca non ne prende nessuno.")
                 : QStringLiteral("\r\nLe combinazioni di partite che ne hanno bisogno non sono "
                                  "misurate.");
    return testo;
}

QString verificaRicerca(const Modello& m, const QStringList& prelievi)
{
    if (prelievi.isEmpty())
        return QStringLiteral("La lista di prelievo è vuota: non c'è nessun percorso da cercare.");
    if (prelievi.size() > NumLocazioni)
        return QStringLiteral("La lista di prelievo ha più di %1 articoli: la ricerca non è "
                              "possibile.")
            .arg(NumLocazioni);
    // Ten lot counts of a hand-edited file can multiply far beyond 64 bits; past this bound
    // the product cannot be NumCombinazioni and its exact value matters to nobody.
    constexpr qint64 Enorme = 1000000000;
    qint64 prodotto = 1;
    for (int j = 1; j <= prelievi.size(); ++j) {
        if (m.PartiteLista[j] < 1)
            return QStringLiteral("L'articolo \"%1\" della lista di prelievo non ha partite: "
                                  "la ricerca non è possibile.")
                .arg(prelievi.at(j - 1));
        prodotto = std::min(prodotto * m.PartiteLista[j], Enorme + 1);
    }
    if (prodotto != m.NumCombinazioni)
        return QStringLiteral("Il numero di combinazioni (%1) non corrisponde alle partite della "
                              "lista di prelievo (%2): la ricerca non è possibile.")
            .arg(m.NumCombinazioni)
            .arg(prodotto > Enorme ? QStringLiteral("più di %1").arg(Enorme)
                                   : QString::number(prodotto));
    // Ten locations give the articles of a pick list at most 3 x 3 x 4 lot combinations; more
    // come only from a hand-edited file (a lot count of 32767), whose search would show one
    // "lot not found" message for nearly every one of them.
    if (prodotto > 36)
        return QStringLiteral("Le partite della lista di prelievo danno %1 combinazioni, ma dieci "
                              "locazioni ne consentono al massimo 36: la ricerca non è possibile.")
            .arg(prodotto);
    return {};
}

namespace {

// Pending events wait at most this long (the window must answer within 15 ms).
constexpr qint64 AttesaMassimaMs = 10;
// Routes measured between two looks at the clock in the fast path.
constexpr int RottePerControllo = 1 << 15;

constexpr std::array<int, 11> Fatt{1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800};

qint32 sommaCircolare(qint32 a, qint32 b)
{
    return qint32(quint32(a) + quint32(b));
}

// The k-th (0-based) order, in lexicographic order, of the positions in the bit set liberi.
void ordineCoda(unsigned liberi, int k, int* out)
{
    std::array<int, NumLocazioni> elementi{};
    int quanti = 0;
    for (unsigned r = liberi; r; r &= r - 1)
        elementi[std::size_t(quanti++)] = std::countr_zero(r);
    for (int i = 0; i < quanti; ++i) {
        const int f = Fatt[std::size_t(quanti - 1 - i)];
        const int idx = k / f;
        k %= f;
        out[i] = elementi[std::size_t(idx)];
        std::copy(elementi.begin() + idx + 1, elementi.begin() + quanti - i,
                  elementi.begin() + idx);
    }
}

// The legs of the searches: the steps between the cells they measure (the trolley's, the exit's,
// the lots'), each measured once, on the floor as the search last read it, and kept for the
// next search while the floor stays the same. A walk from a cell (see CampoDistanze) is taken
// the first time a leg from there is needed and no walk from its other end was taken before,
// since a walk measures the same both ways: on a floor without racks no walk at all, with racks
// at most one per distinct cell of a search, whatever number of lot combinations visit it.
class Gambe
{
public:
    // A search begins: the cells of earlier ones are forgotten once there are many of them.
    void inizia(const Pianta& pianta)
    {
        if (m_celle.size() > MaxCelle)
            dimentica();
        leggi(pianta);
    }

    // The floor as it is now. The legs measured on another floor are dropped: true then.
    bool leggi(const Pianta& pianta)
    {
        if (m_letta && pianta == m_pianta)
            return false;
        m_pianta = pianta;
        m_letta = true;
        dimentica();
        return true;
    }

    // The place of a cell among those measured, which it joins when it is new.
    int posto(QPoint cella)
    {
        const int quante = int(m_celle.size());
        for (int i = 0; i < quante; ++i) {
            if (m_celle[std::size_t(i)] == cella)
                return i;
        }
        if (quante == m_lato) {
            // Room for twice as many, the legs measured so far kept in place.
            const int lato = std::max(16, 2 * m_lato);
            std::vector<int> d(std::size_t(lato * lato), Ignota);
            for (int a = 0; a < m_lato; ++a)
                std::copy_n(m_d.begin() + a * m_lato, m_lato, d.begin() + a * lato);
            m_d = std::move(d);
            m_lato = lato;
        }
        m_celle.push_back(cella);
        m_campi.emplace_back();
        // None of its legs is known yet, but the one to itself: no step.
        for (int i = 0; i < quante; ++i)
            m_d[std::size_t(quante * m_lato + i)] = m_d[std::size_t(i * m_lato + quante)] = Ignota;
        m_d[std::size_t(quante * m_lato + quante)] = 0;
        return quante;
    }

    // The steps between the places a and b, or TabellaDistanze::Irraggiungibile.
    int operator()(int a, int b)
    {
        int& d = m_d[std::size_t(a * m_lato + b)];
        if (d == Ignota) {
            if (!m_campi[std::size_t(a)] && m_campi[std::size_t(b)])
                d = (*m_campi[std::size_t(b)])(m_celle[std::size_t(a)]);
            else
                d = campo(a)(m_celle[std::size_t(b)]);
            m_d[std::size_t(b * m_lato + a)] = d;
        }
        return d;
    }

    // The legs from place a known so far, by place: below Irraggiungibile where not measured
    // yet. Valid until the next call of posto().
    const int* riga(int a) const { return m_d.data() + std::size_t(a * m_lato); }

private:
    static constexpr int Ignota = -2;           // a leg not measured yet
    static constexpr std::size_t MaxCelle = 64; // kept from one search to the next

    void dimentica()
    {
        m_celle.clear();
        m_campi.clear();
    }

    const CampoDistanze& campo(int a)
    {
        std::optional<CampoDistanze>& c = m_campi[std::size_t(a)];
        if (!c)
            c.emplace(m_pianta, m_celle[std::size_t(a)]);
        return *c;
    }

    Pianta m_pianta;
    bool m_letta = false;
    std::vector<QPoint> m_celle;                       // per place
    std::vector<std::optional<CampoDistanze>> m_campi; // per place: its walk, once taken
    int m_lato = 0;                                    // m_d: m_lato x m_lato legs
    std::vector<int> m_d;
};

// One search. Points of the current lot combination: 0..n-1 the stops by their position in
// LuogoScelto, n the trolley, n + 1 the exit. The visiting orders are walked in rank order:
// every order shares its first n - t stops (the prefix) with its neighbours, and the orders of
// the last t = min(n, 7) stops after one prefix are measured in one call of the kernels.
class Ricerca
{
public:
    Ricerca(Modello& m, const RicercaCallbacks& cb) : m(m), cb(cb) {}
    ~Ricerca()
    {
        if (condivise)
            comuni.inUso = false;
    }
    Ricerca(const Ricerca&) = delete;
    Ricerca& operator=(const Ricerca&) = delete;
    RisultatoRicerca esegui();

private:
    bool pausa();   // dispatches pending events; false when the search must stop
    void rileggi(); // reads the cells, the floor and the step-by-step mode again
    // The cell of a record, the null point for none (as a record the search does not take).
    QPoint cella(qint16 luogo) const;
    // The lots of lista and the exit that no walk joins to the trolley; nessuno: no lot
    // combination is left whole. Nothing when the floor has no racks.
    void irraggiungibili(const QStringList& lista, QList<qint16>& luoghi, bool& uscita,
                         bool& nessuno);
    bool avvisaIrraggiungibili(const QStringList& lista); // false when the search must stop
    void rendiNoto();
    bool dovuto(); // the clock says pending events are due
    bool scegliLotti(int i, const QStringList& lista, std::array<bool, 11>& valido);
    bool visita(int d, unsigned liberi);
    bool coda(unsigned liberi);
    void misuraCoda(int p, unsigned liberi);
    bool codaPassoPasso(unsigned liberi);
    void prendi(const int* ordine, int lunghezza);
    // The end of a search whose loops were left early: Cancel answered with the program going
    // on ends it as if the loops were done, with what was measured; otherwise nothing is kept.
    RisultatoRicerca lasciata();
    RisultatoRicerca fine(EsitoRicerca esito);

    Modello& m;
    const RicercaCallbacks& cb;
    int n = 0;
    int prof = 0; // depth of the shared prefix before the last stops
    int t = 0;    // the last stops, measured together
    int migliore = 30000;
    bool preso = false;
    bool haTappe = false; // W holds the stops of a combination
    bool passo = false;
    bool annullata = false; // Cancel was answered to a message

    std::array<qint16, NumLocazioni> W{};
    Gambe* gambe = nullptr;
    // No message or dispatch since the floor and the cells were last read: the legs of D stand.
    bool celleLette = false;
    // The places among the legs of the records (by location number, -1 where not looked up),
    // the trolley and the exit, while the cells stand.
    bool postiNoti = false;
    std::vector<int> postoLuogo;
    int postoCarrello = 0, postoUscita = 0;
    // The legs between the points: D[a][b] for the places puntoD of the stops tappeD, the
    // trolley and the exit (dValida: once filled). Unused entries stay 0.
    misura::Distanze D{};
    std::array<qint16, NumLocazioni> tappeD{};
    std::array<int, NumLocazioni + 2> puntoD{};
    bool dValida = false;
    int legheNonNulle = 0, legheChiuse = 0; // legs of D above 0, and Irraggiungibile
    bool tuttiInUnaCella = false;           // then every route has length 0 and none is taken
    bool bloccata = false; // a stop or the exit cannot be reached: nothing is measured
    std::array<int, NumLocazioni> path{};
    std::array<int, NumLocazioni + 1> pre{}; // pre[d]: trolley through path[0..d-1]

    // The rows of the last stops' lengths (150 KB), built again whenever the stops or the exit
    // move. Kept from one search to the next, so that a search does not allocate and touch
    // them afresh; a search run inside another one (which the window never does) gets its own.
    // The legs likewise (see Gambe).
    struct Condivise
    {
        std::unique_ptr<misura::Code> code;
        std::unique_ptr<Gambe> gambe;
        bool inUso = false;
    };
    // One thread-local object, reached once a search: with MinGW every use of a thread-local
    // variable is a call into the runtime.
    static thread_local Condivise perFilo;
    Condivise& comuni = perFilo;
    const bool condivise = !std::exchange(comuni.inUso, true);
    std::unique_ptr<misura::Code> codeProprie;
    std::unique_ptr<Gambe> gambeProprie;
    misura::Code* code = nullptr;
    bool codeValide = false; // the rows are those of the stops' and the exit's cells

    // The lot lookups of this search, while the pick list and the records cannot have changed
    // (until the next dispatch or message): luoghi[j][q], -2 when not looked up.
    std::array<std::array<qint16, 37>, NumLocazioni + 1> luoghi{};
    QStringList listaLuoghi;
    bool luoghiValidi = false;

    bool pendente = false; // an improvement not shown yet
    std::array<qint16, NumLocazioni> tappeMigliori{};
    int lunghezzaMigliore = 0;

    QElapsedTimer orologio;
    int rotteDaControllo = 0;
};

thread_local Ricerca::Condivise Ricerca::perFilo;

bool Ricerca::dovuto()
{
    return orologio.elapsed() >= AttesaMassimaMs;
}

void Ricerca::rendiNoto()
{
    if (!pendente)
        return;
    pendente = false;
    if (cb.miglioramento)
        cb.miglioramento(testoPercorso(m, tappeMigliori.data(), n, lunghezzaMigliore));
}

bool Ricerca::pausa()
{
    rendiNoto();
    if (cb.dispatch)
        cb.dispatch();
    luoghiValidi = false;
    celleLette = false;
    orologio.restart();
    rotteDaControllo = 0;
    if (cb.abbandona && cb.abbandona())
        return false;
    rileggi();
    return true;
}

QPoint Ricerca::cella(qint16 luogo) const
{
    const TLocazione* l =
        luogo >= 1 && luogo <= m.numLocazioni() ? m.Locazioni[luogo].get() : nullptr;
    return l ? QPoint(l->Col, l->Riga) : QPoint();
}

void Ricerca::rileggi()
{
    passo = cb.passoPasso && cb.passoPasso();
    if (!haTappe)
        return;
    // Nothing can have moved since the last message or dispatch: D and the rows stand but for
    // the stops of a new combination.
    if (celleLette && codeValide && W == tappeD)
        return;
    const bool tutte = !celleLette || !dValida; // else the legs of the stops that changed
    if (!celleLette || !postiNoti) {
        if (!celleLette)
            gambe->leggi(m.pianta);
        celleLette = true;
        postoLuogo.assign(std::size_t(m.numLocazioni()) + 1, -1);
        postoCarrello = gambe->posto(QPoint(m.ColCarrello, m.RigaCarrello));
        postoUscita = gambe->posto(QPoint(m.ColUscita, m.RigaUscita));
        postiNoti = true;
    }
    // The legs' places of the search's points: the stops, then the trolley and the exit.
    const auto carrello = std::size_t(n), uscita = std::size_t(n + 1);
    unsigned rifare = tutte ? (1u << (n + 2)) - 1 : 0; // the points whose legs are read again
    for (std::size_t i = 0; i < std::size_t(n); ++i) {
        if (!tutte && W[i] == tappeD[i])
            continue;
        rifare |= 1u << i;
        const auto luogo = std::size_t(W[i]);
        if (luogo >= postoLuogo.size()) { // a record gone meanwhile: cella() says where
            puntoD[i] = gambe->posto(cella(W[i]));
            continue;
        }
        int& p = postoLuogo[luogo];
        if (p < 0)
            p = gambe->posto(cella(W[i]));
        puntoD[i] = p;
    }
    puntoD[carrello] = postoCarrello;
    puntoD[uscita] = postoUscita;
    tappeD = W;
    dValida = true;
    // A leg measures the same both ways. The rows hold the stops and the exit, not the
    // trolley: they stay while those distances do (cambiate: the stops whose legs changed).
    // A leg belongs to the rows that hold both its ends (when only a's cell moved, those of a),
    // and none to the trolley's.
    unsigned cambiate = 0;
    const unsigned senzaCarrello = ~(1u << carrello), altroCapo = tutte ? senzaCarrello : 0u;
    for (unsigned r = rifare; r; r &= r - 1) {
        const auto a = std::size_t(std::countr_zero(r));
        const int* noti = gambe->riga(puntoD[a]);
        const unsigned capo = (1u << a) & senzaCarrello;
        for (std::size_t b = 0; b <= uscita; ++b) {
            if (b < a && (rifare & (1u << b)))
                continue; // read from b's side already
            int d = noti[puntoD[b]];
            if (d < TabellaDistanze::Irraggiungibile) // not measured yet
                d = (*gambe)(puntoD[a], puntoD[b]);
            const int prima = D[a][b];
            if (prima == d)
                continue;
            D[a][b] = D[b][a] = d; // a != b: a point's leg to itself is no step
            legheNonNulle += int(d != 0) - int(prima != 0);
            legheChiuse += int(d == TabellaDistanze::Irraggiungibile) -
                           int(prima == TabellaDistanze::Irraggiungibile);
            if (capo != 0 && b != carrello)
                cambiate |= capo | ((1u << b) & altroCapo);
        }
    }
    tuttiInUnaCella = legheNonNulle == 0;
    bloccata = legheChiuse > 0;
    if (bloccata) {
        codeValide = false;
        return;
    }
    // A leg to the exit belongs to the rows of its stop alone.
    cambiate &= (1u << n) - 1;
    if (!codeValide || cambiate != 0) {
        code->costruisci(D, n, codeValide ? cambiate : ~0u);
        codeValide = true;
    }
    for (int d = 0; d < prof; ++d)
        pre[std::size_t(d + 1)] = pre[std::size_t(d)] +
                                  D[std::size_t(d == 0 ? n : path[std::size_t(d - 1)])]
                                   [std::size_t(path[std::size_t(d)])];
}

void Ricerca::prendi(const int* ordine, int lunghezza)
{
    migliore = lunghezza;
    preso = true;
    for (int l = 0; l < n; ++l) {
        tappeMigliori[std::size_t(l)] = W[std::size_t(ordine[l])];
        m.PercorsoMigliore[l + 1] = tappeMigliori[std::size_t(l)];
    }
    for (int l = n + 1; l <= m.PercorsoMigliore.size(); ++l)
        m.PercorsoMigliore[l] = m.Percorso[l];
    lunghezzaMigliore = lunghezza;
    pendente = true;
}

void Ricerca::misuraCoda(int p, unsigned liberi)
{
    // A route of length 0 has every point on one cell, and then so has every route: none of
    // them can be taken, so none needs to be found.
    const misura::Minimo r =
        misura::misura(*code, D, p, pre[std::size_t(prof)], liberi, tuttiInUnaCella ? 0 : migliore);
    const int quanti = Fatt[std::size_t(t)];
    m.ContaCombinazioni = sommaCircolare(m.ContaCombinazioni, quanti);
    rotteDaControllo += quanti;
    if (r.indice >= 0) {
        std::array<int, NumLocazioni> ordine{};
        std::copy(path.begin(), path.begin() + prof, ordine.begin());
        ordineCoda(liberi, r.indice, ordine.data() + prof);
        prendi(ordine.data(), r.lunghezza);
    }
}

bool Ricerca::codaPassoPasso(unsigned liberi)
{
    const int quanti = Fatt[std::size_t(t)];
    for (int k = 0; k < quanti; ++k) {
        if ((passo || dovuto()) && !pausa())
            return false;
        if (bloccata)
            continue; // the markers or the racks moved meanwhile: this route cannot be walked
        m.ContaCombinazioni = sommaCircolare(m.ContaCombinazioni, 1);
        std::array<int, NumLocazioni> ordine{};
        std::copy(path.begin(), path.begin() + prof, ordine.begin());
        ordineCoda(liberi, k, ordine.data() + prof);
        int lunghezza = D[std::size_t(n)][std::size_t(ordine[0])];
        for (int l = 1; l < n; ++l)
            lunghezza +=
                D[std::size_t(ordine[std::size_t(l - 1)])][std::size_t(ordine[std::size_t(l)])];
        lunghezza += D[std::size_t(ordine[std::size_t(n - 1)])][std::size_t(n + 1)];
        std::array<qint16, NumLocazioni> tappe{};
        for (int l = 0; l < n; ++l)
            tappe[std::size_t(l)] = W[std::size_t(ordine[std::size_t(l)])];
        ShortString testo;
        const bool migliora = lunghezza < migliore && lunghezza > 0;
        if (passo || migliora)
            testo = testoPercorso(m, tappe.data(), n, lunghezza);
        if (passo) {
            // The step message shows the best length before this route is compared.
            const ShortString messaggio = testo + QStringLiteral(" Minimo=") + intToStr(migliore);
            annullata = !cb.messaggioPasso || !cb.messaggioPasso(messaggio);
            luoghiValidi = false;
            celleLette = false;
            if (cb.abbandona && cb.abbandona())
                return false;
            if (annullata) {
                // The route the message showed was measured: the search ends after it.
                for (int l = 0; l < n; ++l)
                    m.Percorso[l + 1] = tappe[std::size_t(l)];
            } else {
                rileggi();
            }
        }
        if (migliora) {
            prendi(ordine.data(), lunghezza);
            pendente = false;
            if (cb.miglioramento)
                cb.miglioramento(testo);
        }
        if (annullata)
            return false;
    }
    rotteDaControllo = 0;
    return true;
}

bool Ricerca::coda(unsigned liberi)
{
    if (!passo && rotteDaControllo >= RottePerControllo) {
        rotteDaControllo = 0;
        if (dovuto() && !pausa())
            return false;
    }
    if (bloccata)
        return true; // the racks changed meanwhile: no route of this combination can be walked
    // A dispatch may have ticked the step-by-step box: look again.
    if (passo)
        return codaPassoPasso(liberi);
    misuraCoda(prof == 0 ? n : path[std::size_t(prof - 1)], liberi);
    return true;
}

bool Ricerca::visita(int d, unsigned liberi)
{
    if (d == prof)
        return coda(liberi);
    const std::size_t da = std::size_t(d == 0 ? n : path[std::size_t(d - 1)]);
    for (unsigned r = liberi; r; r &= r - 1) {
        const int s = std::countr_zero(r);
        path[std::size_t(d)] = s;
        pre[std::size_t(d + 1)] = pre[std::size_t(d)] + D[da][std::size_t(s)];
        if (!visita(d + 1, liberi & ~(1u << s)))
            return false;
    }
    return true;
}

bool Ricerca::scegliLotti(int i, const QStringList& lista, std::array<bool, 11>& valido)
{
    // The counts checked with the list: the events dispatched before a message (a file load,
    // the pick-list dialog) may change them, and the rest of this combination must still be
    // decoded with the ones that go with its list. The changes count from the next combination.
    const qint16 combinazioni = m.NumCombinazioni;
    std::array<qint16, NumLocazioni + 1> partite{};
    std::copy_n(m.PartiteLista.begin(), lista.size(), partite.begin() + 1);
    if (!luoghiValidi || lista != listaLuoghi) {
        for (auto& l : luoghi)
            l.fill(-2);
        listaLuoghi = lista;
        luoghiValidi = true;
    }
    qint64 prodotto = 1;
    for (int j = 1; j <= lista.size(); ++j) {
        prodotto *= partite[std::size_t(j)];
        const int q = rangoPartita(i, combinazioni, prodotto, partite[std::size_t(j)]);
        qint16& luogo = luoghi[std::size_t(j)][std::size_t(q)];
        if (luogo == -2 || !luoghiValidi)
            luogo = IndiceLuogo(m, lista.at(j - 1), q);
        if (luogo == -1) {
            // LuogoScelto[j] keeps what it held; no route of this combination is measured.
            valido[std::size_t(j)] = false;
            if (!pausa())
                return false;
            if (!cb.lottoMancante ||
                !cb.lottoMancante(messaggioLottoMancante(j, lista.at(j - 1), q))) {
                annullata = true;
                return false;
            }
            luoghiValidi = false;
            celleLette = false;
            if (cb.abbandona && cb.abbandona())
                return false;
            orologio.restart();
        } else {
            m.LuogoScelto[j] = luogo;
            valido[std::size_t(j)] = true;
        }
    }
    return true;
}

void Ricerca::irraggiungibili(const QStringList& lista, QList<qint16>& luoghi, bool& uscita,
                              bool& nessuno)
{
    luoghi.clear();
    uscita = nessuno = false;
    const int carrello = gambe->posto(QPoint(m.ColCarrello, m.RigaCarrello));
    // The lots looked up here serve the lot combinations after, as scegliLotti() keeps them.
    if (!luoghiValidi || lista != listaLuoghi) {
        for (auto& l : this->luoghi)
            l.fill(-2);
        listaLuoghi = lista;
        luoghiValidi = true;
    }
    for (int j = 1; j <= lista.size(); ++j) {
        int trovati = 0, raggiunti = 0;
        for (int q = 1; q <= m.PartiteLista[j]; ++q) {
            // A file loaded meanwhile may bring lot counts past those of a search.
            const bool tenuto = q < int(this->luoghi[0].size());
            qint16 daCercare = -2;
            qint16& luogo = tenuto ? this->luoghi[std::size_t(j)][std::size_t(q)] : daCercare;
            if (luogo == -2)
                luogo = IndiceLuogo(m, lista.at(j - 1), q);
            if (luogo < 0)
                break; // nor is any later lot there: their messages come with their combinations
            ++trovati;
            if ((*gambe)(carrello, gambe->posto(cella(luogo))) != TabellaDistanze::Irraggiungibile)
                ++raggiunti;
            else if (!luoghi.contains(luogo))
                luoghi << luogo;
        }
        nessuno = nessuno || (trovati > 0 && raggiunti == 0);
    }
    uscita = (*gambe)(carrello, gambe->posto(QPoint(m.ColUscita, m.RigaUscita))) ==
             TabellaDistanze::Irraggiungibile;
    nessuno = nessuno || uscita;
}

bool Ricerca::avvisaIrraggiungibili(const QStringList& lista)
{
    QList<qint16> luoghi;
    bool uscita = false, nessuno = false;
    irraggiungibili(lista, luoghi, uscita, nessuno);
    if (luoghi.isEmpty() && !uscita)
        return true;
    // Pending events first, as before every message; then the cells as they are now.
    if (!pausa())
        return false;
    gambe->leggi(m.pianta);
    postiNoti = false;
    irraggiungibili(lista, luoghi, uscita, nessuno);
    if (luoghi.isEmpty() && !uscita)
        return true;
    if (cb.fuoriPortata)
        cb.fuoriPortata(messaggioIrraggiungibili(m, luoghi, uscita, nessuno));
    luoghiValidi = false;
    celleLette = false;
    if (cb.abbandona && cb.abbandona())
        return false;
    orologio.restart();
    return true;
}

RisultatoRicerca Ricerca::esegui()
{
    const QStringList inizio = cb.prelievi ? cb.prelievi() : QStringList();
    if (QString motivo = verificaRicerca(m, inizio); !motivo.isEmpty())
        return {EsitoRicerca::Rifiutata, false, motivo};

    if (condivise) {
        if (!comuni.code)
            comuni.code.reset(new misura::Code); // not value-initialised: see Code
        code = comuni.code.get();
        if (!comuni.gambe)
            comuni.gambe = std::make_unique<Gambe>();
        gambe = comuni.gambe.get();
    } else {
        codeProprie.reset(new misura::Code);
        code = codeProprie.get();
        gambeProprie = std::make_unique<Gambe>();
        gambe = gambeProprie.get();
    }
    orologio.start();
    m.Passo = 1;
    m.NumPrelievi = qint16(inizio.size());
    m.CopiaCombinazioni = m.NumCombinazioni;
    n = m.NumPrelievi;
    t = std::min(n, misura::MaxNodo);
    prof = n - t;
    // Whether LuogoScelto[j] holds a lot found in this search: one that was never found cannot
    // be measured, whatever number the array still holds from an earlier search.
    std::array<bool, 11> valido{};
    gambe->inizia(m.pianta);
    celleLette = true;
    if (!avvisaIrraggiungibili(inizio))
        return {EsitoRicerca::Annullata, false, {}};

    for (int i = 1; i <= m.CopiaCombinazioni; ++i) {
        m.ContaPermutazioni = qint16(m.ContaPermutazioni + 1);
        // Choosing the lots and building the rows weigh about as much as this many routes.
        rotteDaControllo += 1024;
        if (rotteDaControllo >= RottePerControllo) {
            rotteDaControllo = 0;
            if (dovuto() && !pausa())
                return lasciata();
        }
        const QStringList lista = cb.prelievi ? cb.prelievi() : QStringList();
        // The list of the last combination, with no message or dispatch since: checked then.
        const bool verificata = luoghiValidi && lista == listaLuoghi;
        if (QString motivo = verificata ? QString() : verificaRicerca(m, lista);
            !motivo.isEmpty()) {
            rendiNoto();
            // A list that grew past this search's limits is one for the exact search.
            if (serveRicercaEsatta(m, lista))
                return {EsitoRicerca::Rifiutata, false, messaggioListaCambiata()};
            return {EsitoRicerca::Rifiutata, false,
                    QStringLiteral("La lista di prelievo è cambiata durante la ricerca. ") +
                        motivo};
        }
        if (!scegliLotti(i, lista, valido))
            return lasciata();
        if (!std::all_of(valido.begin() + 1, valido.begin() + 1 + n, [](bool v) { return v; }))
            continue;
        for (int j = 0; j < n; ++j)
            W[std::size_t(j)] = m.LuogoScelto[j + 1];
        haTappe = true;
        rileggi(); // the legs and the rows of the stops that changed
        if (bloccata) {
            // Walled off, as reported before the search began: nothing is measured, and a lot
            // the trolley cannot reach is no choice, so the combination is not counted either.
            m.ContaPermutazioni = qint16(m.ContaPermutazioni - 1);
            continue;
        }
        if (!visita(0, (1u << n) - 1))
            return lasciata();
        // The last order measured is the last rank, the reverse of the combination's own order.
        for (int l = 1; l <= n; ++l)
            m.Percorso[l] = W[std::size_t(n - l)];
    }
    return fine(EsitoRicerca::Conclusa);
}

RisultatoRicerca Ricerca::lasciata()
{
    if (!annullata || (cb.abbandona && cb.abbandona()))
        return {EsitoRicerca::Annullata, false, {}};
    return fine(EsitoRicerca::Interrotta);
}

RisultatoRicerca Ricerca::fine(EsitoRicerca esito)
{
    rendiNoto();
    if (preso) {
        const TLocazione& primo = *m.Locazioni[m.PercorsoMigliore[1]];
        m.ColMeta = primo.Col;
        m.RigaMeta = primo.Riga;
    }
    return {esito, preso, {}};
}

} // namespace

RisultatoRicerca cercaPercorso(Modello& m, const RicercaCallbacks& cb)
{
    if (cb.prelievi && serveRicercaEsatta(m, cb.prelievi()))
        return cercaPercorsoEsatto(m, cb);
    return Ricerca(m, cb).esegui();
}

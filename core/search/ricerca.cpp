#include "ricerca.h"

#include "core/model/modello.h"
#include "core/text/conversion.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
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
    for (int i = 1; i <= NumLocazioni && q >= 1; ++i) {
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
    const qint64 d = numCombinazioni / prodotto;
    return int(((i - 1) / d) % partite) + 1;
}

ShortString testoPercorso(const Modello& m, const qint16* tappe, int n, int lunghezza)
{
    QString testo;
    for (int l = 0; l < n && testo.size() <= ShortString::MaxLength; ++l) {
        const TLocazione& r = *m.Locazioni[tappe[l]];
        testo += r.Articolo.text() + QStringLiteral(",pta ") + intToStr(r.Pta) +
                 QStringLiteral(" /riga=") + intToStr(r.Riga) + QStringLiteral(" ,col=") +
                 intToStr(r.Col) + QStringLiteral("\r\n");
    }
    testo += QStringLiteral("=") + intToStr(lunghezza) + QStringLiteral(" case");
    return ShortString(testo);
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

namespace {

// The number of named locations whose article matches name as the pick-list dialog matches
// names when it counts an article's lots.
int locazioniDellArticolo(const Modello& m, const QString& name)
{
    int count = 0;
    for (int i = 1; i <= NumLocazioni; ++i) {
        const TLocazione* l = m.Locazioni[i].get();
        count += l && !l->Articolo.isEmpty() && stessoArticolo(l->Articolo.text(), name);
    }
    return count;
}

} // namespace

QString verificaRicerca(const Modello& m, const QStringList& prelievi)
{
    if (prelievi.isEmpty())
        return QStringLiteral("La lista di prelievo è vuota: non c'è nessun percorso da cercare.");
    if (prelievi.size() > NumLocazioni)
        return QStringLiteral("La lista di prelievo ha più di %1 articoli: la ricerca non è "
                              "possibile.")
            .arg(NumLocazioni);
    qint64 prodotto = 1;
    for (int j = 1; j <= prelievi.size(); ++j) {
        if (m.PartiteLista[j] < 1)
            return QStringLiteral("L'articolo \"%1\" della lista di prelievo non ha partite: "
                                  "la ricerca non è possibile.")
                .arg(prelievi.at(j - 1));
        // The pick-list dialog counts an article's lots as its named locations (letters a-z
        // taken as equal); more lots than that come only from a hand-edited file, and every one
        // of them would be reported missing in every combination. A single lot of an article
        // no location bears is still searched, and reported as the lot it cannot find.
        const int locazioni = locazioniDellArticolo(m, prelievi.at(j - 1));
        if (m.PartiteLista[j] > 1 && m.PartiteLista[j] > locazioni)
            return QStringLiteral("L'articolo \"%1\" della lista di prelievo ha %2 partite, ma "
                                  "le locazioni che lo contengono sono %3: la ricerca non è "
                                  "possibile.")
                .arg(prelievi.at(j - 1))
                .arg(m.PartiteLista[j])
                .arg(locazioni);
        prodotto *= m.PartiteLista[j];
    }
    if (prodotto != m.NumCombinazioni)
        return QStringLiteral("Il numero di combinazioni (%1) non corrisponde alle partite della "
                              "lista di prelievo (%2): la ricerca non è possibile.")
            .arg(m.NumCombinazioni)
            .arg(prodotto);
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

// Stops measured together at the end of every visiting order: the orders sharing the first
// n - Coda stops are one block, whose Coda! lengths are measured in one pass.
constexpr int Coda = 5;
// Pending events wait at most this long (the window must answer within 15 ms).
constexpr qint64 AttesaMassimaMs = 10;
// Routes measured between two looks at the clock in the fast path.
constexpr int RottePerControllo = 4096;

constexpr std::array<int, 11> Fatt{1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800};

qint32 sommaCircolare(qint32 a, qint32 b)
{
    return qint32(quint32(a) + quint32(b));
}

// The k-th (0-based) order, in lexicographic order, of the positions in the bit set liberi.
void ordineCoda(unsigned liberi, int k, int* out)
{
    std::array<int, Coda> elementi{};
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

// One search. Points of the current lot combination: 0..n-1 the stops by their position in
// LuogoScelto, n the trolley, n + 1 the exit. D holds their distances; the tails (the lengths
// of every order of a set of remaining stops, from an entry point to the exit) are built once
// per set and entry point and shared by every block that ends with them.
class Ricerca
{
public:
    Ricerca(Modello& m, const RicercaCallbacks& cb) : m(m), cb(cb) {}
    ~Ricerca()
    {
        if (condivisi)
            tailsInUso = false;
    }
    Ricerca(const Ricerca&) = delete;
    Ricerca& operator=(const Ricerca&) = delete;
    RisultatoRicerca esegui();

private:
    enum class Passo { Avanti, Annulla };

    bool pausa();   // dispatches pending events; false when the search must stop
    void rileggi(); // reads the cells and the step-by-step mode again
    void rendiNoto();
    bool dovuto(); // the clock says pending events are due
    bool scegliLotti(int i, const QStringList& lista, std::array<bool, 11>& valido);
    bool visita(int d, unsigned liberi);
    bool blocco(unsigned liberi);
    void misuraBlocco(int p, unsigned liberi);
    bool bloccoPassoPasso(unsigned liberi);
    void prendi(const int* ordine, int lunghezza);
    int coda(int p, unsigned liberi);

    Modello& m;
    const RicercaCallbacks& cb;
    int n = 0;
    int prof = 0; // depth of the shared prefix before the block
    int t = 0;    // stops in a block
    int migliore = 30000;
    bool preso = false;
    bool haTappe = false; // W holds the stops of a combination
    bool passo = false;

    std::array<qint16, NumLocazioni> W{};
    std::array<int, NumLocazioni + 2> col{}, riga{};
    std::array<std::array<int, NumLocazioni + 2>, NumLocazioni + 2> D{};
    std::array<int, NumLocazioni> path{};
    std::array<int, NumLocazioni + 1> pre{}; // pre[d]: trolley through path[0..d-1]
    // The tails, and where each one is: offs[p << n | liberi], -1 when not built yet. Kept from
    // one search to the next (up to a megabyte for ten stops), so that a search does not pay
    // for allocating and touching them afresh; a search run inside another one (which the
    // window never does) gets its own.
    static thread_local std::vector<int> tailsPool;
    static thread_local std::vector<int> tailsOffs;
    static thread_local bool tailsInUso;
    std::vector<int> propriPool, propriOffs;
    const bool condivisi = !std::exchange(tailsInUso, true);
    std::vector<int>& pool = condivisi ? tailsPool : propriPool;
    std::vector<int>& offs = condivisi ? tailsOffs : propriOffs;
    bool offsValidi = false;

    bool pendente = false; // an improvement not shown yet
    std::array<qint16, NumLocazioni> tappeMigliori{};
    int lunghezzaMigliore = 0;

    QElapsedTimer orologio;
    int rotteDaControllo = 0;
};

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
    orologio.restart();
    rotteDaControllo = 0;
    if (cb.abbandona && cb.abbandona())
        return false;
    rileggi();
    return true;
}

void Ricerca::rileggi()
{
    passo = cb.passoPasso && cb.passoPasso();
    if (!haTappe)
        return;
    std::array<int, NumLocazioni + 2> c{}, r{};
    for (int i = 0; i < n; ++i) {
        const TLocazione& l = *m.Locazioni[W[std::size_t(i)]];
        c[std::size_t(i)] = l.Col;
        r[std::size_t(i)] = l.Riga;
    }
    c[std::size_t(n)] = m.ColCarrello;
    r[std::size_t(n)] = m.RigaCarrello;
    c[std::size_t(n + 1)] = m.ColUscita;
    r[std::size_t(n + 1)] = m.RigaUscita;
    if (c == col && r == riga && offsValidi)
        return;
    col = c;
    riga = r;
    for (int a = 0; a <= n + 1; ++a)
        for (int b = 0; b <= n + 1; ++b)
            D[std::size_t(a)][std::size_t(b)] = Distanza(col[std::size_t(a)], riga[std::size_t(a)],
                                                         col[std::size_t(b)], riga[std::size_t(b)]);
    offs.assign(std::size_t(n + 1) << n, -1);
    offsValidi = true;
    pool.clear();
    for (int d = 0; d < prof; ++d)
        pre[std::size_t(d + 1)] = pre[std::size_t(d)] +
                                  D[std::size_t(d == 0 ? n : path[std::size_t(d - 1)])]
                                   [std::size_t(path[std::size_t(d)])];
}

int Ricerca::coda(int p, unsigned liberi)
{
    const std::size_t slot = (std::size_t(p) << n) | liberi;
    if (offs[slot] >= 0)
        return offs[slot];
    const int quanti = std::popcount(liberi);
    const int off = int(pool.size());
    pool.resize(pool.size() + std::size_t(Fatt[std::size_t(quanti)]));
    const auto& Dp = D[std::size_t(p)];
    if (quanti == 1) {
        const int s = std::countr_zero(liberi);
        pool[std::size_t(off)] = Dp[std::size_t(s)] + D[std::size_t(s)][std::size_t(n + 1)];
    } else {
        const int parte = Fatt[std::size_t(quanti - 1)];
        int k = 0;
        for (unsigned r = liberi; r; r &= r - 1, ++k) {
            const int s = std::countr_zero(r);
            const int sotto = coda(s, liberi & ~(1u << s));
            const int dp = Dp[std::size_t(s)];
            int* dst = pool.data() + off + k * parte;
            const int* src = pool.data() + sotto;
            for (int i = 0; i < parte; ++i)
                dst[i] = dp + src[i];
        }
    }
    offs[slot] = off;
    return off;
}

void Ricerca::prendi(const int* ordine, int lunghezza)
{
    migliore = lunghezza;
    preso = true;
    for (int l = 0; l < n; ++l) {
        tappeMigliori[std::size_t(l)] = W[std::size_t(ordine[l])];
        m.PercorsoMigliore[l + 1] = tappeMigliori[std::size_t(l)];
    }
    for (int l = n + 1; l <= NumLocazioni; ++l)
        m.PercorsoMigliore[l] = m.Percorso[l];
    lunghezzaMigliore = lunghezza;
    pendente = true;
}

void Ricerca::misuraBlocco(int p, unsigned liberi)
{
    const int off = coda(p, liberi); // may grow the pool
    const int* tail = pool.data() + off;
    const int quanti = Fatt[std::size_t(t)];
    const int base = pre[std::size_t(prof)];
    int minimo = INT_MAX;
    for (int k = 0; k < quanti; ++k)
        minimo = std::min(minimo, base + tail[k]);
    m.ContaCombinazioni = sommaCircolare(m.ContaCombinazioni, quanti);
    rotteDaControllo += quanti;
    // A route of length 0 has every point on one cell, and then so has every route.
    if (minimo < migliore && minimo > 0) {
        int k = 0;
        while (base + tail[k] != minimo)
            ++k;
        std::array<int, NumLocazioni> ordine{};
        std::copy(path.begin(), path.begin() + prof, ordine.begin());
        ordineCoda(liberi, k, ordine.data() + prof);
        prendi(ordine.data(), minimo);
    }
}

bool Ricerca::bloccoPassoPasso(unsigned liberi)
{
    const int quanti = Fatt[std::size_t(t)];
    for (int k = 0; k < quanti; ++k) {
        if ((passo || dovuto()) && !pausa())
            return false;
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
            if (!cb.messaggioPasso || !cb.messaggioPasso(messaggio))
                return false;
            if (cb.abbandona && cb.abbandona())
                return false;
            rileggi();
        }
        if (migliora) {
            prendi(ordine.data(), lunghezza);
            pendente = false;
            if (cb.miglioramento)
                cb.miglioramento(testo);
        }
    }
    rotteDaControllo = 0;
    return true;
}

bool Ricerca::blocco(unsigned liberi)
{
    if (!passo && rotteDaControllo >= RottePerControllo) {
        rotteDaControllo = 0;
        if (dovuto() && !pausa())
            return false;
    }
    // A dispatch may have ticked the step-by-step box: look again.
    if (passo)
        return bloccoPassoPasso(liberi);
    misuraBlocco(prof == 0 ? n : path[std::size_t(prof - 1)], liberi);
    return true;
}

bool Ricerca::visita(int d, unsigned liberi)
{
    if (d == prof)
        return blocco(liberi);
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
    qint64 prodotto = 1;
    for (int j = 1; j <= lista.size(); ++j) {
        prodotto *= partite[std::size_t(j)];
        const int q = rangoPartita(i, combinazioni, prodotto, partite[std::size_t(j)]);
        const qint16 luogo = IndiceLuogo(m, lista.at(j - 1), q);
        if (luogo == -1) {
            // LuogoScelto[j] keeps what it held; no route of this combination is measured.
            valido[std::size_t(j)] = false;
            if (!pausa())
                return false;
            if (!cb.lottoMancante ||
                !cb.lottoMancante(messaggioLottoMancante(j, lista.at(j - 1), q)))
                return false;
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

RisultatoRicerca Ricerca::esegui()
{
    const QStringList inizio = cb.prelievi ? cb.prelievi() : QStringList();
    if (QString motivo = verificaRicerca(m, inizio); !motivo.isEmpty())
        return {EsitoRicerca::Rifiutata, false, motivo};

    orologio.start();
    m.Passo = 1;
    m.NumPrelievi = qint16(inizio.size());
    m.CopiaCombinazioni = m.NumCombinazioni;
    n = m.NumPrelievi;
    t = std::min(n, Coda);
    prof = n - t;
    // Whether LuogoScelto[j] holds a lot found in this search: one that was never found cannot
    // be measured, whatever number the array still holds from an earlier search.
    std::array<bool, 11> valido{};

    for (int i = 1; i <= m.CopiaCombinazioni; ++i) {
        m.ContaPermutazioni = qint16(m.ContaPermutazioni + 1);
        if (dovuto() && !pausa())
            return {EsitoRicerca::Annullata, false, {}};
        const QStringList lista = cb.prelievi ? cb.prelievi() : QStringList();
        if (QString motivo = verificaRicerca(m, lista); !motivo.isEmpty()) {
            rendiNoto();
            return {EsitoRicerca::Rifiutata, false,
                    QStringLiteral("La lista di prelievo è cambiata durante la ricerca. ") +
                        motivo};
        }
        if (!scegliLotti(i, lista, valido))
            return {EsitoRicerca::Annullata, false, {}};
        if (!std::all_of(valido.begin() + 1, valido.begin() + 1 + n, [](bool v) { return v; }))
            continue;
        for (int j = 0; j < n; ++j)
            W[std::size_t(j)] = m.LuogoScelto[j + 1];
        haTappe = true;
        offsValidi = false; // new stops: rebuild the distances
        rileggi();
        if (!visita(0, (1u << n) - 1))
            return {EsitoRicerca::Annullata, false, {}};
        // The last order measured is the last rank, the reverse of the combination's own order.
        for (int l = 1; l <= n; ++l)
            m.Percorso[l] = W[std::size_t(n - l)];
    }
    rendiNoto();
    if (preso) {
        const TLocazione& primo = *m.Locazioni[m.PercorsoMigliore[1]];
        m.ColMeta = primo.Col;
        m.RigaMeta = primo.Riga;
    }
    return {EsitoRicerca::Conclusa, preso, {}};
}

thread_local std::vector<int> Ricerca::tailsPool;
thread_local std::vector<int> Ricerca::tailsOffs;
thread_local bool Ricerca::tailsInUso = false;

} // namespace

RisultatoRicerca cercaPercorso(Modello& m, const RicercaCallbacks& cb)
{
    return Ricerca(m, cb).esegui();
}

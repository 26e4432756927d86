#include "miglioramenti.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <limits>
#include <numeric>

namespace giro {

namespace {

using Orologio = std::chrono::steady_clock;

// The length the moves give a leg that the table does not walk (only in a one-way table): long
// enough that no walk takes it while another is possible, short enough not to overflow.
constexpr std::int64_t Lontano = std::int64_t(1) << 42;

// Moves measured between two calls of the callbacks.
constexpr std::uint64_t MossePerControllo = 4096;

// The problem in the search's own terms: points 0 the start, 1 the end, 2.. the candidates the
// start reaches, one per candidate and group, group after group.
struct Rete
{
    int n = 0;                           // groups
    int k = 2;                           // points
    std::vector<int> punto;              // per point, its point in the problem
    std::vector<int> gruppo;             // per point, its group (-1 for the start and the end)
    std::vector<std::vector<int>> lotti; // per group, its points
    std::vector<std::int64_t> d;         // k x k, the longer way of each pair

    std::int64_t D(int a, int b) const
    {
        return d[std::size_t(a) * std::size_t(k) + std::size_t(b)];
    }
};

// Fills r from p, or says why no walk is possible, as risolvi() does.
Soluzione prepara(const Problema& p, Rete& r)
{
    Soluzione s;
    if (p.distanza(0, 1) < 0) {
        s.esito = Esito::FineIrraggiungibile;
        return s;
    }
    r.n = int(p.gruppi.size());
    r.punto = {0, 1};
    r.gruppo = {-1, -1};
    r.lotti.resize(std::size_t(r.n));
    for (int g = 0; g < r.n; ++g) {
        const std::vector<int>& gruppo = p.gruppi[std::size_t(g)];
        if (gruppo.empty()) {
            s.esito = Esito::GruppoVuoto;
            s.gruppo = g;
            return s;
        }
        for (const int c : gruppo) {
            if (p.distanza(0, c) >= 0) {
                r.lotti[std::size_t(g)].push_back(int(r.punto.size()));
                r.punto.push_back(c);
                r.gruppo.push_back(g);
            }
        }
        if (r.lotti[std::size_t(g)].empty()) {
            s.esito = Esito::GruppoIrraggiungibile;
            s.gruppo = g;
            return s;
        }
    }
    r.k = int(r.punto.size());
    r.d.resize(std::size_t(r.k) * std::size_t(r.k));
    for (int a = 0; a < r.k; ++a) {
        for (int b = 0; b < r.k; ++b) {
            std::int64_t x = p.distanza(r.punto[std::size_t(a)], r.punto[std::size_t(b)]);
            std::int64_t y = p.distanza(r.punto[std::size_t(b)], r.punto[std::size_t(a)]);
            x = x < 0 ? Lontano : x;
            y = y < 0 ? Lontano : y;
            r.d[std::size_t(a) * std::size_t(r.k) + std::size_t(b)] = std::max(x, y);
        }
    }
    return s;
}

// A small generator with a fixed seed (splitmix64): the same numbers on every platform.
class Generatore
{
public:
    std::uint64_t operator()()
    {
        std::uint64_t z = (m_stato += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int sotto(int n) { return int((*this)() % std::uint64_t(n)); } // 0..n-1, n >= 1

private:
    std::uint64_t m_stato = 0x5155415256454E54ull;
};

class Cercatore
{
public:
    Cercatore(const Problema& p, const Rete& r, const OpzioniMiglioramento& o)
        : p(p), r(r), o(o), m_pos(std::size_t(r.k), -1), m_inCoda(std::size_t(r.k), 0)
    {
        m_inizio = Orologio::now();
    }

    Resoconto cerca();

private:
    // Whether the search goes on: the callbacks and the clock, every MossePerControllo moves.
    bool avanti()
    {
        if (m_basta)
            return false;
        if (m_mosse < m_prossimoControllo)
            return true;
        m_prossimoControllo = m_mosse + MossePerControllo;
        if (o.limiteMs > 0 && trascorsiMs() >= o.limiteMs)
            m_scaduta = m_basta = true;
        else if (o.continua && !o.continua())
            m_abbandonata = m_basta = true;
        else if (o.ferma && o.ferma())
            m_fermata = m_basta = true;
        return !m_basta;
    }
    double trascorsiMs() const
    {
        return std::chrono::duration<double, std::milli>(Orologio::now() - m_inizio).count();
    }

    int stops() const { return int(m_giro.size()) - 2; }
    std::int64_t D(int a, int b) const { return r.D(a, b); }
    std::int64_t misura() const
    {
        std::int64_t l = 0;
        for (std::size_t i = 0; i + 1 < m_giro.size(); ++i)
            l += D(m_giro[i], m_giro[i + 1]);
        return l;
    }
    void posizioni()
    {
        std::fill(m_pos.begin(), m_pos.end(), -1);
        for (std::size_t i = 0; i < m_giro.size(); ++i)
            m_pos[std::size_t(m_giro[i])] = int(i);
    }
    void attiva(int a)
    {
        if (a >= 2 && !m_inCoda[std::size_t(a)]) {
            m_inCoda[std::size_t(a)] = 1;
            m_coda.push_back(a);
        }
    }

    // The cheapest place and candidate for group g in the walk: the cost, the point and the
    // position after which it goes.
    std::int64_t inserimento(int g, int& lotto, int& dopo)
    {
        std::int64_t migliore = std::numeric_limits<std::int64_t>::max();
        for (const int c : r.lotti[std::size_t(g)]) {
            for (std::size_t j = 0; j + 1 < m_giro.size(); ++j) {
                ++m_mosse;
                const std::int64_t costo =
                    D(m_giro[j], c) + D(c, m_giro[j + 1]) - D(m_giro[j], m_giro[j + 1]);
                if (costo < migliore) {
                    migliore = costo;
                    lotto = c;
                    dopo = int(j);
                }
            }
        }
        return migliore;
    }
    void inserisci(int lotto, int dopo)
    {
        m_giro.insert(m_giro.begin() + dopo + 1, lotto);
        for (std::size_t i = std::size_t(dopo) + 1; i < m_giro.size(); ++i)
            m_pos[std::size_t(m_giro[i])] = int(i);
        attiva(m_giro[std::size_t(dopo)]);
        attiva(lotto);
        attiva(m_giro[std::size_t(dopo) + 2]);
    }

    void costruisci();
    bool dueOpt(int a);
    bool spostaTratto(int a);
    bool lottiMigliori();
    void ottimizza();
    void rovinaERicrea();
    Soluzione soluzione(const std::vector<int>& giro) const;

    const Problema& p;
    const Rete& r;
    const OpzioniMiglioramento& o;
    std::vector<int> m_giro; // 0, the stops, 1
    std::vector<int> m_pos;  // per point, its place in m_giro or -1
    std::int64_t m_lunghezza = 0;
    std::deque<int> m_coda; // the points whose moves are still to try
    std::vector<char> m_inCoda;
    Generatore m_caso;
    Orologio::time_point m_inizio;
    std::uint64_t m_mosse = 0, m_prossimoControllo = 0;
    bool m_basta = false, m_abbandonata = false, m_fermata = false, m_scaduta = false;
};

void Cercatore::costruisci()
{
    m_giro = {0, 1};
    posizioni();
    std::vector<char> dentro(std::size_t(r.n), 0);
    for (int passo = 0; passo < r.n; ++passo) {
        std::int64_t migliore = std::numeric_limits<std::int64_t>::max();
        int lotto = -1, dopo = 0;
        for (int g = 0; g < r.n; ++g) {
            if (dentro[std::size_t(g)])
                continue;
            int l = 0, j = 0;
            if (const std::int64_t costo = inserimento(g, l, j); costo < migliore) {
                migliore = costo;
                lotto = l;
                dopo = j;
            }
        }
        dentro[std::size_t(r.gruppo[std::size_t(lotto)])] = 1;
        inserisci(lotto, dopo);
    }
    m_lunghezza = misura();
}

// Reverses the stretch between an edge at a and another edge, when that is shorter.
bool Cercatore::dueOpt(int a)
{
    const int i = m_pos[std::size_t(a)];
    const int ultimo = stops(); // edges 0..ultimo: edge e joins m_giro[e] and m_giro[e + 1]
    for (const int e : {i - 1, i}) {
        for (int f = 0; f <= ultimo; ++f) {
            if (f - e < 2 && e - f < 2)
                continue;
            ++m_mosse;
            const int lo = std::min(e, f), hi = std::max(e, f);
            const int A = m_giro[std::size_t(lo)], B = m_giro[std::size_t(lo) + 1];
            const int C = m_giro[std::size_t(hi)], E = m_giro[std::size_t(hi) + 1];
            const std::int64_t delta = D(A, C) + D(B, E) - D(A, B) - D(C, E);
            if (delta < 0) {
                std::reverse(m_giro.begin() + lo + 1, m_giro.begin() + hi + 1);
                for (int x = lo + 1; x <= hi; ++x)
                    m_pos[std::size_t(m_giro[std::size_t(x)])] = x;
                m_lunghezza += delta;
                for (const int q : {A, B, C, E})
                    attiva(q);
                return true;
            }
        }
    }
    return false;
}

// Moves a stretch of one to three stops that begins or ends at a to another edge, either way
// round; a stretch of one may take another candidate of its group, also where it stands.
bool Cercatore::spostaTratto(int a)
{
    const int i = m_pos[std::size_t(a)];
    const int n = stops();
    for (int lunghezza = 1; lunghezza <= 3 && lunghezza <= n; ++lunghezza) {
        for (const int s : {i, i - lunghezza + 1}) {
            const int e = s + lunghezza - 1;
            if (s < 1 || e > n || (lunghezza == 1 && s != i))
                continue;
            const int prima = m_giro[std::size_t(s) - 1], dopo = m_giro[std::size_t(e) + 1];
            const int primo = m_giro[std::size_t(s)], ultimo = m_giro[std::size_t(e)];
            const std::int64_t tolto = D(prima, primo) + D(ultimo, dopo) - D(prima, dopo);
            std::int64_t migliore = 0;
            int dove = -1, lotto = primo;
            bool rovescio = false;
            const auto prova = [&](std::int64_t delta, int f, int l, bool rov) {
                ++m_mosse;
                if (delta < migliore) {
                    migliore = delta;
                    dove = f;
                    lotto = l;
                    rovescio = rov;
                }
            };
            if (lunghezza == 1) {
                for (const int c : r.lotti[std::size_t(r.gruppo[std::size_t(a)])]) {
                    if (c != a)
                        prova(D(prima, c) + D(c, dopo) - D(prima, a) - D(a, dopo), s - 1, c, false);
                }
            }
            for (int f = 0; f <= n; ++f) {
                if (f >= s - 1 && f <= e)
                    continue;
                const int X = m_giro[std::size_t(f)], Y = m_giro[std::size_t(f) + 1];
                const std::int64_t via = D(X, Y);
                if (lunghezza == 1) {
                    for (const int c : r.lotti[std::size_t(r.gruppo[std::size_t(a)])])
                        prova(D(X, c) + D(c, Y) - via - tolto, f, c, false);
                    continue;
                }
                prova(D(X, primo) + D(ultimo, Y) - via - tolto, f, primo, false);
                prova(D(X, ultimo) + D(primo, Y) - via - tolto, f, primo, true);
            }
            if (dove < 0)
                continue;
            std::vector<int> tratto(m_giro.begin() + s, m_giro.begin() + e + 1);
            if (rovescio)
                std::reverse(tratto.begin(), tratto.end());
            if (lunghezza == 1 && lotto != a) {
                tratto[0] = lotto;
                m_pos[std::size_t(a)] = -1;
            }
            attiva(prima);
            attiva(dopo);
            attiva(m_giro[std::size_t(dove)]);
            attiva(m_giro[std::size_t(dove) + 1]);
            m_giro.erase(m_giro.begin() + s, m_giro.begin() + e + 1);
            const int at = dove < s ? dove + 1 : dove - lunghezza + 1;
            m_giro.insert(m_giro.begin() + at, tratto.begin(), tratto.end());
            posizioni();
            for (const int q : tratto)
                attiva(q);
            m_lunghezza += migliore;
            return true;
        }
    }
    return false;
}

// The best candidate of every group for the order as it stands: a shortest path through the
// groups' candidates, layer after layer.
bool Cercatore::lottiMigliori()
{
    const int n = stops();
    if (n == 0)
        return false;
    std::vector<std::vector<std::int64_t>> costo{std::size_t(n)};
    std::vector<std::vector<int>> da{std::size_t(n)};
    for (int t = 0; t < n; ++t) {
        const std::vector<int>& lotti = r.lotti[std::size_t(r.gruppo[std::size_t(m_giro[t + 1])])];
        costo[std::size_t(t)].assign(lotti.size(), 0);
        da[std::size_t(t)].assign(lotti.size(), 0);
        for (std::size_t c = 0; c < lotti.size(); ++c) {
            if (t == 0) {
                costo[0][c] = D(0, lotti[c]);
                continue;
            }
            const std::vector<int>& prima =
                r.lotti[std::size_t(r.gruppo[std::size_t(m_giro[std::size_t(t)])])];
            std::int64_t migliore = std::numeric_limits<std::int64_t>::max();
            for (std::size_t b = 0; b < prima.size(); ++b) {
                ++m_mosse;
                const std::int64_t x = costo[std::size_t(t) - 1][b] + D(prima[b], lotti[c]);
                if (x < migliore) {
                    migliore = x;
                    da[std::size_t(t)][c] = int(b);
                }
            }
            costo[std::size_t(t)][c] = migliore;
        }
    }
    const std::vector<int>& lotti =
        r.lotti[std::size_t(r.gruppo[std::size_t(m_giro[std::size_t(n)])])];
    std::int64_t migliore = std::numeric_limits<std::int64_t>::max();
    int c = 0;
    for (std::size_t x = 0; x < lotti.size(); ++x) {
        const std::int64_t l = costo[std::size_t(n) - 1][x] + D(lotti[x], 1);
        if (l < migliore) {
            migliore = l;
            c = int(x);
        }
    }
    if (migliore >= m_lunghezza)
        return false;
    for (int t = n - 1; t >= 0; --t) {
        const int g = r.gruppo[std::size_t(m_giro[std::size_t(t) + 1])];
        const int nuovo = r.lotti[std::size_t(g)][std::size_t(c)];
        const int vecchio = m_giro[std::size_t(t) + 1];
        if (nuovo != vecchio) {
            m_pos[std::size_t(vecchio)] = -1;
            m_giro[std::size_t(t) + 1] = nuovo;
            m_pos[std::size_t(nuovo)] = t + 1;
            attiva(nuovo);
            attiva(m_giro[std::size_t(t)]);
            attiva(m_giro[std::size_t(t) + 2]);
        }
        c = da[std::size_t(t)][std::size_t(c)];
    }
    m_lunghezza = migliore;
    return true;
}

// Tries the moves at every point still in the queue until none shortens the walk, then the
// best candidates for the order, and again while that finds a shorter walk.
void Cercatore::ottimizza()
{
    for (;;) {
        while (!m_coda.empty()) {
            if (!avanti())
                return;
            const int a = m_coda.front();
            m_coda.pop_front();
            m_inCoda[std::size_t(a)] = 0;
            if (m_pos[std::size_t(a)] < 0)
                continue;
            if (dueOpt(a) || spostaTratto(a))
                attiva(a);
        }
        if (!lottiMigliori())
            return;
    }
}

// Takes some stops out (either a stop and those nearest to it, or a stretch of the walk) and
// puts each back where it costs least, with its cheapest candidate.
void Cercatore::rovinaERicrea()
{
    const int n = stops();
    if (n >= 8 && m_caso.sotto(3) == 0) {
        // A double bridge: the walk cut into four stretches A B C D becomes A C B D, a change
        // that no single move above makes or undoes.
        const int a = 1 + m_caso.sotto(n - 2), b = 1 + m_caso.sotto(n - 2),
                  c = 1 + m_caso.sotto(n - 2);
        int tagli[3] = {a, b, c};
        std::sort(tagli, tagli + 3);
        if (tagli[0] < tagli[1] && tagli[1] < tagli[2]) {
            std::vector<int> nuovo(m_giro.begin(), m_giro.begin() + tagli[0] + 1);
            nuovo.insert(nuovo.end(), m_giro.begin() + tagli[1] + 1, m_giro.begin() + tagli[2] + 1);
            nuovo.insert(nuovo.end(), m_giro.begin() + tagli[0] + 1, m_giro.begin() + tagli[1] + 1);
            nuovo.insert(nuovo.end(), m_giro.begin() + tagli[2] + 1, m_giro.end());
            for (const int x :
                 {tagli[0], tagli[0] + 1, tagli[1], tagli[1] + 1, tagli[2], tagli[2] + 1})
                attiva(m_giro[std::size_t(x)]);
            m_giro = std::move(nuovo);
            posizioni();
            m_lunghezza = misura();
            return;
        }
    }
    const int massimo = std::max(1, std::min(n / 4 + 1, 25));
    const int quanti = std::min(n, 2 + m_caso.sotto(massimo));
    const int centro = 1 + m_caso.sotto(n);
    std::vector<int> via; // positions
    const int modo = m_caso.sotto(3);
    // Mode 2 centres on any candidate, the lot its group then takes: a change of lot that
    // brings its neighbours along.
    const int forzato = modo == 2 ? 2 + m_caso.sotto(r.k - 2) : -1;
    if (modo != 1) {
        std::vector<int> posti(static_cast<std::size_t>(n));
        std::iota(posti.begin(), posti.end(), 1);
        const int c = forzato >= 0 ? forzato : m_giro[std::size_t(centro)];
        std::stable_sort(posti.begin(), posti.end(), [&](int x, int y) {
            return D(c, m_giro[std::size_t(x)]) < D(c, m_giro[std::size_t(y)]);
        });
        via.assign(posti.begin(), posti.begin() + quanti);
        if (forzato >= 0) {
            const int g = r.gruppo[std::size_t(forzato)];
            const auto suo = std::find_if(posti.begin(), posti.end(), [&](int x) {
                return r.gruppo[std::size_t(m_giro[std::size_t(x)])] == g;
            });
            if (std::find(via.begin(), via.end(), *suo) == via.end())
                via.push_back(*suo);
        }
    } else {
        const int da = std::clamp(centro - m_caso.sotto(quanti), 1, n - quanti + 1);
        for (int x = da; x < da + quanti; ++x)
            via.push_back(x);
    }
    std::vector<int> gruppi;
    std::vector<char> togli(m_giro.size(), 0);
    for (const int x : via) {
        togli[std::size_t(x)] = 1;
        gruppi.push_back(r.gruppo[std::size_t(m_giro[std::size_t(x)])]);
    }
    std::vector<int> resta;
    for (std::size_t x = 0; x < m_giro.size(); ++x) {
        if (togli[x]) {
            m_pos[std::size_t(m_giro[x])] = -1;
            attiva(m_giro[x - 1]);
            attiva(m_giro[x + 1]);
        } else {
            resta.push_back(m_giro[x]);
        }
    }
    m_giro = std::move(resta);
    posizioni();
    for (std::size_t x = gruppi.size(); x > 1; --x)
        std::swap(gruppi[x - 1], gruppi[std::size_t(m_caso.sotto(int(x)))]);
    if (forzato >= 0) {
        const int g = r.gruppo[std::size_t(forzato)];
        gruppi.erase(std::find(gruppi.begin(), gruppi.end(), g));
        std::int64_t migliore = std::numeric_limits<std::int64_t>::max();
        int dopo = 0;
        for (std::size_t j = 0; j + 1 < m_giro.size(); ++j) {
            ++m_mosse;
            const std::int64_t costo =
                D(m_giro[j], forzato) + D(forzato, m_giro[j + 1]) - D(m_giro[j], m_giro[j + 1]);
            if (costo < migliore) {
                migliore = costo;
                dopo = int(j);
            }
        }
        inserisci(forzato, dopo);
    }
    for (const int g : gruppi) {
        int lotto = -1, dopo = 0;
        inserimento(g, lotto, dopo);
        inserisci(lotto, dopo);
    }
    m_lunghezza = misura();
}

Soluzione Cercatore::soluzione(const std::vector<int>& giro) const
{
    Soluzione s;
    for (std::size_t i = 0; i + 1 < giro.size(); ++i) {
        const std::int64_t d =
            p.distanza(r.punto[std::size_t(giro[i])], r.punto[std::size_t(giro[i + 1])]);
        if (d < 0) {
            s.esito = Esito::NessunPercorso;
            s.tappe.clear();
            s.lunghezza = 0;
            return s;
        }
        s.lunghezza += d;
        if (i > 0)
            s.tappe.push_back({r.gruppo[std::size_t(giro[i])], r.punto[std::size_t(giro[i])]});
    }
    return s;
}

Resoconto Cercatore::cerca()
{
    Resoconto esito;
    const auto chiudi = [&](const std::vector<int>& giro) {
        esito.mosse = m_mosse;
        esito.secondi = trascorsiMs() / 1000.0;
        esito.fermata = m_fermata;
        esito.scaduta = m_scaduta;
        if (m_abbandonata) {
            esito.soluzione = {Esito::Interrotto, 0, {}, -1};
            return esito;
        }
        esito.soluzione = soluzione(giro);
        return esito;
    };

    costruisci();
    esito.primaLunghezza = m_lunghezza;
    std::vector<int> migliore = m_giro;
    std::int64_t lunghezza = m_lunghezza;
    auto ultimoAvviso = Orologio::now();
    const auto avvisa = [&](bool sempre) {
        if (!o.migliorato || m_abbandonata)
            return;
        const auto ora = Orologio::now();
        if (!sempre && ora - ultimoAvviso < std::chrono::milliseconds(o.intervalloMs))
            return;
        ultimoAvviso = ora;
        const Soluzione s = soluzione(migliore);
        if (s.esito == Esito::Trovato)
            o.migliorato(s);
    };
    avvisa(true);
    if (!avanti() && m_abbandonata)
        return chiudi(migliore);

    ottimizza();
    if (m_lunghezza < lunghezza) {
        migliore = m_giro;
        lunghezza = m_lunghezza;
        avvisa(false);
    }
    // The bound, once the first walk is improved; it is also given for a search stopped
    // earlier (it takes a tenth of a second at most), only abandoning cuts it short.
    bool limitato = false;
    const auto limita = [&] {
        const std::function<bool()> continua = [this] {
            if (o.continua && !o.continua())
                m_abbandonata = m_basta = true;
            return !m_abbandonata;
        };
        const std::int64_t l = soluzione(migliore).lunghezza;
        esito.limite = std::min(limiteInferiore(p, l, continua), l);
        limitato = true;
    };
    if (!m_basta)
        limita();

    // Record-to-record travel: a round starts from the walk of the round before when that was
    // no more than 3 % longer than the shortest one, and from the shortest one again every
    // hundred rounds without a shorter walk.
    const int rounds = roundsSenzaMiglioramento(r.n);
    std::vector<int> corrente = migliore;
    for (int senza = 0; senza < rounds && r.n > 1 && !m_basta;) {
        if (lunghezza <= esito.limite && soluzione(migliore).lunghezza <= esito.limite)
            break; // nothing can be shorter
        if (senza % 100 == 99)
            corrente = migliore;
        m_giro = corrente;
        posizioni();
        rovinaERicrea();
        ottimizza();
        if (m_lunghezza < lunghezza) {
            migliore = corrente = m_giro;
            lunghezza = m_lunghezza;
            senza = 0;
            avvisa(false);
            continue;
        }
        if (m_lunghezza * 100 <= lunghezza * 103)
            corrente = m_giro;
        ++senza;
    }
    if (!limitato && !m_abbandonata)
        limita();
    m_coda.clear();
    std::fill(m_inCoda.begin(), m_inCoda.end(), 0);
    return chiudi(migliore);
}

// The Held-Karp bound over the graph of limiteInferiore(): node 0 the start, 1 the end, 2 + g
// group g. Costs are whole numbers, the weights real ones; the bound is the largest 1-tree
// value met, rounded up (less a hair, against rounding errors), since a walk's length is whole.
std::int64_t heldKarp(const std::vector<std::int64_t>& costi, int N, std::int64_t noto,
                      const std::function<bool()>& continua)
{
    const auto C = [&](int a, int b) {
        return double(costi[std::size_t(a) * std::size_t(N) + std::size_t(b)]);
    };
    std::vector<double> pi(std::size_t(N), 0.0);
    std::vector<int> grado(static_cast<std::size_t>(N));
    std::vector<double> chiave(static_cast<std::size_t>(N));
    std::vector<int> padre(static_cast<std::size_t>(N));
    std::vector<char> preso(static_cast<std::size_t>(N));
    double migliore = 0;
    double lambda = 2.0;
    int senza = 0;
    for (int iterazione = 0; iterazione < 5000 && lambda > 1e-4; ++iterazione) {
        if (iterazione % 16 == 15 && continua && !continua())
            break;
        // A minimum spanning tree over the nodes 1..N-1 (Prim), then node 0 by its two
        // cheapest edges.
        std::fill(grado.begin(), grado.end(), 0);
        std::fill(preso.begin(), preso.end(), 0);
        std::fill(chiave.begin(), chiave.end(), std::numeric_limits<double>::infinity());
        chiave[1] = 0;
        padre[1] = -1;
        double valore = 0;
        for (int volta = 1; volta < N; ++volta) {
            int v = -1;
            for (int x = 1; x < N; ++x) {
                if (!preso[std::size_t(x)] &&
                    (v < 0 || chiave[std::size_t(x)] < chiave[std::size_t(v)]))
                    v = x;
            }
            preso[std::size_t(v)] = 1;
            valore += chiave[std::size_t(v)];
            if (padre[std::size_t(v)] >= 0) {
                ++grado[std::size_t(v)];
                ++grado[std::size_t(padre[std::size_t(v)])];
            }
            for (int x = 1; x < N; ++x) {
                if (preso[std::size_t(x)])
                    continue;
                const double c = C(v, x) + pi[std::size_t(v)] + pi[std::size_t(x)];
                if (c < chiave[std::size_t(x)]) {
                    chiave[std::size_t(x)] = c;
                    padre[std::size_t(x)] = v;
                }
            }
        }
        int primo = -1, secondo = -1;
        for (int x = 1; x < N; ++x) {
            const double c = C(0, x) + pi[std::size_t(x)];
            if (primo < 0 || c < C(0, primo) + pi[std::size_t(primo)]) {
                secondo = primo;
                primo = x;
            } else if (secondo < 0 || c < C(0, secondo) + pi[std::size_t(secondo)]) {
                secondo = x;
            }
        }
        valore += C(0, primo) + pi[std::size_t(primo)] + C(0, secondo) + pi[std::size_t(secondo)];
        grado[0] = 2;
        ++grado[std::size_t(primo)];
        ++grado[std::size_t(secondo)];
        double somma = 0;
        for (int x = 0; x < N; ++x)
            somma += pi[std::size_t(x)];
        valore -= 2 * somma;
        if (valore > migliore + 1e-9) {
            migliore = valore;
            senza = 0;
        } else if (++senza >= 40) {
            lambda /= 2;
            senza = 0;
        }
        if (std::ceil(migliore - 1e-6) >= double(noto))
            break;
        double norma = 0;
        for (int x = 0; x < N; ++x)
            norma += double((grado[std::size_t(x)] - 2) * (grado[std::size_t(x)] - 2));
        if (norma == 0)
            break; // the 1-tree is a tour: the bound can rise no further
        const double passo = lambda * std::max(1.0, double(noto) - valore) / norma;
        for (int x = 0; x < N; ++x)
            pi[std::size_t(x)] += passo * (grado[std::size_t(x)] - 2);
    }
    return std::int64_t(std::max(0.0, std::ceil(migliore - 1e-6)));
}

// Whether no leg is longer than a detour through a third point: then leaving stops out of a walk
// never makes it longer (the floor's distances are shortest walks, and always so).
bool metrica(const Problema& p)
{
    const int k = p.numPunti;
    for (int c = 0; c < k; ++c) {
        for (int a = 0; a < k; ++a) {
            const std::int64_t ac = p.distanza(a, c);
            if (ac < 0)
                continue;
            for (int b = 0; b < k; ++b) {
                const std::int64_t cb = p.distanza(c, b), ab = p.distanza(a, b);
                if (cb >= 0 && (ab < 0 || ab > ac + cb))
                    return false;
            }
        }
    }
    return true;
}

// Groups far apart from each other and from the start and the end, MaxGruppi of them, picked one
// by one: first the one given, then each time the group whose nearest candidate lies farthest
// from the candidates already picked.
std::vector<int> lontani(const Rete& r, int primo)
{
    std::vector<std::int64_t> vicino(std::size_t(r.n), std::numeric_limits<std::int64_t>::max());
    std::vector<int> scelti;
    const auto prendi = [&](int g) {
        scelti.push_back(g);
        vicino[std::size_t(g)] = -1;
        for (int h = 0; h < r.n; ++h) {
            if (vicino[std::size_t(h)] < 0)
                continue;
            for (const int c : r.lotti[std::size_t(g)]) {
                for (const int d : r.lotti[std::size_t(h)])
                    vicino[std::size_t(h)] = std::min(vicino[std::size_t(h)], r.D(c, d));
            }
        }
    };
    for (int h = 0; h < r.n; ++h) {
        for (const int d : r.lotti[std::size_t(h)])
            vicino[std::size_t(h)] = std::min({vicino[std::size_t(h)], r.D(0, d), r.D(1, d)});
    }
    prendi(primo);
    while (int(scelti.size()) < std::min(r.n, MaxGruppi)) {
        const auto g = std::max_element(vicino.begin(), vicino.end());
        prendi(int(g - vicino.begin()));
    }
    return scelti;
}

} // namespace

std::int64_t limiteSottoinsieme(const Problema& p, const std::vector<int>& gruppi,
                                const std::function<bool()>& continua)
{
    Problema parte = p;
    parte.gruppi.clear();
    for (const int g : gruppi)
        parte.gruppi.push_back(p.gruppi[std::size_t(g)]);
    const Soluzione s = risolvi(
        parte, continua ? continua : [] { return true; });
    return s.esito == Esito::Trovato ? s.lunghezza : 0;
}

int roundsSenzaMiglioramento(int gruppi)
{
    return gruppi <= 40 ? 6000 : 1000 + 20 * gruppi;
}

Resoconto migliora(const Problema& p, const OpzioniMiglioramento& o)
{
    Resoconto esito;
    if (o.continua && !o.continua()) {
        esito.soluzione = {Esito::Interrotto, 0, {}, -1};
        return esito;
    }
    Rete r;
    esito.soluzione = prepara(p, r);
    if (esito.soluzione.esito != Esito::Trovato)
        return esito;
    if (r.n == 0) {
        esito.soluzione.lunghezza = esito.limite = esito.primaLunghezza = p.distanza(0, 1);
        return esito;
    }
    Cercatore c(p, r, o);
    return c.cerca();
}

std::int64_t limiteInferiore(const Problema& p, std::int64_t noto,
                             const std::function<bool()>& continua)
{
    Rete r;
    if (prepara(p, r).esito != Esito::Trovato)
        return 0;
    if (r.n == 0)
        return p.distanza(0, 1);
    const int N = r.n + 2;
    const auto verso = [&p](int a, int b) {
        const std::int64_t x = p.distanza(a, b), y = p.distanza(b, a);
        return x < 0 ? (y < 0 ? Lontano : y) : (y < 0 ? x : std::min(x, y));
    };
    std::vector<std::int64_t> costi(std::size_t(N) * std::size_t(N), Lontano);
    const auto metti = [&](int a, int b, std::int64_t c) {
        std::int64_t& x = costi[std::size_t(a) * std::size_t(N) + std::size_t(b)];
        x = std::min(x, c);
        costi[std::size_t(b) * std::size_t(N) + std::size_t(a)] = x;
    };
    metti(0, 1, 0);
    for (int a = 2; a < r.k; ++a) {
        const int ga = 2 + r.gruppo[std::size_t(a)];
        const int pa = r.punto[std::size_t(a)];
        metti(0, ga, p.distanza(0, pa)); // reached: not negative
        if (const std::int64_t x = p.distanza(pa, 1); x >= 0)
            metti(1, ga, x);
        for (int b = a + 1; b < r.k; ++b) {
            const int gb = 2 + r.gruppo[std::size_t(b)];
            if (gb != ga)
                metti(ga, gb, verso(pa, r.punto[std::size_t(b)]));
        }
    }
    std::int64_t limite = heldKarp(costi, N, noto, continua);
    // Past the exact programme's reach, with several lots to an article, the exact walk through
    // a few groups far apart is often longer than the bound above, and no walk through them all
    // is shorter on a floor, where leaving a stop out never lengthens a walk. A few such sets,
    // each begun at another of the groups farthest from the start and the end.
    bool lotti = false;
    for (const std::vector<int>& g : r.lotti)
        lotti = lotti || g.size() > 1;
    if (r.n <= MaxGruppi || !lotti || limite >= noto || !metrica(p))
        return limite;
    std::vector<int> ordine(std::size_t(r.n));
    std::iota(ordine.begin(), ordine.end(), 0);
    std::vector<std::int64_t> lontananza(std::size_t(r.n),
                                         std::numeric_limits<std::int64_t>::max());
    for (int g = 0; g < r.n; ++g) {
        for (const int d : r.lotti[std::size_t(g)])
            lontananza[std::size_t(g)] =
                std::min({lontananza[std::size_t(g)], r.D(0, d), r.D(1, d)});
    }
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        return lontananza[std::size_t(a)] > lontananza[std::size_t(b)];
    });
    for (int volta = 0; volta < 4 && volta < r.n; ++volta) {
        std::vector<int> gruppi;
        for (const int g : lontani(r, ordine[std::size_t(volta)]))
            gruppi.push_back(g);
        // The groups of the problem, as r numbers them: the same order.
        limite = std::max(limite, limiteSottoinsieme(p, gruppi, continua));
        if (continua && !continua())
            break;
    }
    return std::min(limite, noto);
}

} // namespace giro

#include "giro.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <limits>
#include <memory>

namespace giro {

namespace {

// Rows of the programme between two calls of continua().
constexpr unsigned RighePerControllo = 32;

// The candidates the start reaches, group after group: the programme's entries. "Lot" below is
// one such entry (a candidate as a member of one group).
struct Preparato
{
    int n = 0;              // groups
    int k = 0;              // lots, in group order
    int kp = 0;             // a row's length: k rounded up to whole vectors
    std::vector<int> offs;  // the lots of group g: offs[g]..offs[g + 1] - 1
    std::vector<int> punto; // per lot, its point
    std::vector<int> gruppo;
    std::vector<std::int64_t> inizio; // per lot: from the start (always reached)
    std::vector<std::int64_t> fine;   // per lot: to the end, negative when it cannot be reached
    std::vector<std::int64_t> tra;    // tra[w * k + v]: from lot v to lot w, or negative
    std::int64_t massimo = 0;         // the longest leg that can be walked
};

// The programme in T: T has room for twice the sentinel Inf, which stands for "no walk", and a
// real walk stays below it. Rows are indexed by the set of groups visited, each holding for
// every lot the shortest walk from the start through those groups ending on that lot (Inf for
// lots outside the set). A row is filled from the rows of its subsets with one group fewer as
// a min-plus product with one row of the transposed leg table, over a contiguous stretch of
// lots: the loop the compiler turns into vector instructions.
template <class T> class ProgrammaDinamico
{
public:
    static constexpr T Inf = std::numeric_limits<T>::max() / 2;

    explicit ProgrammaDinamico(const Preparato& q)
        : q(q), kp(std::size_t(q.kp)), tra(std::size_t(q.k) * kp, Inf),
          righe(new T[(std::size_t(1) << q.n) * kp])
    {
        for (int w = 0; w < q.k; ++w) {
            for (int v = 0; v < q.k; ++v) {
                const std::int64_t d = q.tra[std::size_t(w * q.k + v)];
                if (d >= 0)
                    tra[std::size_t(w) * kp + std::size_t(v)] = T(d);
            }
        }
    }

    bool calcola(const std::function<bool()>& continua)
    {
        const unsigned tutti = (1u << q.n) - 1;
        for (unsigned mask = 1; mask <= tutti; ++mask) {
            if (mask % RighePerControllo == 0 && !continua())
                return false;
            T* riga = righe.get() + mask * kp;
            std::fill(riga, riga + kp, Inf);
            if (std::has_single_bit(mask)) {
                const int g = std::countr_zero(mask);
                for (int w = q.offs[std::size_t(g)]; w < q.offs[std::size_t(g + 1)]; ++w)
                    riga[w] = T(q.inizio[std::size_t(w)]);
                continue;
            }
            for (unsigned r = mask; r; r &= r - 1) {
                const int g = std::countr_zero(r);
                const unsigned prima = mask & ~(1u << g);
                // The lots of the groups in prima lie between those of its lowest and highest.
                const int da = q.offs[std::size_t(std::countr_zero(prima))];
                const int a = q.offs[std::size_t(32 - std::countl_zero(prima))];
                const T* precedente = righe.get() + prima * kp;
                for (int w = q.offs[std::size_t(g)]; w < q.offs[std::size_t(g + 1)]; ++w)
                    riga[w] = minimoPiu(precedente, tra.data() + std::size_t(w) * kp, da, a);
            }
        }
        return true;
    }

    // The walk: the last lot is the one with the shortest way on to the end; each earlier one
    // is a lot of the row with one group fewer that gives the later lot's entry.
    Soluzione percorso() const
    {
        const unsigned tutti = (1u << q.n) - 1;
        const T* ultima = righe.get() + tutti * kp;
        std::int64_t migliore = -1;
        int w = -1;
        for (int v = 0; v < q.k; ++v) {
            if (ultima[v] >= Inf || q.fine[std::size_t(v)] < 0)
                continue;
            const std::int64_t l = std::int64_t(ultima[v]) + q.fine[std::size_t(v)];
            if (w < 0 || l < migliore) {
                migliore = l;
                w = v;
            }
        }
        Soluzione s;
        if (w < 0) {
            s.esito = Esito::NessunPercorso;
            return s;
        }
        s.lunghezza = migliore;
        std::vector<int> lotti{w};
        for (unsigned mask = tutti; !std::has_single_bit(mask);) {
            const unsigned prima = mask & ~(1u << q.gruppo[std::size_t(w)]);
            const T* precedente = righe.get() + prima * kp;
            const T voluto = righe[mask * kp + std::size_t(w)];
            const T* gamba = tra.data() + std::size_t(w) * kp;
            int v = 0;
            while (precedente[v] >= Inf || T(precedente[v] + gamba[v]) != voluto)
                ++v; // one of the lots of prima gave voluto: the loop ends before q.k
            assert(v < q.k);
            lotti.push_back(v);
            w = v;
            mask = prima;
        }
        std::reverse(lotti.begin(), lotti.end());
        for (const int l : lotti)
            s.tappe.push_back({q.gruppo[std::size_t(l)], q.punto[std::size_t(l)]});
        return s;
    }

private:
    static T minimoPiu(const T* precedente, const T* gamba, int da, int a)
    {
        T minimo = Inf;
        for (int v = da; v < a; ++v)
            minimo = std::min(minimo, T(precedente[v] + gamba[v]));
        return minimo;
    }

    const Preparato& q;
    std::size_t kp;
    std::vector<T> tra;
    // Not cleared on creation: every row is written before it is read.
    std::unique_ptr<T[]> righe;
};

template <class T> Soluzione risolviIn(const Preparato& q, const std::function<bool()>& continua)
{
    ProgrammaDinamico<T> programma(q);
    if (!programma.calcola(continua))
        return {Esito::Interrotto, 0, {}, -1};
    return programma.percorso();
}

// A walk of n legs of at most massimo each stays below T's sentinel.
template <class T> bool basta(const Preparato& q)
{
    return (std::int64_t(q.n) + 1) * q.massimo < std::int64_t(ProgrammaDinamico<T>::Inf);
}

} // namespace

Soluzione risolvi(const Problema& p, const std::function<bool()>& continua)
{
    Soluzione s;
    if (!continua())
        return {Esito::Interrotto, 0, {}, -1};
    const std::int64_t diretta = p.distanza(0, 1);
    if (diretta < 0) {
        s.esito = Esito::FineIrraggiungibile;
        return s;
    }
    if (p.gruppi.empty()) {
        s.lunghezza = diretta;
        return s;
    }

    Preparato q;
    q.n = int(p.gruppi.size());
    q.offs.push_back(0);
    for (int g = 0; g < q.n; ++g) {
        const std::vector<int>& gruppo = p.gruppi[std::size_t(g)];
        if (gruppo.empty()) {
            s.esito = Esito::GruppoVuoto;
            s.gruppo = g;
            return s;
        }
        for (const int c : gruppo) {
            if (const std::int64_t d = p.distanza(0, c); d >= 0) {
                q.punto.push_back(c);
                q.gruppo.push_back(g);
                q.inizio.push_back(d);
                q.fine.push_back(p.distanza(c, 1));
                q.massimo = std::max({q.massimo, d, q.fine.back()});
            }
        }
        if (int(q.punto.size()) == q.offs.back()) {
            s.esito = Esito::GruppoIrraggiungibile;
            s.gruppo = g;
            return s;
        }
        q.offs.push_back(int(q.punto.size()));
    }
    q.k = int(q.punto.size());
    q.kp = (q.k + 15) / 16 * 16;
    q.tra.resize(std::size_t(q.k) * std::size_t(q.k));
    for (int w = 0; w < q.k; ++w) {
        for (int v = 0; v < q.k; ++v) {
            const std::int64_t d = p.distanza(q.punto[std::size_t(v)], q.punto[std::size_t(w)]);
            q.tra[std::size_t(w * q.k + v)] = d;
            q.massimo = std::max(q.massimo, d);
        }
    }
    if (basta<std::int16_t>(q))
        return risolviIn<std::int16_t>(q, continua);
    if (basta<std::int32_t>(q))
        return risolviIn<std::int32_t>(q, continua);
    return risolviIn<std::int64_t>(q, continua);
}

} // namespace giro

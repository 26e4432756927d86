#include "misura.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace misura {

namespace {

constexpr std::array<int, 8> Fatt{1, 1, 2, 6, 24, 120, 720, 5040};

// For every set of stops: how many, their positions in increasing order (the first eight), and
// the sets of one to five stops by size, each size in increasing order.
struct Insiemi
{
    std::array<std::uint8_t, 1 << MaxTappe> conta{};
    std::array<std::array<std::uint8_t, 8>, 1 << MaxTappe> membri{};
    std::array<std::uint16_t, 10 + 45 + 120 + 210 + 252> perTaglia{};
    std::array<int, 7> inizio{}; // sets of size k: perTaglia[inizio[k]..inizio[k + 1] - 1]

    constexpr Insiemi()
    {
        for (unsigned mask = 0; mask < conta.size(); ++mask) {
            int k = 0;
            for (int i = 0; i < MaxTappe; ++i) {
                if (mask & (1u << i)) {
                    if (k < 8)
                        membri[mask][std::size_t(k)] = std::uint8_t(i);
                    ++k;
                }
            }
            conta[mask] = std::uint8_t(k);
        }
        int o = 0;
        for (int k = 1; k <= 5; ++k) {
            inizio[std::size_t(k)] = o;
            for (unsigned mask = 1; mask < conta.size(); ++mask)
                if (conta[mask] == k)
                    perTaglia[std::size_t(o++)] = std::uint16_t(mask);
        }
        inizio[6] = o;
    }
};
constexpr Insiemi insiemi{};

const std::uint8_t* membri(unsigned liberi)
{
    return insiemi.membri[liberi].data();
}

// Calls f on every set of k stops among the first n, in increasing order; with tra, on those
// that have a stop in it alone.
template <class F> void perOgni(int k, int n, F f, unsigned tra = ~0u)
{
    const unsigned tutti = 1u << n;
    for (int i = insiemi.inizio[std::size_t(k)]; i < insiemi.inizio[std::size_t(k + 1)]; ++i) {
        const unsigned mask = insiemi.perTaglia[std::size_t(i)];
        if (mask >= tutti)
            break;
        if (mask & tra)
            f(mask);
    }
}

} // namespace

int conta(unsigned liberi)
{
    return insiemi.conta[liberi];
}

namespace {

namespace portabile {
using V = int __attribute__((vector_size(16)));
#define CORSIE_FN __attribute__((always_inline)) inline
#include "corsie.inc"
#undef CORSIE_FN

int nodo(const Code& code, const Distanze& D, int p, int base, unsigned liberi)
{
    return nodoMin(code, D, p, base, liberi);
}
void cinque(const Code& code, const Distanze& D, unsigned liberi, int* dst)
{
    rigaCinque(code, D, liberi, dst);
}
} // namespace portabile

#if defined(__x86_64__)
namespace avx2 {
using V = int __attribute__((vector_size(32)));
#define CORSIE_FN __attribute__((always_inline, target("avx2"))) inline
#include "corsie.inc"
#undef CORSIE_FN

__attribute__((target("avx2"))) int nodo(const Code& code, const Distanze& D, int p, int base,
                                         unsigned liberi)
{
    return nodoMin(code, D, p, base, liberi);
}
__attribute__((target("avx2"))) void cinque(const Code& code, const Distanze& D, unsigned liberi,
                                            int* dst)
{
    rigaCinque(code, D, liberi, dst);
}
} // namespace avx2
#endif

struct Nuclei
{
    int (*nodo)(const Code&, const Distanze&, int, int, unsigned);
    void (*cinque)(const Code&, const Distanze&, unsigned, int*);
};

// Whether the CPU has AVX2 (and the system saves its registers): asked once, at start-up.
bool haAvx2()
{
#if defined(__x86_64__)
    __builtin_cpu_init(); // this may run before the runtime's own initialisation does it
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

Via viaMigliore()
{
#if defined(__x86_64__)
    if (haAvx2())
        return Via::Avx2;
#endif
    return Via::Portabile;
}

Nuclei nuclei(Via via)
{
#if defined(__x86_64__)
    if (via == Via::Avx2)
        return {&avx2::nodo, &avx2::cinque};
#endif
    (void)via;
    return {&portabile::nodo, &portabile::cinque};
}

Via g_via = viaMigliore();
Nuclei g_nuclei = nuclei(g_via);

// The index (0-based, lexicographic order of the orders) of the first order of liberi entered
// from p whose route is minimo long, where minimo is the shortest of them: the kernels find the
// part that holds it, and only the 120 orders of its five-stop block are looked at one by one.
int cerca(const Code& code, const Distanze& D, int p, int base, unsigned liberi, int minimo)
{
    const int k = conta(liberi);
    const std::uint8_t* s = membri(liberi);
    const auto& Dp = D[std::size_t(p)];
    if (k > 5) {
        for (int u = 0; u < k; ++u) {
            const unsigned resto = liberi & ~(1u << s[u]);
            const int b = base + Dp[s[u]];
            if (g_nuclei.nodo(code, D, s[u], b, resto) == minimo)
                return u * Fatt[std::size_t(k - 1)] + cerca(code, D, s[u], b, resto, minimo);
        }
        return -1; // not reached: minimo is one of them
    }
    if (k == 5) {
        const int* r = code.riga(liberi);
        for (int g = 0; g < 5; ++g)
            for (int h = 0; h < 4; ++h)
                for (int j = 0; j < 6; ++j)
                    if (base + Dp[s[g]] + r[g * 24 + j * 4 + h] == minimo)
                        return g * 24 + h * 6 + j;
        return -1;
    }
    for (int i = 0; i < Fatt[std::size_t(k)]; ++i)
        if (base + Dp[s[i / Fatt[std::size_t(k - 1)]]] + code.voce(liberi, i) == minimo)
            return i;
    return -1;
}

} // namespace

const char* nomeVia(Via via)
{
    switch (via) {
    case Via::Portabile:
        return "portabile";
    case Via::Avx2:
        return "avx2";
    }
    return "?";
}

bool viaDisponibile(Via via)
{
    switch (via) {
    case Via::Portabile:
        return true;
    case Via::Avx2:
        return haAvx2();
    }
    return false;
}

Via viaInUso()
{
    return g_via;
}

bool forzaVia(Via via)
{
    if (!viaDisponibile(via))
        return false;
    g_via = via;
    g_nuclei = nuclei(via);
    return true;
}

void viaAutomatica()
{
    forzaVia(viaMigliore());
}

int Code::voce(unsigned liberi, int i) const
{
    const int* r = riga(liberi);
    switch (conta(liberi)) {
    case 4: // h 6 + j is stored at j 4 + h
        return r[(i % 6) * 4 + i / 6];
    case 5: // g 24 + h 6 + j is stored at g 24 + j 4 + h
        return r[i / 24 * 24 + (i % 6) * 4 + i % 24 / 6];
    default:
        return r[i];
    }
}

void Code::costruisci(const Distanze& D, int n, unsigned cambiate)
{
    if (n != m_n) {
        cambiate = ~0u;
        int off = 0;
        for (int k = 5; k >= 1; --k)
            perOgni(k, n, [&](unsigned mask) {
                m_offs[mask] = off;
                off += Fatt[std::size_t(k)];
            });
        m_n = n;
    }
    const std::size_t uscita = std::size_t(n + 1);
    auto X = [&](int a) { return D[std::size_t(a)][uscita]; };
    auto d = [&](int a, int b) { return D[std::size_t(a)][std::size_t(b)]; };
    // Up to three stops the orders are in lexicographic order, written out.
    perOgni(
        1, n, [&](unsigned mask) { m_pool[std::size_t(m_offs[mask])] = X(membri(mask)[0]); },
        cambiate);
    if (n >= 2)
        perOgni(
            2, n,
            [&](unsigned mask) {
                const int a = membri(mask)[0], b = membri(mask)[1];
                int* r = m_pool.data() + m_offs[mask];
                r[0] = d(a, b) + X(b);
                r[1] = d(b, a) + X(a);
            },
            cambiate);
    if (n >= 3)
        perOgni(
            3, n,
            [&](unsigned mask) {
                const int a = membri(mask)[0], b = membri(mask)[1], c = membri(mask)[2];
                int* r = m_pool.data() + m_offs[mask];
                r[0] = d(a, b) + d(b, c) + X(c);
                r[1] = d(a, c) + d(c, b) + X(b);
                r[2] = d(b, a) + d(a, c) + X(c);
                r[3] = d(b, c) + d(c, a) + X(a);
                r[4] = d(c, a) + d(a, b) + X(b);
                r[5] = d(c, b) + d(b, a) + X(a);
            },
            cambiate);
    // Four stops: entry j 4 + h begins with the h-th stop and goes on as the j-th order of the
    // other three, so that a five-stop row adds its second legs with one four-lane pattern.
    if (n >= 4)
        perOgni(
            4, n,
            [&](unsigned mask) {
                const std::uint8_t* s = membri(mask);
                int* dst = m_pool.data() + m_offs[mask];
                for (int h = 0; h < 4; ++h) {
                    const unsigned tre = mask & ~(1u << s[h]);
                    const int* src = riga(tre);
                    const std::uint8_t* t = membri(tre);
                    const auto& Dh = D[s[h]];
                    for (int j = 0; j < 6; ++j)
                        dst[j * 4 + h] = Dh[t[j / 2]] + src[j];
                }
            },
            cambiate);
    if (n >= 5)
        perOgni(
            5, n,
            [&](unsigned mask) { g_nuclei.cinque(*this, D, mask, m_pool.data() + m_offs[mask]); },
            cambiate);
}

Minimo misura(const Code& code, const Distanze& D, int p, int base, unsigned liberi, int soglia)
{
    const int k = conta(liberi);
    int minimo = INT_MAX;
    if (k >= 5) {
        minimo = g_nuclei.nodo(code, D, p, base, liberi);
    } else {
        const std::uint8_t* s = membri(liberi);
        const int* r = code.riga(liberi);
        const int f = Fatt[std::size_t(k - 1)];
        // Every entry of the row with the leg from p to its first stop; for four stops the
        // h-th stop's orders are the entries j 4 + h.
        for (int i = 0; i < Fatt[std::size_t(k)]; ++i) {
            const int g = k == 4 ? i % 4 : i / f;
            minimo = std::min(minimo, base + D[std::size_t(p)][s[g]] + r[i]);
        }
    }
    if (minimo >= soglia)
        return {minimo, -1};
    return {minimo, cerca(code, D, p, base, liberi, minimo)};
}

} // namespace misura

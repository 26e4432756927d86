#pragma once

#include <array>
#include <cstdint>

// The lengths of the routes of one lot combination, measured many at a time. Plain C++ with no
// toolkit. The points are 0..n-1 the stops (by their position in the lot combination), n the
// trolley and n + 1 the exit; a set of stops is a bit set of their positions.
namespace misura {

constexpr int MaxTappe = 10;
constexpr int MaxPunti = MaxTappe + 2;
// The most stops whose every order one call of misura() measures.
constexpr int MaxNodo = 7;

using Distanze = std::array<std::array<int, MaxPunti>, MaxPunti>;

// The code paths that measure the routes. All give the same lengths; they differ only in the
// instructions they use.
enum class Via {
    Portabile, // the compiler's 128-bit vectors on the baseline instruction set: any CPU
    Avx2,      // 256-bit integer vectors, on x86-64 CPUs that have them
};

const char* nomeVia(Via via);
bool viaDisponibile(Via via);
// The path every search takes: the widest this CPU runs, unless forzaVia() chose another.
Via viaInUso();
// For the tests and the benchmark: every later search takes via, if this CPU runs it; returns
// whether it does (if not, nothing changes).
bool forzaVia(Via via);
// Back to the widest path this CPU runs.
void viaAutomatica();

// For every set of one to five stops, the length of each of its orders from the order's first
// stop through the others to the exit. The entry point is not part of it: a route adds its
// entry leg to an entry of the row, so one row serves every point its set is entered from.
class Code
{
public:
    // Builds the rows for the stops 0..n-1 (1 <= n <= MaxTappe) and the exit n + 1 of D: those
    // of the sets with a stop in the bit set cambiate, the others kept as the last call left
    // them (every row when n is not the last call's).
    void costruisci(const Distanze& D, int n, unsigned cambiate = ~0u);

    // The row of the set liberi (one to five stops, among those built). Its orders are stored
    // grouped by first stop (the orders of a set of k stops that begin with its g-th stop are
    // the entries g (k-1)! to (g+1) (k-1)! - 1), but within a group of a four- or five-stop
    // set in an order of their own; voce() gives them in lexicographic order.
    const int* riga(unsigned liberi) const { return m_pool.data() + m_offs[liberi]; }

    // The length of the i-th order (0-based, lexicographic order of the positions) of liberi.
    int voce(unsigned liberi, int i) const;

private:
    // Sum over k = 1..5 of C(10, k) k!; the five-stop rows come first, each on 32 bytes.
    static constexpr int Voci = 30240 + 5040 + 720 + 90 + 10;
    // Not cleared on creation: a search touches only the rows it builds.
    alignas(64) std::array<int, Voci> m_pool;
    std::array<int, 1 << MaxTappe> m_offs;
    int m_n = 0; // the stops m_offs is laid out for
};

struct Minimo
{
    int lunghezza = 0; // the shortest of the routes measured
    int indice = -1;   // the first route of that length, counting the orders in lexicographic
                       // order from 0; -1 when lunghezza is not below the threshold
};

// Measures every order of the stops in liberi (1 to MaxNodo of them, among those the rows were
// built for) entered from point p after a route of length base up to p: the route of an order
// is base + D[p][its first stop] + its entry in the rows. Up to 7! = 5040 routes.
Minimo misura(const Code& code, const Distanze& D, int p, int base, unsigned liberi, int soglia);

// The number of stops in liberi.
int conta(unsigned liberi);

} // namespace misura

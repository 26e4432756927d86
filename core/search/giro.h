#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The shortest walk from a start through one point of every group to an end, found exactly by
// a dynamic programme over (set of groups visited, point last visited). Plain C++ with no
// toolkit, over a table of distances; the exact route search builds it from the warehouse.
namespace giro {

// The most groups a walk takes: the programme keeps 2^MaxGruppi rows of one entry per point.
constexpr int MaxGruppi = 15;

// The points are 0 the start, 1 the end, 2..numPunti-1 the candidates; a group is a set of
// candidates, one of which the walk must visit. A candidate may belong to several groups.
struct Problema
{
    int numPunti = 2;
    // numPunti x numPunti entries: distanze[a * numPunti + b] is the length of the walk from
    // point a to point b, negative when no walk joins them. 0 <= length < 2^40.
    std::vector<std::int64_t> distanze;
    // At most MaxGruppi groups of candidates (each 2..numPunti-1).
    std::vector<std::vector<int>> gruppi;

    std::int64_t distanza(int a, int b) const
    {
        return distanze[std::size_t(a) * std::size_t(numPunti) + std::size_t(b)];
    }
};

enum class Esito {
    Trovato,               // see Soluzione::tappe
    Interrotto,            // continua() answered false
    FineIrraggiungibile,   // no walk from the start to the end
    GruppoVuoto,           // Soluzione::gruppo has no candidate
    GruppoIrraggiungibile, // no candidate of Soluzione::gruppo can be reached from the start
    NessunPercorso,        // each can be reached, but no walk joins them all (a one-way table)
};

struct Tappa
{
    int gruppo = 0;
    int punto = 0;
};

struct Soluzione
{
    Esito esito = Esito::Trovato;
    std::int64_t lunghezza = 0; // Trovato: the length of the walk, start and end included
    std::vector<Tappa> tappe;   // Trovato: one per group, in visiting order
    int gruppo = -1;            // GruppoVuoto, GruppoIrraggiungibile: the first such group
};

// A shortest walk start -> one candidate of every group -> end; among walks of equal length any
// one. A candidate the start cannot reach is no choice, and an end it cannot reach means no
// walk (on a floor, what the start cannot reach no walk from it reaches). continua is called at
// least once for every 64 rows of the programme (a few milliseconds at most) and before the
// programme starts; when it answers false the search stops with Interrotto. Memory: 2^groups rows
// of as many entries as there are candidates in all groups, each entry 2 bytes when every walk is
// short enough (under 16383 in all), else 4 or 8.
Soluzione risolvi(const Problema& p, const std::function<bool()>& continua);

} // namespace giro

#pragma once

#include "core/search/giro.h"

#include <cstdint>
#include <functional>

// A short walk for pick lists too long for the exact programme of giro.h: a walk start -> one
// candidate of every group -> end built by cheapest insertion (each group's candidate chosen as
// it is inserted) and then improved by moves over the order and the candidates until no move
// shortens it: reversing a stretch of the walk, moving a stretch of one to three stops elsewhere
// (either way round), moving a stop to another place with another candidate of its group,
// choosing the best candidate of every group for the order as it stands, and removing several
// stops and inserting them again. Beside it, a length that no walk can beat.
//
// Deterministic: the moves are tried in a fixed order, and the stops taken out for reinsertion
// are drawn from a generator with a fixed seed, so a search that ends because nothing improves
// gives the same walk for the same problem on every machine. The work is bounded by rounds of
// reinsertion, not by time: the search ends after RoundsSenzaMiglioramento(groups) rounds in a
// row that bring no shorter walk. The time limit only cuts it short (on a slow machine).
//
// The table is taken as the same both ways, as the floor's distances are; a one-way table is
// measured, for the moves, by the longer way of each pair, and the walk's length is always the
// sum of its legs as the table gives them.
namespace giro {

struct OpzioniMiglioramento
{
    // Called every few thousand moves and before anything is measured; false abandons the
    // search (Esito::Interrotto), as for risolvi().
    std::function<bool()> continua;
    // Called with continua; true ends the search with the shortest walk found so far.
    std::function<bool()> ferma;
    // A walk shorter than every earlier one (the first one built included); the walk's legs are
    // valid and its length exact. Called at most every intervalloMs milliseconds, but always for
    // the first walk; the last one is the result.
    std::function<void(const Soluzione&)> migliorato;
    int intervalloMs = 50;
    // After this many milliseconds the search ends with the shortest walk so far; 0: no limit.
    int limiteMs = 0;
};

struct Resoconto
{
    Soluzione soluzione;             // esito as risolvi() gives it
    std::uint64_t mosse = 0;         // moves measured
    double secondi = 0;              // time taken
    bool fermata = false;            // ferma() said so
    bool scaduta = false;            // the time limit cut it short
    std::int64_t limite = 0;         // Trovato: no walk is shorter (limiteInferiore())
    std::int64_t primaLunghezza = 0; // the walk built before any move
};

// The rounds of reinsertion in a row without a shorter walk after which the search ends.
int roundsSenzaMiglioramento(int gruppi);

// The search; see above. Any number of groups.
Resoconto migliora(const Problema& p, const OpzioniMiglioramento& o);

// A length that no walk start -> one candidate of every group -> end is shorter than: a
// Held-Karp bound (minimum 1-trees under Lagrangian weights found by subgradient steps) over
// the groups, where two groups are as far apart as their nearest candidates, the start as far
// from a group as its nearest candidate is, likewise the end, and the start and the end are
// joined at no cost. Every walk is a tour of that graph at least as long, so the bound holds for
// every choice of candidates. noto is the length of a known walk (it steers the steps; the bound
// stops rising when it reaches it). Candidates the start does not reach are left out, as the
// walks leave them out; groups of risolvi()'s refusals give 0. continua as above (false: the
// bound reached so far). Past MaxGruppi groups with several candidates to some, and on a table
// where no leg is longer than a detour (limiteSottoinsieme()), the bound is also the longest of
// the shortest walks through a few sets of MaxGruppi groups far apart, when that is higher.
std::int64_t limiteInferiore(const Problema& p, std::int64_t noto,
                             const std::function<bool()>& continua = {});

// The length of the shortest walk through the groups named (indices into p.gruppi, at most
// MaxGruppi), found by risolvi(): on a table where no leg is longer than a detour through a third
// point (the floor's), no walk through every group is shorter. 0 when there is no such walk or
// continua stopped it.
std::int64_t limiteSottoinsieme(const Problema& p, const std::vector<int>& gruppi,
                                const std::function<bool()>& continua = {});

} // namespace giro

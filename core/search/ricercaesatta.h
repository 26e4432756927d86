#pragma once

#include "core/search/giro.h"
#include "core/search/ricerca.h"

// The route search past the exhaustive search's limits: more than NumLocazioni picked articles,
// or more than 36 lot combinations. It finds a shortest walk trolley -> one lot of every picked
// article -> exit exactly, choosing each article's lot inside the search (see core/search/
// giro.h), on the distances of the floor (core/search/distanze.h). cercaPercorso() hands such
// pick lists to it; within the limits it never runs.

// The most picked articles the exact search takes.
constexpr int MaxPrelieviEsatti = giro::MaxGruppi;

// Whether cercaPercorso() hands the pick list to the exact search: more than NumLocazioni items,
// or every lot count m.PartiteLista[1..n] at least 1 and their product above 36 (computed without
// overflow; NumCombinazioni is not read). A list within the limits, or one with a lot count
// below 1 among at most NumLocazioni items, stays with the exhaustive search, which refuses the
// latter as always.
bool serveRicercaEsatta(const Modello& m, const QStringList& prelievi);

// Why a search stopped when the pick list changed under it to one the other search takes.
QString messaggioListaCambiata();

// The counts the exact search shows under the route: ordini visiting orders (n!) of the picked
// articles, for each of scelte choices of one lot per pick item (the product of their lot
// counts, each counting only the lots the trolley reaches, as the exhaustive search counts only
// the lot combinations it measures), all covered by the exact search. The numbers carry
// thousands' dots; 1 takes the singular. UINT64_MAX stands for "more than that".
ShortString testoConteggiEsatti(quint64 ordini, quint64 scelte);

// The exact search over m, for any pick list of 1..MaxPrelieviEsatti distinct articles,
// however many lots each has (refused with an Italian message when the list has more items than
// there are records). A longer list goes, with the same rules, to the search by improvements
// (core/search/ricercalunga.h), which finds a short walk rather than the shortest. The route's
// text given at the end begins with the line of testoLunghezzaProvata(): for the exact search,
// that no walk is shorter. The
// lots of a pick item are the records whose Articolo equals its text exactly, as IndiceLuogo()
// finds them; PartiteLista and NumCombinazioni are not read. A lot that the trolley cannot reach is
// no choice; an item without a reachable lot, or an exit the trolley cannot reach, means no route
// and a refusal that says why; when a route remains, the lots it cannot reach are told once through
// cb.fuoriPortata (messaggioIrraggiungibili()), before anything is measured, and again only when
// they change. The same article twice on the list is picked twice from one lot, one stop after the
// other.
//
// A route found leaves the model as the exhaustive search leaves it: Passo 1, NumPrelievi n,
// CopiaCombinazioni, LuogoScelto[1..n] the lot of each item, Percorso and PercorsoMigliore
// [1..n] the stops in visiting order (the entries past n copied from Percorso), ColMeta/RigaMeta
// the first stop's cell; its text goes to cb.miglioramento and the counts to cb.conteggi. Like
// the exhaustive search it takes no route of length 0 (then only the counts are given, and the
// model keeps its route). ContaCombinazioni and ContaPermutazioni stay as they are.
//
// Pending events are dispatched (cb.dispatch) whenever attesaMs have passed since the last
// dispatch, at least every attesaMs + a millisecond or so; after each, cb.abbandona ends the
// search (Annullata), and when the pick list, a record's article or cell, a marker or the floor
// has changed the search starts again on what is there now (refused with
// messaggioListaCambiata() when the list no longer takes the exact search). "Passo-Passo" is
// not read: the exact search does not measure one route at a time.
RisultatoRicerca cercaPercorsoEsatto(Modello& m, const RicercaCallbacks& cb, int attesaMs = 10);

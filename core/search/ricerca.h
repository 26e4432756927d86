#pragma once

#include "core/text/shortstring.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

struct Modello;

// The route search: the shortest walk trolley -> one lot of every picked article -> exit, over
// every lot combination and every visiting order. Toolkit-free: the window hands it a small set
// of callbacks for everything that touches the user.

// Rectilinear distance between cell A and cell B: |column A - column B| + |row A - row B|.
// Computed in 32 bits, so cells far off the map (a hand-edited file) cannot overflow it.
int Distanza(int colA, int rigaA, int colB, int rigaB);

// n!, 1 for n = 0, -1 for a negative n. Exact for n = 0..12; beyond that the 32-bit product
// wraps around (the search only asks for 0..10).
qint32 Fattoriale(qint16 n);

// Location number (1..m.numLocazioni()) of the q-th location, in location-number order, whose
// Articolo equals articolo exactly (same length, same characters, letter case included);
// -1 when fewer than q locations bear it, or q < 1.
qint16 IndiceLuogo(const Modello& m, const QString& articolo, int q);

// Fills m.Percorso[1..m.NumPrelievi] with the visiting order of rank K drawn from
// m.LuogoScelto[1..m.NumPrelievi]: the ranks 1..n! give every order once, in lexicographic
// order of the positions in LuogoScelto (rank 1 its own order, rank n! the reverse).
// Needs 1 <= NumPrelievi <= NumLocazioni; a K outside 1..n! is brought back into range.
void CombinaUnico(Modello& m, qint32 K);

// Lot rank (1..partite) of one pick item in lot combination i (1-based): prodotto is the product
// of the lot counts of the pick items up to and including this one, numCombinazioni the product
// over the whole pick list. Needs partite >= 1 and numCombinazioni a multiple of prodotto, both
// of which cercaPercorso() checks before it decodes anything.
int rangoPartita(int i, int numCombinazioni, qint64 prodotto, int partite);

// The text of a route over the locations tappe[0..n-1], first stop first: one line per stop
// ("<Articolo>,pta <Pta> /riga=<Riga> ,col=<Col>" and CR LF), then "=<lunghezza> case", cut at
// 255 characters. Every entry of tappe must be a location number 1..NumLocazioni.
ShortString testoPercorso(const Modello& m, const qint16* tappe, int n, int lunghezza);

// The counts the search shows under the route: routes measured and lot combinations taken.
ShortString testoConteggi(const Modello& m);

// The message for a lot that no location bears: pick item j (1-based), lot rank q.
QString messaggioLottoMancante(int j, const QString& articolo, int q);

// The message for the lots and the exit that no walk through the aisles joins to the trolley
// (see TabellaDistanze), shown once before the search measures anything: luoghi are the
// lots' location numbers (each once, in pick-list order), uscita whether the exit is walled off
// too, nessunPercorso whether no lot combination is left that reaches everything it needs.
QString messaggioIrraggiungibili(const Modello& m, const QList<qint16>& luoghi, bool uscita,
                                 bool nessunPercorso);

// Empty when the pick list and its lot counts allow this search (the exhaustive one; a list
// past its limits goes to the exact search, see cercaPercorso()): 1..NumLocazioni items, every
// m.PartiteLista[j] at least 1, m.NumCombinazioni their product, at most 36. Otherwise the
// Italian text that explains why not. A lot count above the locations that bear the article is
// no reason: the search reports each lot it cannot find.
QString verificaRicerca(const Modello& m, const QStringList& prelievi);

// What the search needs of the window. Every callback is called on the thread that runs the
// search, never from inside another callback.
// Cancel (false) to a message ends the search: Annullata when abbandona says the program is
// ending by then, Interrotta otherwise.
struct RicercaCallbacks
{
    std::function<void()> dispatch;                     // handle pending events
    std::function<bool()> abbandona;                    // true once the program is ending
    std::function<bool(const QString&)> lottoMancante;  // error message, OK (true) or Cancel
    std::function<bool(const QString&)> messaggioPasso; // step message, OK (true) or Cancel
    std::function<bool()> passoPasso;                   // is step-by-step mode ticked
    std::function<QStringList()> prelievi;              // the pick list's texts, in list order
    std::function<void(const QString&)> miglioramento;  // a shorter route's text, for Label1
    std::function<void(const QString&)> fuoriPortata;   // walled-off lots and exit, see below
    // The exact search's counts, for Label2 in place of testoConteggi() (which counts the
    // exhaustive search's routes); called once, at its end. See core/search/ricercaesatta.h.
    std::function<void(const QString&)> conteggi;
    // The search by improvements (past the exact search's reach, core/search/ricercalunga.h):
    // true once the user asks it to stop with the shortest walk so far; and each shorter walk,
    // once the model holds it as a route taken, to be drawn.
    std::function<bool()> ferma;
    std::function<void()> disegna;
};

enum class EsitoRicerca {
    Conclusa,   // both loops ran to their end
    Interrotta, // Cancel was answered and the program goes on: the search ended there, as if
                // its loops were done, with the routes measured up to the message (the one a
                // step message showed included)
    Annullata,  // the program is ending: nothing more is to be done
    Rifiutata,  // the pick list does not allow a search (or stopped allowing it); see messaggio
};

struct RisultatoRicerca
{
    EsitoRicerca esito = EsitoRicerca::Conclusa;
    bool percorsoPreso = false; // this search took a route: PercorsoMigliore and ColMeta/RigaMeta
                                // hold it, and the playback may start
    QString messaggio;          // why the search was refused
};

// The whole search over m. On the way it counts into ContaCombinazioni and ContaPermutazioni,
// sets Passo, NumPrelievi and CopiaCombinazioni, LuogoScelto, Percorso and PercorsoMigliore as
// the exhaustive procedure leaves them, and, when a route was taken, ColMeta/RigaMeta to its
// first stop. Every route is measured; the best is the first strictly shortest one of length
// above 0, measured by lot combination first and order rank within it, starting from 30000.
// A combination that needs a lot no location bears is reported through lottoMancante and no
// route of it is measured. Every leg is measured through the aisles of m.pianta (see
// TabellaDistanze) once: on a floor without racks with no walk at all, with racks with one walk
// from each distinct cell the search measures (not one per lot combination), kept for the next
// search while the floor stays the same and taken again when the racks change. The lots of the
// pick list and the exit that no walk joins to the trolley (walled in by racks, or off the
// floor, on an open floor as well) are reported once through fuoriPortata, before anything is
// measured, and no route that needs one of them is measured or counted. Pending events are
// dispatched at least every 10 milliseconds and before every message; the trolley, the exit, the
// stops' cells, the racks and the step-by-step mode are read again after every dispatch and
// message, the pick list at every lot combination. The routes are measured with the widest
// instructions the CPU has (see core/search/misura.h); every code path gives the same results. A
// search that ends Interrotta leaves all of this as the search would if the route of the step
// message cancelled (Percorso then holds its order), or the lot combination of the lot message
// cancelled, had been its last one.
// A lot combination that needs a walled-off lot is no choice: ContaPermutazioni does not count it.
// A pick list past the limits of this search (see serveRicercaEsatta()) is handed, as it stands
// when the search starts, to the exact search of core/search/ricercaesatta.h.
RisultatoRicerca cercaPercorso(Modello& m, const RicercaCallbacks& cb);

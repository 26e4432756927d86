#pragma once

#include "core/model/array1.h"
#include "core/model/locazione.h"
#include "core/model/partitelista.h"
#include "core/model/pianta.h"
#include "core/text/shortstring.h"

#include <QtGlobal>
#include <memory>

// The warehouse model: the program-wide state that the main window and both dialogs share.
// Every number starts at 0 and every text empty; the records exist from creaLocazioni() on.
struct Modello : PartiteListaCarico
{
    // The location records, 1..numLocazioni(): ten for a new warehouse, created once and then
    // changed in place (a larger warehouse adds records, never replaces one). The index is the
    // location number, which the search's arrays and the file's key suffixes use. Null until
    // creaLocazioni().
    Vettore1<std::unique_ptr<TLocazione>> Locazioni =
        Vettore1<std::unique_ptr<TLocazione>>(NumLocazioni);

    // Search working arrays: location numbers, one element per pick-list position; as many as
    // there are records.
    Vettore1<qint16> LuogoScelto = Vettore1<qint16>(NumLocazioni); // lot chosen for each pick item
    Vettore1<qint16> Percorso = Vettore1<qint16>(NumLocazioni);    // visiting order being measured
    Vettore1<qint16> PercorsoMigliore = Vettore1<qint16>(NumLocazioni); // shortest order so far

    // Cells, column first; a marker is placed when its column is greater than 0.
    qint16 ColCarrello = 0, RigaCarrello = 0; // the trolley
    qint16 ColUscita = 0, RigaUscita = 0;     // the exit
    qint16 ColMeta = 0, RigaMeta = 0;         // where the trolley walks next in the playback
    qint16 ColSel = 0, RigaSel = 0;           // map cell last selected by the user

    qint32 ContaCombinazioni = 0; // routes measured since the last reset
    qint16 ContaPermutazioni = 0; // lot combinations taken since the last reset
    qint16 CopiaCombinazioni = 0; // NumCombinazioni as the running search took it
    qint16 NumPrelievi = 0;       // pick-list length as the running search took it
    qint16 Passo = 0;             // playback: the stop walked to; NumPrelievi + 1 is the exit

    ShortString TestoSotto;       // what the trolley's cell showed before the trolley came
    ShortString TestoSottoUscita; // what the exit's cell showed before the exit came

    qint16 StatoGuida = 0; // guidance state: 0, 1, 2, 4 or 5

    // The floor's size and its racks. Saved with the warehouse; a reset of the map keeps it.
    Pianta pianta;

    // Creates the ten empty records, in index order, and clears the search arrays.
    void creaLocazioni();

    // The number of location records: NumLocazioni for a new warehouse, up to MaxLocazioni.
    int numLocazioni() const { return Locazioni.size(); }
    // Grows the records to n (brought into numLocazioni()..MaxLocazioni), each new one empty, and
    // the per-location arrays (PartiteLista and the search arrays) with them, new elements 0.
    // Never removes a record: records are changed in place for the whole run.
    void dimensionaLocazioni(int n);
};

// The one program-wide instance. A test may start afresh by assigning Modello{} to it.
Modello& modello();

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
    // The ten location records, created once and then changed in place. The index is the
    // location number, which the search's arrays and the file's key suffixes use.
    Array1<std::unique_ptr<TLocazione>, NumLocazioni> Locazioni;

    // Search working arrays: location numbers, one element per pick-list position.
    Array1<qint16, NumLocazioni> LuogoScelto;      // lot chosen for each pick item
    Array1<qint16, NumLocazioni> Percorso;         // visiting order being measured
    Array1<qint16, NumLocazioni> PercorsoMigliore; // shortest visiting order found so far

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
};

// The one program-wide instance. A test may start afresh by assigning Modello{} to it.
Modello& modello();

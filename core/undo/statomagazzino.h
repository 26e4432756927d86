#pragma once

#include "core/file/magazzino.h"
#include "core/model/modello.h"

#include <QPoint>
#include <QString>
#include <vector>

// Undo and redo as plain data: the warehouse, its map and its guidance taken as one value before
// and after each change, so that a step is undone by putting the value before it back, and
// redone by putting the value after it back.

// A cell of the map that holds a text (header cells and cells beyond the map's size as well).
struct TestoCella
{
    int col = 0;
    int riga = 0;
    QString testo;
    friend bool operator==(const TestoCella&, const TestoCella&) = default;
};

// Everything an undo puts back. The model's part is taken by fotografaModello() and put back by
// ripristinaModello(); the window takes and puts back the rest: the pick list, the map and the
// guidance, which live in its widgets.
struct StatoMagazzino
{
    // The warehouse, and the texts the markers cover on the map.
    qint16 ColCarrello = 0, RigaCarrello = 0;
    qint16 ColUscita = 0, RigaUscita = 0;
    ShortString TestoSotto, TestoSottoUscita;
    std::vector<TLocazione> locazioni; // record i at [i - 1], every record of the model
    std::vector<qint16> partiteLista;  // PartiteLista[j] at [j - 1]
    qint16 NumCombinazioni = 0;
    Pianta pianta;                        // the floor's size and its racks
    std::vector<VoceLista> listaPrelievo; // the pick list in order, each entry with its lot count

    // The trolley where the user put it, for the unsaved-changes mark: the walk moves the
    // model's trolley, and that is no change.
    QPoint carrelloPosto;

    // The map: its size and every cell that holds a text.
    int colonne = 0, righe = 0;
    std::vector<TestoCella> celle;

    // The guidance: its state, the map's hint and the two buttons it enables.
    qint16 StatoGuida = 0;
    QString suggerimento;
    bool listaCarico = false; // "&Lista Carico" enabled
    bool ricerca = false;     // "&Ricerca" enabled
};

// One change of the warehouse: its name as "Annulla" and "Ripeti" show it ("posizione
// carrello"), and the states before and after it.
struct PassoMagazzino
{
    QString nome;
    StatoMagazzino prima;
    StatoMagazzino dopo;
};

// Takes the model's part of s from m: the markers and the texts they cover, every record by value,
// the lot counts and the floor.
void fotografaModello(const Modello& m, StatoMagazzino& s);

// Puts the model's part of s back into m in place: every record stays the object it is, and the
// records that m has beyond those of s (records are never removed) are emptied.
void ripristinaModello(const StatoMagazzino& s, Modello& m);

// Whether a and b hold the same warehouse: the markers, the records, the pick list with its lot
// counts and the floor. The covered texts, the map and the guidance follow from those and are
// not compared, so a step that changes only them (a reset of an empty map) changes nothing.
bool stessoMagazzino(const StatoMagazzino& a, const StatoMagazzino& b);

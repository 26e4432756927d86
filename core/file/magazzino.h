#pragma once

#include "core/model/modello.h"

#include <QStringList>
#include <optional>
#include <vector>

class ProfileFile;

// The warehouse file: the model's markers, named locations and pick list as keys of section
// "Magazzino" of a profile file. These functions only map between the model and the keys; the
// caller opens the file, commits it and reports its errors.

// Name of the warehouse's section.
inline constexpr const char* SezioneMagazzino = "Magazzino";
// The floor's size, written only when it is not 20 x 20.
inline constexpr const char* ChiaveRighe = "Righe";
inline constexpr const char* ChiaveColonne = "Colonne";

// One pick-list entry as the file holds it: its text and lot count. partite is empty while the
// count has not been read (the load stopped at it).
struct VoceLista
{
    QString testo;
    std::optional<qint16> partite;
};

// Writes the floor's size when it is not 20 x 20, the markers that are placed, every named
// location (Articolo<i> ... for i = 1..numLocazioni()) and the pick list (listaPrelievo, in
// order, with PartiteLista[k + 1] as the count of entry k; at most PartiteLista.size() entries)
// into file, in memory, and the racks: "Scaffali<riga>" for every row of the floor that holds
// one, one character per column from column 1, "#" a rack and "." a free cell. The keys of what
// is gone since an earlier save into the same file (an emptied location, a removed marker,
// entries past the end of the list, locations and entries up to MaxLocazioni, the size of a
// floor now 20 x 20, a row without racks, rows up to the largest floor) are removed, so that a
// load gives back what was saved. The section is there afterwards even when nothing is written
// into it (an empty warehouse).
void salvaMagazzino(const Modello& m, const QStringList& listaPrelievo, ProfileFile& file);

// Reads the warehouse from file into m and lista (which is emptied first). First the floor's
// size (20 x 20 without the keys): a value that is not a number from 5 to 60 loads as the
// nearest one (a text that is no number as 20), and a note in Italian saying so is appended to
// *avvisi when given. Then the four marker numbers, every article (the records grow to the
// file's last named location, up to MaxLocazioni; never shrink), the numbers of every location
// whose article is in the file (a record the file does not name becomes empty: a load replaces
// the whole warehouse), the pick-list entries present (a text whose first character is
// above the blank, or one written in quotes; positions 0..9, or up to the file's last location
// when it names one past the tenth) with their counts in PartiteLista and NumCombinazioni as
// their product. A lot count that is not a number throws the conversion error: the load stops
// there, with what was read before it kept and that entry appended without its count.
// The racks are read with the markers, against the floor's size just read: a file without
// "Scaffali" keys gives a floor with no rack. A row's value of another length or with other
// characters loads what it can ("#" a rack, anything else free, characters past the floor's
// width dropped), and so does a key for a row beyond the floor (nothing of it fits); a note
// naming such keys is appended to *avvisi, and so is one naming the locations drawn on the map
// (Col above 0) whose cell lies off the floor: they load as they are. However the load ends, no
// rack is left where a location is drawn or a marker stands (see senzaScaffaliOccupati).
void caricaMagazzino(const ProfileFile& file, Modello& m, std::vector<VoceLista>& lista,
                     QStringList* avvisi = nullptr);

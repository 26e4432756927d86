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

// One pick-list entry as the file holds it: its text and lot count. partite is empty while the
// count has not been read (the load stopped at it).
struct VoceLista
{
    QString testo;
    std::optional<qint16> partite;
};

// Writes the markers that are placed, every named location and the pick list (listaPrelievo,
// in order, with PartiteLista[k + 1] as the count of entry k) into file, in memory, and the
// racks: "Scaffali<riga>" for every row of the floor that holds one, one character per column
// from column 1, "#" a rack and "." a free cell. The keys of what is gone since an earlier save
// into the same file (an emptied location, a removed marker, entries past the end of the list,
// a row without racks) are removed, so that a load gives back what was saved. The section is
// there afterwards even when nothing is written into it (an empty warehouse).
void salvaMagazzino(const Modello& m, const QStringList& listaPrelievo, ProfileFile& file);

// Reads the warehouse from file into m and lista (which is emptied first): the four marker
// numbers, the ten articles, the numbers of every location whose article is in the file, the
// pick-list entries present (a text whose first character is above the blank, or one written
// in quotes) with their counts in PartiteLista and NumCombinazioni as their
// product. A lot count that is not a number throws the conversion error: the load stops there,
// with what was read before it kept and that entry appended without its count.
// The racks are read with the markers, against the size m.pianta has: a file without
// "Scaffali" keys gives a floor with no rack. A row's value of another length or with other
// characters loads what it can ("#" a rack, anything else free, characters past the floor's
// width dropped), and so does a key for a row beyond the floor (nothing of it fits); the names
// of such keys are appended to chiaviNonValide when it is given. However the load ends, no
// rack is left where a location is drawn or a marker stands (see senzaScaffaliOccupati).
void caricaMagazzino(const ProfileFile& file, Modello& m, std::vector<VoceLista>& lista,
                     QStringList* chiaviNonValide = nullptr);

// The error report's text for the rack keys a load found not valid (chiavi, not empty), on the
// floor pianta.
QString messaggioScaffaliNonValidi(const QStringList& chiavi, const Pianta& pianta);

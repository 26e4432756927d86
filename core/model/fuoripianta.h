#pragma once

#include "core/model/modello.h"

#include <QList>
#include <QString>

// What a smaller floor would leave outside. The floor is only made smaller when nothing that
// stands on it would fall off: the user moves it first.
struct FuoriPianta
{
    enum class Cosa { Locazione, Carrello, Uscita, Scaffale };
    Cosa cosa = Cosa::Locazione;
    QString articolo; // a location's article (may be empty)
    int col = 0, riga = 0;

    friend bool operator==(const FuoriPianta&, const FuoriPianta&) = default;
};

// What stands on the floor now (the cells in 1..colonne() x 1..righe() of m.pianta) and would
// stand outside a floor of righe x colonne (each brought into Pianta::LatoMinimo..LatoMassimo):
// the locations on the map in location-number order, the trolley, the exit, then the racks row
// by row. What already lies outside the floor (a hand-edited file) is no concern of the size.
// Empty when nothing would fall outside, so always for a floor no smaller.
QList<FuoriPianta> fuoriPianta(const Modello& m, int righe, int colonne);

// The message that refuses the smaller floor: what lies outside it, each with its cell (the
// first ten, then how many more), and what to do.
QString messaggioFuoriPianta(const QList<FuoriPianta>& fuori, int righe, int colonne);

// Why row rigaTabella of the setup dialog cannot be copied: its location would be drawn on the
// map (col above 0) on a cell off the floor of pianta. Names the row with its article (when it
// has one), the cell and the floor's size; empty when the cell lies on the floor or the location
// is not on the map.
QString motivoCellaFuoriPianta(const Pianta& pianta, int rigaTabella, const QString& articolo,
                               int col, int riga);

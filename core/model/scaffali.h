#pragma once

#include "core/model/pianta.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

struct Modello;

// Drawing the racks of a floor: which cells may become racks, and the floor a change leaves.
// A cell where a location is drawn (a record whose Col is above 0), the trolley or the exit
// stands never becomes a rack: no location is ever inside a rack, and every marker stands
// where the picker can walk.

// Why cell (col, riga) cannot become a rack, in Italian, for the map's red label; empty when
// it can. Names what stands there: the location the map shows (the highest-numbered one), the
// trolley or the exit.
QString motivoNoScaffale(const Modello& m, int col, int riga);

// Why the trolley (uscita false) or the exit (uscita true) cannot go to cell (col, riga): it is
// a rack. Empty when it can.
QString motivoNoMarcatore(const Modello& m, bool uscita, int col, int riga);

// The floor after the cells of celle (columns left()..right() x rows top()..bottom(), cut to
// the floor; an empty rectangle has none) are made
// racks (scaffale true) or free. A cell motivoNoScaffale() names stays as it is; those cells
// are listed in rifiutate, column by column within each row from the top.
struct CambioScaffali
{
    Pianta pianta;
    QList<QPoint> rifiutate;
};
CambioScaffali conScaffali(const Modello& m, const QRect& celle, bool scaffale);

// The red label's text for a change that left the cells rifiutate free (none: empty).
QString motivoRifiutate(const Modello& m, const QList<QPoint>& rifiutate);

// m.pianta with every cell freed where a location is drawn or a marker stands: after the setup
// dialog or a file has put them there, the locations win.
Pianta senzaScaffaliOccupati(const Modello& m);

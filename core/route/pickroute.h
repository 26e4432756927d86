#pragma once

#include "core/model/pianta.h"

#include <QList>
#include <QPoint>
#include <QString>

struct Modello;

// The route a search took, kept apart from the model so that it can be drawn, copied and
// printed while the playback moves the trolley and marks the stops. Cells are (column, row).

// One stop: the location's fields as they were when the search ended.
struct PickStop
{
    QString article;
    int lot = 0; // Pta
    int row = 0; // Riga
    int col = 0; // Col
    int kg = 0;  // Qta

    QPoint cell() const { return {col, row}; }
};

struct PickRoute
{
    QPoint trolley;        // where the walk starts
    QList<PickStop> stops; // in visiting order
    QPoint exit;           // where the walk ends
    Pianta pianta;         // the floor it was found on: its racks

    // Cells walked counted as the search counts them: the length of every leg, trolley -> stops
    // -> exit, rectilinear on a floor without racks and through the aisles on one with racks
    // (see TabellaDistanze). A leg that no walk joins (the racks changed since) counts nothing.
    int length() const;
};

// The route the last search took: the trolley's and the exit's cells as they are now (the
// playback starts from them), the floor, and the records PercorsoMigliore[1..NumPrelievi]
// names. An entry that is no location number (1..numLocazioni()) is left out.
PickRoute pickRouteFromModel(const Modello& m);

// One tick of the walk: the cell next to at toward target, one step in the column and one in
// the row at once where both differ; at itself when it is the target.
QPoint stepToward(QPoint at, QPoint target);

// One tick of the walk on pianta. On a floor without racks the step above, diagonal steps
// included. On a floor with racks a side step (up, down, left or right) onto a free cell along
// a shortest walk through the aisles: where several are, the one toward the target's column
// first, then toward its row, then the others. at itself when it is the target, or when no walk
// leads there.
QPoint stepToward(const Pianta& pianta, QPoint at, QPoint target);

// The cells the playback walks, taking stepToward(route.pianta, ...) tick by tick. cells[0] is
// the trolley's cell; cells[k] is where the trolley stands after tick k. A target it already
// stands on takes one tick that does not move it. So on a floor without racks a leg to a target
// takes max(|columns|, |rows|) ticks, at least one; on a floor with racks as many ticks as the
// leg's length. A leg that no walk joins ends the cells there: stops beyond it have no entry in
// stopAt.
struct RoutePath
{
    QList<QPoint> cells;
    QList<int> stopAt; // stopAt[i]: the index in cells where stop i + 1 is reached
};
RoutePath routePath(const PickRoute& route);

// "Lunghezza: <length> case, <n> tappe" ("1 casa" for a length of one, "1 tappa" for one stop).
QString routeSummary(const PickRoute& route);

// The route as plain text, one line per stop in visiting order, then the length:
//   "1. Filo 3, partita 2, riga 7, colonna 4, 25 Kg."
//   ...
//   "Lunghezza: 14 case"             ("Lunghezza: 1 casa" for a length of one)
// Lines end with "\n", the last one included.
QString routeClipboardText(const PickRoute& route);

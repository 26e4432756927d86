#pragma once

#include "core/route/pickroute.h"

#include <QFont>
#include <QList>
#include <QStringList>

class QPainter;
class QRectF;

// The map as the pick sheet prints it: the cells' texts with the numbered row and column, and the
// route drawn over them.
struct PrintedMap
{
    QList<QStringList> rows; // rows[r][c]: the text of cell (c, r); row 0 and column 0 the numbers
    RoutePath path;
    QFont font; // the map's font, whose family the texts are printed in
    // The floor, whose racks are printed in their grey, with no text.
    Pianta pianta;

    bool isEmpty() const { return rows.isEmpty(); }
};

// Paints map as vector graphics and text on the painter's device (a printer, a PDF file): square
// cells, as large as area allows, centred at its top, tinted as the map tints them on a light
// palette, since paper is light. Each cell's text is printed in the largest of a few sizes that
// are legible on paper at which it fits its cell, wrapped as the map wraps it; a text too long
// even for the smallest size ends with "…" where the cell ends, so that no text runs over
// another. The route is drawn as the map draws it; the stops' numbers are shapes, not text.
// Returns the height painted.
double paintPrintedMap(QPainter& painter, const QRectF& area, const PrintedMap& map);

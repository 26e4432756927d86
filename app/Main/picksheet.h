#pragma once

#include "app/Main/printedmap.h"
#include "core/route/pickroute.h"

#include <QDate>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QRectF;

// The pick sheet the picker carries through the aisles: the title "Percorso di prelievo", the
// date, where the walk starts and ends, the stops in visiting order as a table with a box to
// tick for each, the route's length, and the map with the route drawn on it.
struct PickSheet
{
    PickRoute route;
    QDate date;
    PrintedMap map; // none when empty
};

// Paints sheet into page, a rectangle in the painter's device pixels; sizes follow the device's
// resolution, so a printer and an image give the same sheet. Every text is printed whole: an
// article's name takes as many lines of its row as it needs, and on paper too narrow for the
// table the table is drawn smaller. When the next row of the table would run off the page, or
// the map would come out too small under the table, newPage (if given) is asked for a fresh
// page, and the table goes on there under its header row again; without newPage, or when it
// gives no page, the rows go on down and the map is made to fit.
void paintPickSheet(QPainter& painter, const QRectF& page, const PickSheet& sheet,
                    const std::function<bool()>& newPage = {});

// Prints sheet on device (a printer, a PDF file). False when the device cannot be painted on:
// a file that cannot be written, a printer that is gone.
bool printPickSheet(QPagedPaintDevice& device, const PickSheet& sheet);

#pragma once

#include "core/route/pickroute.h"

#include <QDate>
#include <QImage>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QRectF;

// The pick sheet the picker carries through the aisles: the title "Percorso di prelievo", the
// date, where the walk starts and ends, the stops in visiting order as a table with a box to
// tick for each, the route's length, and the picture of the map with the route drawn on it.
struct PickSheet
{
    PickRoute route;
    QDate date;
    QImage map;
};

// Paints sheet into page, a rectangle in the painter's device pixels; sizes follow the device's
// resolution, so a printer and an image give the same sheet. When the map's picture would come
// out too small under the table, newPage (if given) is asked for a fresh page to hold it;
// otherwise the picture is made to fit.
void paintPickSheet(QPainter& painter, const QRectF& page, const PickSheet& sheet,
                    const std::function<bool()>& newPage = {});

// Prints sheet on device (a printer, a PDF file). False when the device cannot be painted on:
// a file that cannot be written, a printer that is gone.
bool printPickSheet(QPagedPaintDevice& device, const PickSheet& sheet);

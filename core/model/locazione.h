#pragma once

#include "core/text/shortstring.h"

#include <QtGlobal>

// Number of location records of a new warehouse: the setup dialog's first rows, the records the
// main window creates, and the most stops the exhaustive search takes.
constexpr qint16 NumLocazioni = 10;
// The most location records a warehouse can hold (Modello::dimensionaLocazioni).
constexpr int MaxLocazioni = 200;

// One stock location: a lot of an article at a map cell. A plain record; nothing validates it.
// A record is named when Articolo is not empty, and on the map when Col is greater than 0.
class TLocazione
{
public:
    ShortString Articolo; // empty: the record holds no article
    qint16 Pta = 0;       // lot number, shown only
    qint16 Riga = 0;      // map row of the lot's cell
    qint16 Col = 0;       // map column of the lot's cell
    qint16 Qta = 0;       // quantity in kilograms

    friend bool operator==(const TLocazione&, const TLocazione&) = default;
};

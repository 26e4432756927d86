#pragma once

#include "Comune/array1.h"
#include "Main/locazione.h"

// The lot counts of the pick list, maintained by the pick-list dialog and by the warehouse load.
// After every change: PartiteLista[j] is the number of lots of the article at pick-list position
// j (item j - 1 of the list), for j = 1..n, and NumCombinazioni is their product, 1 for an empty
// pick list. Elements past n are read by nobody.
struct PartiteListaCarico
{
    Array1<qint16, NumLocazioni> PartiteLista;
    qint16 NumCombinazioni = 0;
};

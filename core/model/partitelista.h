#pragma once

#include "core/model/array1.h"
#include "core/model/locazione.h"

#include <QStringView>

// The lot counts of the pick list, maintained by the pick-list dialog and by the warehouse load.
// After every change: PartiteLista[j] is the number of lots of the article at pick-list position
// j (item j - 1 of the list), for j = 1..n, and NumCombinazioni is their product, 1 for an empty
// pick list. Elements past n are read by nobody. It has one element per location record (a pick
// list holds distinct article names, so never more entries than records).
struct PartiteListaCarico
{
    Vettore1<qint16> PartiteLista = Vettore1<qint16>(NumLocazioni);
    qint16 NumCombinazioni = 0;
};

// Whether two article names are the same article for the pick list's lot counts: the same
// length, and every character the same, except that the letters a-z and A-Z are taken as equal
// to their other case. Nothing else is folded. (The route search itself compares names exactly.)
inline bool stessoArticolo(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    const auto fold = [](char16_t c) {
        return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c;
    };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (fold(a.at(i).unicode()) != fold(b.at(i).unicode()))
            return false;
    }
    return true;
}

#pragma once

#include "core/model/pianta.h"

#include <QPoint>
#include <map>
#include <utility>
#include <vector>

// The steps of the shortest walk between two cells through the aisles, the plain way: a
// breadth-first walk over the floor cell by cell, with no frame, no table and no shortcut. The
// yardstick of TabellaDistanze. On every floor 0 from a cell to itself and -1 when either cell
// is off the floor; between two cells of a floor without racks the rectilinear distance; on one
// with racks -1 when either cell is a rack or no walk over free cells joins them.
int distanzaLetterale(const Pianta& pianta, QPoint a, QPoint b);

// The same, remembering the walk from each cell asked about while the floor stays the same: for
// the step-by-step search, which asks for the same legs again and again. su() tells the floor,
// before the legs of a route are asked for.
class CorsieLetterali
{
public:
    void su(const Pianta& pianta);
    int operator()(QPoint a, QPoint b);

private:
    Pianta m_pianta;
    bool m_aperta = true;
    std::map<std::pair<int, int>, std::vector<int>> m_campi; // walks by their first cell
};

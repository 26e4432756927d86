#pragma once

#include "core/model/pianta.h"

#include <QList>
#include <QPoint>
#include <vector>

// The distances a search measures its routes with: the number of steps of the shortest walk
// between two cells, one step to a side neighbour (up, down, left, right). Cells are (column,
// row). Built once per search over the points it needs (the trolley, the exit, the lots).
class TabellaDistanze
{
public:
    // No walk joins the two points.
    static constexpr int Irraggiungibile = -1;

    TabellaDistanze() = default;
    // The distances between every two of punti over pianta. On a floor without racks every
    // distance is the rectilinear one, |columns| + |rows|, also for cells off the floor.
    TabellaDistanze(const Pianta& pianta, const QList<QPoint>& punti);

    int numPunti() const { return m_n; }
    QPoint punto(int a) const { return m_punti.at(a); }
    // The distance from point a to point b (0 <= a, b < numPunti()), or Irraggiungibile.
    int operator()(int a, int b) const { return m_d[std::size_t(a * m_n + b)]; }

private:
    QList<QPoint> m_punti;
    int m_n = 0;
    std::vector<int> m_d;
};

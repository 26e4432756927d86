#pragma once

#include "core/model/pianta.h"

#include <QList>
#include <QPoint>
#include <vector>

// The distances a search measures its routes with: the number of steps of the shortest walk
// between two cells, one step to a side neighbour (up, down, left, right). Cells are (column,
// row). Built once per search over the points it needs (the trolley, the exit, the lots).
//
// On a floor without racks every distance between two cells of the floor is the rectilinear
// one, |columns| + |rows|. On a floor with racks a walk goes over the free cells of the floor
// only, through the aisles; nor is a free cell that racks wall in reachable from outside its
// walls. On both, from a cell to itself takes 0 steps, and a point that stands on a rack or off
// the floor (column 0 from a hand-edited file, a cell beyond the floor's size) is
// Irraggiungibile from every other cell, since no aisle leads there.
class TabellaDistanze
{
public:
    // No walk joins the two points.
    static constexpr int Irraggiungibile = -1;

    TabellaDistanze() = default;
    // The distances between every two of punti over pianta (any number of points; a few hundred
    // on a floor of 60 x 60 take about a millisecond, a search's dozen on 20 x 20 a few
    // microseconds). Points on one cell share one walk.
    TabellaDistanze(const Pianta& pianta, const QList<QPoint>& punti);

    int numPunti() const { return m_n; }
    QPoint punto(int a) const { return m_punti.at(a); }
    // The distance from point a to point b (0 <= a, b < numPunti()), or Irraggiungibile. The
    // same both ways.
    int operator()(int a, int b) const { return m_d[std::size_t(a * m_n + b)]; }

    // Whether the table was built over this floor and these points, so that it holds their
    // distances still.
    bool costruitaSu(const Pianta& pianta, const QList<QPoint>& punti) const
    {
        return punti == m_punti && pianta == m_pianta;
    }

private:
    Pianta m_pianta;
    QList<QPoint> m_punti;
    int m_n = 0;
    std::vector<int> m_d;
};

// The steps of the shortest walk between one cell, origine, and every other cell, by the rules
// of TabellaDistanze; Irraggiungibile where no walk joins them. What the playback and the drawn
// route follow, one walk at a time.
class CampoDistanze
{
public:
    CampoDistanze(const Pianta& pianta, QPoint origine);

    QPoint origine() const { return m_origine; }
    int operator()(QPoint cella) const;

private:
    QPoint m_origine;
    bool m_aperta = true; // no rack: rectilinear
    int m_colonne = 0, m_righe = 0;
    std::vector<int> m_d; // the floor with a frame of walls around it: (righe + 2) x (colonne + 2)
};

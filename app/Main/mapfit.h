#pragma once

#include <QObject>
#include <QSize>

class StringGrid;

// The size of the map's cells for the room the grid has: every cell, the header row and column
// included, square and as large as the room allows, never smaller than 20 × 20 (the form's
// size); the font of the cell texts grows with the cells up to a comfortable reading size.
// Sizes are in logical pixels, so the map looks the same at every screen scale.
struct MapMetrics
{
    int cell = 0;       // width and height of every cell
    int fontPixels = 0; // pixel size of the cells' font

    friend bool operator==(const MapMetrics&, const MapMetrics&) = default;
};

constexpr int MapCells = 21;   // cells along each side of a 20 × 20 floor, header included
constexpr int MinMapCell = 20; // the smallest cell
// cells: the grid's columns and rows, the header's included.
MapMetrics mapMetrics(QSize room, QSize cells = QSize(MapCells, MapCells));

// Keeps the cells of a grid fitted to its room: installed on the grid, it fits them again on
// every resize and whenever the grid gains or loses rows or columns. The grid is never made
// smaller than 21 × 21 cells of the least size; a larger floor that does not fit its room at the
// least size scrolls, its header row and column staying in sight (see StringGrid).
class MapFitter : public QObject
{
public:
    explicit MapFitter(StringGrid* grid); // owned by grid
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StringGrid* m_grid;
    MapMetrics m_applied;
    QSize m_cells; // the grid's columns and rows when m_applied was applied
};

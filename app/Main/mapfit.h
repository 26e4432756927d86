#pragma once

#include <QObject>
#include <QSize>

class StringGrid;

// The size of the map's cells for the room the grid has: all 21 × 21 cells, the header row and
// column included, square and as large as the room allows, never smaller than 20 × 20 (the
// form's size); the font of the cell texts grows with the cells up to a comfortable reading
// size. Sizes are in logical pixels, so the map looks the same at every screen scale.
struct MapMetrics
{
    int cell = 0;       // width and height of every cell
    int fontPixels = 0; // pixel size of the cells' font

    friend bool operator==(const MapMetrics&, const MapMetrics&) = default;
};

constexpr int MapCells = 21;   // cells along each side, header included
constexpr int MinMapCell = 20; // the smallest cell
MapMetrics mapMetrics(QSize room);

// Keeps the cells of a grid fitted to its room: installed on the grid, it fits them again on
// every resize, and keeps the grid from being made too small to show every cell at the least
// size, so that the header row and column never scroll out of sight.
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
};

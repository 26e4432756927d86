#pragma once

#include "core/route/pickroute.h"

#include <QWidget>
#include <functional>

class QPainter;
class StringGrid;

// Paints path over a map whose cells are cell wide, centre(c) being the centre of cell c on the
// painter: a line from the trolley (a ring where the walk starts) through the cells the playback
// walks to the exit (an arrowhead), and a numbered badge on every stop; the part up to
// path.cells[walked] fainter (0: none). unit is the size of one screen pixel on the painter, for
// the sizes that do not grow with the cell. With numbersAsShapes the badges' numbers are drawn
// as outlines instead of text, so that a printed page's text holds the cells' texts alone.
void paintRoute(QPainter& painter, const RoutePath& path, int walked, double cell, double unit,
                const std::function<QPointF(QPoint)>& centre, const QPalette& palette, QFont font,
                bool numbersAsShapes = false);

// Draws a route over the map: a line from the trolley through the cells the playback walks to
// the exit, and a numbered badge on every stop. It lies over the grid's cells and lets every
// mouse event through to them; it paints only, so the cells' texts stay as they are. The part
// the trolley has walked is drawn fainter.
class RouteOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit RouteOverlay(StringGrid* grid); // owned by grid

    void showPath(const RoutePath& path); // draws path, nothing of it walked yet
    void clear();                         // draws nothing
    bool isShown() const { return !m_path.cells.isEmpty(); }
    const RoutePath& path() const { return m_path; }

    // The trolley stands on path().cells[walked]: the line up to there is drawn fainter. 0 draws
    // the whole line at full strength.
    void setWalked(int walked);
    int walked() const { return m_walked; }

    // The line's colour on this palette: strong against the base colour and every cell tint of
    // the map, dark on light themes and light on dark ones.
    static QColor colore(const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointF centre(QPoint cell) const; // in the grid's viewport, also for cells off the grid
    double cellSize() const;
    void clipHeaders(QPainter& painter) const;
    void follow(); // lies exactly over the viewport

    StringGrid* m_grid;
    QWidget* m_viewport; // the grid's, which lives as long as the grid
    RoutePath m_path;
    int m_walked = 0;
};

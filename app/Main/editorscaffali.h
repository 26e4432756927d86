#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>

class Pianta;
class QAction;
class StringGrid;

// Drawing the racks on the map while the popup item modo ("Posiziona Scaffali") is ticked. A
// double-click (or Enter) on a cell makes it a rack, or frees it when it is one; a drag with the
// mouse from one cell to another, or a Shift+arrows range followed by Enter, makes every cell of
// the rectangle a rack, or frees them all when the cell where the range began is a rack. A cell
// where a location is drawn, the trolley or the exit stands stays as it is, and avvisa gets the
// reason for the map's red label. Every change reaches the window as the whole new floor,
// through applica, so that one function of the window makes every change of the racks. While
// the mode is ticked the map's hint says how racks are drawn; the grid's own hint (the
// guidance's) shows again as soon as another mode is chosen.
class EditorScaffali : public QObject
{
public:
    EditorScaffali(StringGrid* grid, QAction* modo, std::function<void(const Pianta&)> applica,
                   std::function<void(const QString&)> avvisa); // owned by grid

    // The window's double-click, or Enter, while the mode is ticked: on the selected cell (the
    // model's ColSel, RigaSel), or on the range highlighted from the current cell.
    void doppioClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes celle racks, or frees them when origine is a rack.
    void cambia(const QRect& celle, QPoint origine);
    void trascinato(); // a drag over the map was released

    StringGrid* m_grid;
    QAction* m_modo;
    std::function<void(const Pianta&)> m_applica;
    std::function<void(const QString&)> m_avvisa;
};

#include "mapfit.h"

#include "app/Comune/stringgrid.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

namespace {
// The font grows with the cell, from a size still legible in the smallest cells to the one of
// the window's other texts; in between, a location's text ("Filo 1,pta 1 57 Kg.") takes three
// lines of a cell.
constexpr int MinFontPixels = 8;
constexpr int MaxFontPixels = 13;
constexpr int FontPercent = 23; // of the cell's size
} // namespace

MapMetrics mapMetrics(QSize room, QSize cells)
{
    const int cell = std::max(MinMapCell, std::min(room.width() / std::max(cells.width(), 1),
                                                   room.height() / std::max(cells.height(), 1)));
    return {cell, std::clamp(cell * FontPercent / 100, MinFontPixels, MaxFontPixels)};
}

MapFitter::MapFitter(StringGrid* grid) : QObject(grid), m_grid(grid)
{
    grid->installEventFilter(this);
    const QAbstractItemModel* model = grid->model();
    for (const auto changed :
         {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
          &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved}) {
        connect(model, changed, this, [this] { fit(); });
    }
    connect(model, &QAbstractItemModel::modelReset, this, [this] { fit(); });
    fit();
}

bool MapFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && (event->type() == QEvent::Resize || event->type() == QEvent::Polish))
        fit();
    return QObject::eventFilter(watched, event);
}

void MapFitter::fit()
{
    const int frame = 2 * m_grid->frameWidth();
    const int least = MapCells * MinMapCell + frame;
    if (m_grid->minimumSize() != QSize(least, least))
        m_grid->setMinimumSize(least, least);

    const QSize cells(m_grid->colCount(), m_grid->rowCount());
    const QSize room = m_grid->contentsRect().size();
    const MapMetrics metrics = mapMetrics(room, cells);
    if (metrics != m_applied || cells != m_cells) {
        m_applied = metrics;
        m_cells = cells;
        QFont font = m_grid->font();
        font.setPixelSize(metrics.fontPixels);
        m_grid->setFont(font);
        for (int c = 0; c < m_grid->colCount(); ++c)
            m_grid->setColumnWidth(c, metrics.cell);
        for (int r = 0; r < m_grid->rowCount(); ++r)
            m_grid->setRowHeight(r, metrics.cell);
    }
    // Where every cell fits, nothing is scrolled: the headers stay at the top and on the left.
    if (cells.width() * metrics.cell <= room.width())
        m_grid->horizontalScrollBar()->setValue(0);
    if (cells.height() * metrics.cell <= room.height())
        m_grid->verticalScrollBar()->setValue(0);
}

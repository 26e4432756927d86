// The string grid's header row and column stay in place while its cells scroll: the grid paints
// them over the cells that scrolled beneath them, and answers for them where they stand.
#include "stringgrid.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace {

// The first and last section of the header that show in a viewport of the given length.
template <typename At> std::pair<int, int> inSight(At at, int length, int count)
{
    const int first = qMax(at(0), 0);
    const int last = at(length - 1);
    return {first, last < 0 ? count - 1 : last};
}

} // namespace

QModelIndex StringGrid::indexAt(const QPoint& point) const
{
    const QModelIndex under = QTableView::indexAt(point);
    if (!under.isValid())
        return under;
    const int row = verticalOffset() > 0 && point.y() < rowHeight(0) ? 0 : under.row();
    const int col = horizontalOffset() > 0 && point.x() < columnWidth(0) ? 0 : under.column();
    return m_model->index(row, col);
}

QRect StringGrid::visualRect(const QModelIndex& index) const
{
    QRect rect = QTableView::visualRect(index);
    if (!index.isValid() || rect.isEmpty())
        return rect;
    if (index.row() == 0)
        rect.moveTop(0);
    if (index.column() == 0)
        rect.moveLeft(0);
    return rect;
}

void StringGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // Out from under the header row and column, which lie over the viewport's first pixels.
    if (index.row() > 0) {
        const int hidden = rowHeight(0) - rowViewportPosition(index.row());
        if (hidden > 0 && verticalOffset() > 0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - hidden);
    }
    if (index.column() > 0) {
        const int hidden = columnWidth(0) - columnViewportPosition(index.column());
        if (hidden > 0 && horizontalOffset() > 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }
}

void StringGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The viewport's pixels were moved along, the headers' with them: all of it is painted anew.
    viewport()->update();
}

void StringGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const bool rowScrolled = verticalOffset() > 0, colScrolled = horizontalOffset() > 0;
    if (!rowScrolled && !colScrolled)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    if (rowScrolled) {
        const auto [first, last] =
            inSight([this](int x) { return columnAt(x); }, viewport()->width(), colCount());
        for (int c = qMax(first, 1); c <= last; ++c)
            paintFixedCell(painter, option, c, 0,
                           QRect(columnViewportPosition(c), 0, columnWidth(c), rowHeight(0)));
    }
    if (colScrolled) {
        const auto [first, last] =
            inSight([this](int y) { return rowAt(y); }, viewport()->height(), rowCount());
        for (int r = qMax(first, 1); r <= last; ++r)
            paintFixedCell(painter, option, 0, r,
                           QRect(0, rowViewportPosition(r), columnWidth(0), rowHeight(r)));
    }
    paintFixedCell(painter, option, 0, 0, QRect(0, 0, columnWidth(0), rowHeight(0)));
}

// One header cell, as the table paints its cells: the delegate in the cell less its grid line,
// then the line along its right and bottom edges.
void StringGrid::paintFixedCell(QPainter& painter, const QStyleOptionViewItem& option, int col,
                                int row, const QRect& rect)
{
    const QModelIndex index = m_model->index(row, col);
    const int grid = showGrid() ? 1 : 0;
    QStyleOptionViewItem cell = option;
    cell.rect = rect.adjusted(0, 0, -grid, -grid);
    painter.fillRect(rect, cell.palette.brush(QPalette::Base));
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, &painter, this);
    itemDelegateForIndex(index)->paint(&painter, cell, index);
    if (!grid)
        return;
    const int hint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
    painter.save();
    painter.setPen(QPen(QColor::fromRgba(static_cast<QRgb>(hint)), 1, gridStyle()));
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter.restore();
}

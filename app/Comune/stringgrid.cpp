/*
 * Implements a table of texts whose row 0 and column 0 serve as headers, with a range selection
 * that leaves the current cell in place. The model keeps the texts by column and row and tells the
 * views of changes; the widget turns mouse and keys into moves. The range runs from the current
 * cell to m_farCorner, and an invalid m_farCorner means the current cell alone. Clicks and plain
 * cursor moves ask selectCell first, while dragging and Shift go through widenTo().
 */
#include "stringgrid.h"

#include "core/text/apperror.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalBlocker>

// Refuses negative positions only. A cell beyond the present size can be written and read, and
// shows once the grid has grown to it.
void StringGridModel::check(int col, int row)
{
    if (col < 0 || row < 0)
        throw AppError(QStringLiteral("List index out of bounds"));
}

void StringGridModel::setSize(int colCount, int rowCount)
{
    // Rows and columns are added or taken away at the end, so that the views keep the sizes,
    // the current cell and the scrolling of the others.
    colCount = qMax(colCount, 1);
    // Counts below 1 become 1, so the corner cell (0, 0) is there at any size.
    rowCount = qMax(rowCount, 1);
    // Qt needs the count to change between the begin and end calls, which take the first and last
    // row affected: going from 5 rows to 8 inserts rows 5 to 7, and going back removes the same
    // ones. The texts are not touched, so cells cut off by shrinking show their text again when
    // the grid grows back.
    if (rowCount > m_rowCount) {
        beginInsertRows({}, m_rowCount, rowCount - 1);
        m_rowCount = rowCount;
        endInsertRows();
    } else if (rowCount < m_rowCount) {
        beginRemoveRows({}, rowCount, m_rowCount - 1);
        m_rowCount = rowCount;
        endRemoveRows();
    }
    if (colCount > m_colCount) {
        beginInsertColumns({}, m_colCount, colCount - 1);
        m_colCount = colCount;
        endInsertColumns();
    } else if (colCount < m_colCount) {
        beginRemoveColumns({}, colCount, m_colCount - 1);
        m_colCount = colCount;
        endRemoveColumns();
    }
}

QString StringGridModel::cell(int col, int row) const
{
    check(col, row);
    return m_cells.value(key(col, row));
}

void StringGridModel::setCell(int col, int row, const QString& text)
{
    check(col, row);
    // An empty text is removed rather than stored; cell() gives an empty text for a missing key,
    // so the two read alike.
    if (text.isEmpty())
        m_cells.remove(key(col, row));
    else
        m_cells.insert(key(col, row), text);
    // A cell outside the grid has no index the views could know, so its text is stored without
    // notice.
    if (col < m_colCount && row < m_rowCount) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i);
    }
}

QList<StringGridModel::Cell> StringGridModel::cells() const
{
    QList<Cell> all;
    all.reserve(m_cells.size());
    // The key holds the column in its upper 32 bits and the row in the lower 32:
    // 0x0000000300000005 is column 3, row 5. Cells outside the present size are listed too.
    for (auto i = m_cells.cbegin(); i != m_cells.cend(); ++i)
        all.append({int(i.key() >> 32), int(quint32(i.key())), i.value()});
    return all;
}

int StringGridModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_rowCount;
}

int StringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_colCount;
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = index.column(), row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_cells.value(key(col, row));
    case Qt::BackgroundRole:
        // The colours are read from the palette at each request, so header cells follow a palette
        // change.
        if (isFixed(col, row))
            return QApplication::palette().brush(QPalette::Button);
        return {};
    case Qt::ForegroundRole:
        if (isFixed(col, row))
            return QApplication::palette().brush(QPalette::ButtonText);
        return {};
    default:
        return {};
    }
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // setCell() emits dataChanged itself, so it is not repeated here.
    setCell(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Header cells are enabled but not selectable, so a selection that spans them leaves them out.
    if (isFixed(index.column(), index.row()))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable)
        f |= Qt::ItemIsEditable;
    return f;
}

StringGrid::StringGrid(QWidget* parent) : QTableView(parent), m_model(new StringGridModel(this))
{
    setModel(m_model);
    // Though hidden, Qt's headers still hold the section sizes that the width and height methods
    // read and set.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Qt's own minimum comes from style and font and could keep sections wider than asked for.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    // Fixed stops the user from resizing sections, not resizeSection() in setColWidth().
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setDefaultColWidth(20);
    setDefaultRowHeight(20);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false); // Tab leaves the grid
    // Scrolled by pixels, so that a cell is never left half beneath the fixed header row and
    // column (see intestazionifisse.cpp).
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setShowGrid(true);
    setEditing(false);
}

void StringGrid::setColCount(int count)
{
    m_model->setSize(count, m_model->gridRowCount());
}
void StringGrid::setRowCount(int count)
{
    m_model->setSize(m_model->colCount(), count);
}

int StringGrid::defaultColWidth() const
{
    return horizontalHeader()->defaultSectionSize();
}
void StringGrid::setDefaultColWidth(int width)
{
    // Qt gives the new default to existing sections as well, so individual widths from
    // setColWidth() must be set after this.
    horizontalHeader()->setDefaultSectionSize(width);
}
int StringGrid::defaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}
void StringGrid::setDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}
void StringGrid::setColWidth(int col, int width)
{
    horizontalHeader()->resizeSection(col, width);
}

void StringGrid::setEditing(bool editing)
{
    // The two go together: the model's flag allows editing at all, the triggers say which actions
    // open the editor.
    m_model->setEditable(editing);
    setEditTriggers(editing ? (DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked)
                            : NoEditTriggers);
}

bool StringGrid::askSelect(const QModelIndex& index)
{
    // With no slot connected the answer stays true. A slot refuses by clearing the flag, so it
    // must be connected directly: a queued one would run after the answer is read.
    bool canSelect = true;
    emit selectCell(index.column(), index.row(), canSelect);
    return canSelect;
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // The right button opens the context menu; it neither selects nor moves the current cell.
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || StringGridModel::isFixed(index.column(), index.row())) {
        setFocus(Qt::MouseFocusReason);
        event->accept(); // header cells and the background select nothing
        return;
    }
    // The current cell stays where it is, so selectCell is not asked. m_widening makes the release
    // of this click go unreported to Qt.
    if (event->modifiers() & Qt::ShiftModifier) {
        m_widening = true;
        widenTo(index);
        event->accept();
        return;
    }
    // Asked before Qt sees the press, so a refusal leaves the current cell and the range as they
    // were.
    if (!askSelect(index)) {
        event->accept();
        return;
    }
    // Needed besides the reset in currentChanged(), which does not run when the cell pressed is
    // already the current one.
    m_farCorner = QPersistentModelIndex();
    m_dragging = true;
    QTableView::mousePressEvent(event);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    // Qt's own dragging would move the current cell along with the range.
    const QModelIndex index = indexAt(event->position().toPoint());
    // m_dragging is false after a refused press or a Shift+click, so moving the mouse then widens
    // nothing.
    if (m_dragging && index.isValid())
        widenTo(index);
    event->accept();
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before the flag is cleared and before Qt handles the release. A drag that came
    // back to its starting cell has m_farCorner equal to the current cell and counts as a plain
    // click.
    const bool dragged = m_dragging && event->button() == Qt::LeftButton && m_farCorner.isValid() &&
                         m_farCorner != currentIndex();
    m_dragging = false;
    if (m_widening && event->button() == Qt::LeftButton) {
        m_widening = false; // a Shift+click neither clicks nor edits the cell
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
    if (dragged)
        emit rangeDragged();
}

QRect StringGrid::range() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return {};
    // Columns are x and rows are y, both ends included, whichever way the range was drawn: current
    // cell column 4, row 2 and far corner column 2, row 5 give columns 2 to 4 and rows 2 to 5, a
    // width of 3 and a height of 4.
    const QModelIndex far = m_farCorner.isValid() ? QModelIndex(m_farCorner) : current;
    return QRect(QPoint(qMin(current.column(), far.column()), qMin(current.row(), far.row())),
                 QPoint(qMax(current.column(), far.column()), qMax(current.row(), far.row())));
}

void StringGrid::collapseRange()
{
    m_farCorner = QPersistentModelIndex();
    if (currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The first click of the pair already selected the cell; the second one only reports the
    // double-click (and opens the editor where editing is on).
    if (editing()) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && !StringGridModel::isFixed(index.column(), index.row()))
            QTableView::mouseDoubleClickEvent(event);
    }
    event->accept();
    // Emitted for header cells and the background too, so the current cell need not be the one
    // under the pointer.
    emit dblClick();
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    static const QHash<int, CursorAction> actions = {
        {Qt::Key_Up, MoveUp},         {Qt::Key_Down, MoveDown},         {Qt::Key_Left, MoveLeft},
        {Qt::Key_Right, MoveRight},   {Qt::Key_Home, MoveHome},         {Qt::Key_End, MoveEnd},
        {Qt::Key_PageUp, MovePageUp}, {Qt::Key_PageDown, MovePageDown},
    };
    const auto action = actions.constFind(event->key());
    if (action != actions.constEnd() && (event->modifiers() & Qt::ShiftModifier)) {
        // Widening goes on from the far corner, not from the current cell: from column 2,
        // Shift+Right twice reaches 3 and then 4, and the range is 2 to 4. Shift is taken out of
        // the modifiers so that the key moves as it would alone, or with Ctrl.
        const QModelIndex from = m_farCorner.isValid() ? QModelIndex(m_farCorner) : currentIndex();
        const QModelIndex next = cursorFrom(from, *action, event->modifiers() & ~Qt::ShiftModifier);
        if (next.isValid())
            widenTo(next);
        event->accept();
        return;
    }
    if (action != actions.constEnd()) {
        m_farCorner = QPersistentModelIndex();
        // Finds the target in advance so that selectCell can be asked; the base class then calls
        // moveCursor() again to make the move.
        const QModelIndex next = moveCursor(*action, event->modifiers());
        if (next.isValid() && !StringGridModel::isFixed(next.column(), next.row()) &&
            !askSelect(next)) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The current cell never enters the fixed row or column.
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (!next.isValid())
        return next;
    // qMin(1, count - 1) is the first row past the header, or 0 when the header is all there is:
    // with 5 rows a move to row 0 ends on row 1, with a single row it stays on 0.
    const int row = qMax(next.row(), qMin(1, m_model->gridRowCount() - 1));
    const int col = qMax(next.column(), qMin(1, m_model->colCount() - 1));
    return m_model->index(row, col);
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // A range is anchored at the current cell, so it ends when that cell changes.
    m_farCorner = QPersistentModelIndex();
    QTableView::currentChanged(current, previous);
}

void StringGrid::widenTo(const QModelIndex& corner)
{
    const QModelIndex far = m_model->index(qMax(corner.row(), qMin(1, m_model->gridRowCount() - 1)),
                                           qMax(corner.column(), qMin(1, m_model->colCount() - 1)));
    // Without a current cell the range is the corner alone.
    const QModelIndex from = currentIndex().isValid() ? currentIndex() : far;
    m_farCorner = far;
    const QModelIndex topLeft =
        m_model->index(qMin(from.row(), far.row()), qMin(from.column(), far.column()));
    const QModelIndex bottomRight =
        m_model->index(qMax(from.row(), far.row()), qMax(from.column(), far.column()));
    // select() leaves the current cell alone; setCurrentIndex() would move it and, through
    // currentChanged(), clear the m_farCorner just set.
    selectionModel()->select(QItemSelection(topLeft, bottomRight),
                             QItemSelectionModel::ClearAndSelect);
    scrollTo(far);
}

QModelIndex StringGrid::cursorFrom(const QModelIndex& from, CursorAction action,
                                   Qt::KeyboardModifiers modifiers)
{
    // Qt's cursor moves start from the current cell: stand it on from for the moment, unseen.
    const QPersistentModelIndex current = currentIndex();
    // While the selection model is silent currentChanged() does not run, so m_farCorner survives
    // both moves. The blocker must outlive the second setCurrentIndex(), which puts the real
    // current cell back.
    const QSignalBlocker quiet(selectionModel());
    selectionModel()->setCurrentIndex(from, QItemSelectionModel::NoUpdate);
    const QModelIndex next = moveCursor(action, modifiers);
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    return next;
}

void StringGrid::focusInEvent(QFocusEvent* event)
{
    // Gives the keyboard a starting cell past the headers when there is none yet. NoUpdate makes
    // it current without selecting it, and selectCell is not asked.
    if (!currentIndex().isValid() && m_model->gridRowCount() > 1 && m_model->colCount() > 1)
        selectionModel()->setCurrentIndex(m_model->index(1, 1), QItemSelectionModel::NoUpdate);
    QTableView::focusInEvent(event);
}

#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QTableView>

class QPainter;

// The cells of a string grid, addressed (column, row). Row 0 and column 0 are the fixed header
// cells: drawn as headers, never selectable, yet written and read like any other cell. Cells
// beyond the grid's size can be written and read back but are not shown. A negative column or
// row raises AppError("List index out of bounds").
class StringGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit StringGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setSize(int colCount, int rowCount);
    int colCount() const { return m_colCount; }
    int gridRowCount() const { return m_rowCount; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);

    // Every cell that holds a text (header cells and cells beyond the size too), in no order.
    struct Cell
    {
        int col;
        int row;
        QString text;
    };
    QList<Cell> cells() const;

    static bool isFixed(int col, int row) { return col == 0 || row == 0; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static quint64 key(int col, int row) { return (quint64(quint32(col)) << 32) | quint32(row); }
    static void check(int col, int row);

    QHash<quint64, QString> m_cells;
    int m_colCount = 5;
    int m_rowCount = 5;
    bool m_editable = false;
};

// A string grid on Qt's item views: one fixed row and one fixed column, in-place editing when
// switched on, and the two events the program relies on.
//  - selectCell(col, row, canSelect) is raised before a map cell (not a header cell) becomes
//    the current one: on a left press without Shift, and on a keyboard move without Shift, also
//    when the cell is already current. Neither Shift, nor dragging, nor the right button raise it.
//  - dblClick() is raised by a left double-click anywhere on the grid.
// Shift with a click or a cursor key, and dragging, only widen the highlighted range from the
// current cell to a far corner (cursor keys move that corner); the current cell stays.
// When the cells do not fit and scroll, the header row and column stay in place over them: they
// are painted, hit and placed (indexAt, visualRect) where they stand, and a cell scrolled to is
// never left beneath them.
//  - rangeDragged() is raised when a left drag that began on a map cell is released over
//    another cell than the one it began on; range() is then what it covered.
class StringGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(int colCount READ colCount WRITE setColCount)
    Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
    Q_PROPERTY(int defaultColWidth READ defaultColWidth WRITE setDefaultColWidth)
    Q_PROPERTY(int defaultRowHeight READ defaultRowHeight WRITE setDefaultRowHeight)
    Q_PROPERTY(bool editing READ editing WRITE setEditing)

public:
    explicit StringGrid(QWidget* parent = nullptr);

    int colCount() const { return m_model->colCount(); }
    void setColCount(int count);
    int rowCount() const { return m_model->gridRowCount(); }
    void setRowCount(int count);
    int defaultColWidth() const;
    void setDefaultColWidth(int width);
    int defaultRowHeight() const;
    void setDefaultRowHeight(int height);
    bool editing() const { return m_model->isEditable(); }
    void setEditing(bool editing);
    void setColWidth(int col, int width);

    QString cell(int col, int row) const { return m_model->cell(col, row); }
    void setCell(int col, int row, const QString& text) { m_model->setCell(col, row, text); }

    StringGridModel* gridModel() const { return m_model; }

    // The fixed header row and column (intestazionifisse.cpp)
    QModelIndex indexAt(const QPoint& point) const override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The highlighted range as columns x rows: from the current cell to the far corner, the
    // current cell alone while no range is widened; empty while there is no current cell.
    QRect range() const;
    // Back to the current cell alone, nothing widened.
    void collapseRange();

signals:
    void selectCell(int col, int row, bool& canSelect);
    void dblClick();
    void rangeDragged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Typing a letter never jumps to a cell that begins with it: the current cell moves only
    // through the mouse and the cursor keys, which raise the selection event.
    void keyboardSearch(const QString&) override {}
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool askSelect(const QModelIndex& index);
    // Highlights the range from the current cell to corner, brought into the map cells.
    void widenTo(const QModelIndex& corner);
    // Where a cursor key would take the current cell if it stood on from.
    QModelIndex cursorFrom(const QModelIndex& from, CursorAction action,
                           Qt::KeyboardModifiers modifiers);
    void paintFixedCell(QPainter& painter, const QStyleOptionViewItem& option, int col, int row,
                        const QRect& rect);

    StringGridModel* m_model;
    QPersistentModelIndex m_farCorner; // of the highlighted range; invalid: the current cell
    bool m_dragging = false;           // a left press on a map cell is held
    bool m_widening = false;           // the press held is a Shift+click
};

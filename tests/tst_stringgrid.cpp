/*
 * Sends mouse and key events to a shown StringGrid and checks the texts it stores, its current
 * cell, its highlighted range and the signals it raises. Each test function, and each row of its
 * data table, gets a fresh grid from init(), so no selection or text carries over. Row 0 and
 * column 0 are headers; the map cells start at (1, 1). Cells are written column first throughout,
 * as StringGrid takes them.
 */
#include "app/Comune/stringgrid.h"
#include "core/text/apperror.h"

#include <QSignalSpy>
#include <QTest>

class TestStringGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // QtTest calls a _data slot first to fill the table, then the slot of the same name once for
    // each row.
    void writesAndReadsBack_data();
    void writesAndReadsBack();
    void negativeIndexIsAnError_data();
    void negativeIndexIsAnError();
    void selectionEvent_data();
    void selectionEvent();
    void keyboardMoveRaisesSelection();
    void widenedRangeKeepsTheCurrentCell_data();
    void widenedRangeKeepsTheCurrentCell();
    void typingDoesNotMoveTheCurrentCell();
    void doubleClickAnywhere();
    void dragReportsTheRangeItCovered();

private:
    // The model takes row first, hence the swap. The point is in viewport coordinates, so mouse
    // events using it must go to grid->viewport(), not to the grid.
    QPoint centre(int col, int row) const
    {
        return grid->visualRect(grid->model()->index(row, col)).center();
    }
    StringGrid* grid = nullptr;
};

void TestStringGrid::init()
{
    grid = new StringGrid;
    // Indexes run from 0 to 20, so 21 is the first one past the edge in writesAndReadsBack_data().
    grid->setColCount(21);
    grid->setRowCount(21);
    grid->resize(460, 460);
    grid->show();
    // The cells' positions and the simulated events rely on a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(grid));
}

void TestStringGrid::cleanup()
{
    // The grid has no parent to delete it.
    delete grid;
    grid = nullptr;
}

void TestStringGrid::writesAndReadsBack_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("shown");

    QTest::newRow("map cell") << 3 << 4 << true;
    QTest::newRow("header row cell") << 5 << 0 << true;
    QTest::newRow("header column cell") << 0 << 7 << true;
    QTest::newRow("top-left corner") << 0 << 0 << true;
    QTest::newRow("column beyond 20 stored, not shown") << 21 << 3 << false;
    QTest::newRow("row beyond 20 stored, not shown") << 3 << 32767 << false;
}

void TestStringGrid::writesAndReadsBack()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, shown);

    // A cell never written reads as empty, even one outside the 21 by 21 that are shown.
    QCOMPARE(grid->cell(col, row), QString());
    grid->setCell(col, row, QStringLiteral("Carrello"));
    QCOMPARE(grid->cell(col, row), QStringLiteral("Carrello"));
    const QModelIndex index = grid->model()->index(row, col);
    // The model gives no valid index past its last row or column, though cell() has just read the
    // text back.
    QCOMPARE(index.isValid(), shown);
    if (shown)
        QCOMPARE(index.data().toString(), QStringLiteral("Carrello"));
    grid->setCell(col, row, QString());
    QCOMPARE(grid->cell(col, row), QString());
}

void TestStringGrid::negativeIndexIsAnError_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::newRow("negative row") << 3 << -1;
    QTest::newRow("negative column") << -1 << 3;
}

void TestStringGrid::negativeIndexIsAnError()
{
    QFETCH(int, col);
    QFETCH(int, row);
    // The first pass reads, the second writes: both must throw for the same index.
    for (int write = 0; write < 2; ++write) {
        try {
            if (write)
                grid->setCell(col, row, QStringLiteral("x"));
            else
                grid->cell(col, row);
            // Reached only when the call above did not throw.
            QFAIL("a negative index was accepted");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("List index out of bounds"));
        }
    }
}

void TestStringGrid::selectionEvent_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("raised");

    QTest::newRow("left press on map cell")
        << 7 << 3 << Qt::LeftButton << Qt::KeyboardModifiers() << true;
    QTest::newRow("header row selects nothing")
        << 7 << 0 << Qt::LeftButton << Qt::KeyboardModifiers() << false;
    QTest::newRow("header column selects nothing")
        << 0 << 3 << Qt::LeftButton << Qt::KeyboardModifiers() << false;
    QTest::newRow("shift only widens the range")
        << 7 << 3 << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("right button never selects")
        << 7 << 3 << Qt::RightButton << Qt::KeyboardModifiers() << false;
}

void TestStringGrid::selectionEvent()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, raised);

    // Each entry of the spy holds one signal's arguments: column, then row.
    QSignalSpy spy(grid, &StringGrid::selectCell);
    QTest::mouseClick(grid->viewport(), button, modifiers, centre(col, row));
    QCOMPARE(spy.size(), raised ? 1 : 0);
    if (raised) {
        QCOMPARE(spy.at(0).at(0).toInt(), col);
        QCOMPARE(spy.at(0).at(1).toInt(), row);
    }
    // Pressing the current cell again raises the event again.
    QTest::mouseClick(grid->viewport(), button, modifiers, centre(col, row));
    // The spy adds up over both presses, hence 2 and not 1.
    QCOMPARE(spy.size(), raised ? 2 : 0);
}

void TestStringGrid::keyboardMoveRaisesSelection()
{
    QSignalSpy spy(grid, &StringGrid::selectCell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(2, 1));
    QTest::keyClick(grid, Qt::Key_Down);
    // One event for the click on (2, 1), one for Down to (2, 2).
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 2);
    QCOMPARE(spy.at(1).at(1).toInt(), 2);
    // Up twice: back to row 1, then row 1 again, never into the header row.
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Up);
    // Click, Down, Up, Up: the last Up has nowhere to go but still raises its event, with row 1.
    QCOMPARE(spy.size(), 4);
    QCOMPARE(spy.at(3).at(1).toInt(), 1);
    QCOMPARE(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    // Shift+Right widens the range without moving the current cell, so the count stays at 4.
    QCOMPARE(spy.size(), 4);
}

void TestStringGrid::widenedRangeKeepsTheCurrentCell_data()
{
    // Gestures, each "click c r", "shift-click c r", "drag c r c r", "key K" or "shift-key K"
    // (K: Up, Down, Left, Right); then the current cell and the highlighted range as
    // "col,row" and "left,top right,bottom", and how many selection events were raised.
    QTest::addColumn<QStringList>("gestures");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("range");
    // Widening adds no event: the count is that of plain clicks, drags and plain arrow keys.
    QTest::addColumn<int>("events");

    // The corners (4, 4) and (7, 2) give columns 4 to 7 and rows 2 to 4, whichever way the range
    // was drawn.
    QTest::newRow("Shift+click widens from the current cell")
        << QStringList{"click 4 4", "shift-click 7 2"} << "4,4"
        << "4,2 7,4" << 1;
    // The second range starts from (4, 4) again, not from the corner (7, 2) left by the first.
    QTest::newRow("a second Shift+click widens from the current cell again")
        << QStringList{"click 4 4", "shift-click 7 2", "shift-click 2 6"} << "4,4"
        << "2,4 4,6" << 1;
    QTest::newRow("drag widens from the pressed cell") << QStringList{"drag 3 3 6 5"} << "3,3"
                                                       << "3,3 6,5" << 1;
    // The release at (0, 0) counts as (1, 1): header cells never join the range.
    QTest::newRow("drag over the headers stops at the map") << QStringList{"drag 3 3 0 0"} << "3,3"
                                                            << "1,1 3,3" << 1;
    // The far corner goes (5, 4), (6, 4), (6, 5) while (4, 4) stays put.
    QTest::newRow("Shift+arrows move the far corner")
        << QStringList{"click 4 4", "shift-key Right", "shift-key Right", "shift-key Down"} << "4,4"
        << "4,4 6,5" << 1;
    // Left takes the far corner from (2, 6) to (1, 6), giving columns 1 to 4 and rows 4 to 6.
    QTest::newRow("Shift+arrow goes on from a Shift+click's corner")
        << QStringList{"click 4 4", "shift-click 2 6", "shift-key Left"} << "4,4"
        << "1,4 4,6" << 1;
    QTest::newRow("Shift+arrow stops at the headers")
        << QStringList{"click 1 1", "shift-key Up", "shift-key Left"} << "1,1"
        << "1,1 1,1" << 1;
    // Down starts at (4, 4), not at the far corner (7, 7), and the range shrinks to the new cell.
    QTest::newRow("an arrow after a range moves from the current cell")
        << QStringList{"click 4 4", "shift-click 7 7", "key Down"} << "4,5"
        << "4,5 4,5" << 2;
    QTest::newRow("a click after a range starts afresh")
        << QStringList{"click 4 4", "shift-click 7 7", "click 6 6", "shift-key Right"} << "6,6"
        << "6,6 7,6" << 2;
}

void TestStringGrid::widenedRangeKeepsTheCurrentCell()
{
    QFETCH(QStringList, gestures);
    QFETCH(QString, current);
    QFETCH(QString, range);
    QFETCH(int, events);
    static const QHash<QString, Qt::Key> keys = {{"Up", Qt::Key_Up},
                                                 {"Down", Qt::Key_Down},
                                                 {"Left", Qt::Key_Left},
                                                 {"Right", Qt::Key_Right}};

    QSignalSpy spy(grid, &StringGrid::selectCell);
    QWidget* viewport = grid->viewport();
    for (const QString& gesture : gestures) {
        const QStringList g = gesture.split(u' ');
        // Reads a column and a row from the gesture's words, starting at word i: 1 for the first
        // cell, 3 for the one where a drag ends.
        const auto at = [&](int i) { return centre(g.at(i).toInt(), g.at(i + 1).toInt()); };
        if (g[0] == u"click") {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at(1));
        } else if (g[0] == u"shift-click") {
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, at(1));
        } else if (g[0] == u"drag") {
            QTest::mousePress(viewport, Qt::LeftButton, {}, at(1));
            QTest::mouseMove(viewport, at(3));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(3));
        } else {
            QTest::keyClick(grid, keys.value(g.at(1)),
                            g[0] == u"shift-key" ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }

    const QModelIndex c = grid->currentIndex();
    QCOMPARE(QStringLiteral("%1,%2").arg(c.column()).arg(c.row()), current);
    // Start values outside the grid on either side, so the first index replaces all four. With
    // nothing selected they remain, and the comparison with the expected range fails.
    int left = 99, top = 99, right = -1, bottom = -1;
    const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
    for (const QModelIndex& i : selected) {
        left = qMin(left, i.column());
        right = qMax(right, i.column());
        top = qMin(top, i.row());
        bottom = qMax(bottom, i.row());
    }
    QCOMPARE(QStringLiteral("%1,%2 %3,%4").arg(left).arg(top).arg(right).arg(bottom), range);
    // The bounds alone would not show a hole. For "4,2 7,4" the count must be 4 * 3 = 12.
    QCOMPARE(selected.size(), (right - left + 1) * (bottom - top + 1)); // one whole rectangle
    QCOMPARE(spy.size(), events);
}

void TestStringGrid::typingDoesNotMoveTheCurrentCell()
{
    // An item view by default searches for typed text and jumps to a match; C would match this
    // cell, in the clicked column.
    grid->setCell(2, 9, QStringLiteral("Carrello"));
    QSignalSpy spy(grid, &StringGrid::selectCell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(2, 3));
    QTest::keyClick(grid, Qt::Key_C);
    QTest::keyClick(grid, Qt::Key_2); // the number in the header over the column
    // The one event is the click's.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(grid->currentIndex().row(), 3);
    QCOMPARE(grid->currentIndex().column(), 2);
}

void TestStringGrid::doubleClickAnywhere()
{
    QSignalSpy select(grid, &StringGrid::selectCell);
    QSignalSpy dbl(grid, &StringGrid::dblClick);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(4, 4));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre(4, 4));
    QCOMPARE(dbl.size(), 1);
    // The double click on the current cell adds no selection event to the click's.
    QCOMPARE(select.size(), 1);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre(0, 4));
    // A header cell reports the double click too, though it selects nothing.
    QCOMPARE(dbl.size(), 2);
    QCOMPARE(select.size(), 1);
}

void TestStringGrid::dragReportsTheRangeItCovered()
{
    QSignalSpy dragged(grid, &StringGrid::rangeDragged);
    QWidget* viewport = grid->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centre(4, 4));
    // Here x is the column and y the row; a single cell is 1 by 1.
    QCOMPARE(grid->range(), QRect(4, 4, 1, 1));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, centre(6, 7));
    // A QRect made from two points includes both: 3 columns by 4 rows.
    QCOMPARE(grid->range(), QRect(QPoint(4, 4), QPoint(6, 7)));
    QCOMPARE(dragged.size(), 0); // a Shift+click is no drag

    // Up and to the left of the cell pressed: the range still runs left to right, top down.
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre(5, 5));
    QTest::mouseMove(viewport, centre(2, 3));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(2, 3));
    QCOMPARE(dragged.size(), 1);
    QCOMPARE(grid->range(), QRect(QPoint(2, 3), QPoint(5, 5)));
    grid->collapseRange();
    // The range collapses to (5, 5), the cell pressed, not to its top-left corner (2, 3).
    QCOMPARE(grid->range(), QRect(5, 5, 1, 1));
    QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 1);

    // A drag that comes back to the cell it began on covers that cell alone: no drag.
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre(8, 8));
    // The pointer must leave the cell first, or this would be a plain click.
    QTest::mouseMove(viewport, centre(9, 9));
    QTest::mouseMove(viewport, centre(8, 8));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(8, 8));
    // Still the one signal from the drag before.
    QCOMPARE(dragged.size(), 1);
}

// Widgets need a QApplication, which QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"

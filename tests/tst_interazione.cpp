/*
 * Plays a user's mouse and keyboard on the map grid and checks what follows in the cell texts, the
 * caption Label1 and the model behind p.m(). Each test builds its own Programma, so no placing
 * carries over to the next. Selecting a cell writes ColSel, RigaSel and the caption; a
 * double-click then sets a marker on the selected cell, the trolley unless another placing action
 * was triggered before. A marker covers the text of its cell and has to give it back when it moves
 * on, also when both markers meet on one cell.
 */
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "programma.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

// The user's work on the map, through real mouse events on the offscreen grid.
class TestInterazione : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot named like a test plus "_data" first and then runs the test once for
    // each row it added.
    void selectionText_data();
    void selectionText();
    void labelShowsMarkupAsWritten();
    void labelComesFromTheSelectionBeforeThePlacing();
    void placingOnItsOwnCellChangesNothing();
    void placingBeforeAnySelectionGoesToTheCorner();
    void doubleClickOnHeaderUsesLastSelection();
    void trolleyOverLocationGivesTextBack();
    void markersOverEachOther_data();
    void markersOverEachOther();
    void leftoverMarkerTextAfterALoad();
    void wideningTheHighlightKeepsTheSelectedCell_data();
    void wideningTheHighlightKeepsTheSelectedCell();
    void popupFromMenuButton();
};

namespace {
// The action has to come before the double-click: it chooses which marker the double-click sets.
// In the other order the marker chosen earlier would move instead.
void place(Programma& p, const char* item, int col, int row)
{
    p.action(item)->trigger();
    p.doubleClickCell(col, row);
}
} // namespace

void TestInterazione::selectionText_data()
{
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<QString>("label");
    QTest::newRow("cell with a text") << "Uscita"
                                      << "Uscita Riga:3 Col:7";
    // The caption is the cell text, a blank and the position, so an empty text leaves the blank in
    // front.
    QTest::newRow("empty cell begins with a blank") << ""
                                                    << " Riga:3 Col:7";
    QTest::newRow("line breaks kept in the caption") << "a\r\nb"
                                                     << "a\r\nb Riga:3 Col:7";
}

void TestInterazione::selectionText()
{
    QFETCH(QString, cellText);
    QFETCH(QString, label);
    Programma p;
    // Cells are addressed column first, while the caption names the row first: (7, 3) reads
    // "Riga:3 Col:7". The text is set before the click because the caption is made when the cell
    // is selected.
    p.grid()->setCell(7, 3, cellText);
    p.clickCell(7, 3);
    QCOMPARE(p.label("Label1"), label);
    QCOMPARE(p.m().ColSel, 7);
    QCOMPARE(p.m().RigaSel, 3);
}

void TestInterazione::labelShowsMarkupAsWritten()
{
    // A cell text with a tag in it takes one line, like any text; only CR LF breaks the line.
    Programma p;
    auto* label = p.main->findChild<QLabel*>(QStringLiteral("Label1"));
    // heightForWidth() tells how many lines the label needs without painting it. The same cell is
    // clicked each time, so the click must renew the caption even when the selection stays put;
    // otherwise the CR LF text would be no taller than "a b".
    const auto heightFor = [&](const QString& cellText) {
        p.grid()->setCell(7, 3, cellText);
        p.clickCell(7, 3);
        return label->heightForWidth(label->width());
    };
    const int oneLine = heightFor(QStringLiteral("a b"));
    QCOMPARE(heightFor(QStringLiteral("a<br>b")), oneLine);
    QVERIFY(heightFor(QStringLiteral("a\r\nb")) > oneLine);
    QCOMPARE(p.label("Label1"), QStringLiteral("a\r\nb Riga:3 Col:7"));
}

void TestInterazione::labelComesFromTheSelectionBeforeThePlacing()
{
    Programma p;
    p.doubleClickCell(7, 3);
    QCOMPARE(p.grid()->cell(7, 3), QStringLiteral("Carrello"));
    // The cell already shows "Carrello" here, yet the caption keeps the empty text the cell had
    // when the click selected it.
    QCOMPARE(p.label("Label1"), QStringLiteral(" Riga:3 Col:7"));
    QCOMPARE(p.m().ColCarrello, 7);
    QCOMPARE(p.m().RigaCarrello, 3);
    QCOMPARE(p.m().StatoGuida, 4);
}

void TestInterazione::placingOnItsOwnCellChangesNothing()
{
    Programma p;
    p.grid()->setCell(4, 4, QStringLiteral("Filo 1,pta 1 5 Kg."));
    p.doubleClickCell(4, 4);
    // Set to another value so that the 4 checked below can come only from the second placing. That
    // placing must not take the trolley's own "Carrello" for the covered text, or the location
    // text in TestoSotto would be lost.
    p.m().StatoGuida = 1;
    p.doubleClickCell(4, 4);
    QCOMPARE(p.grid()->cell(4, 4), QStringLiteral("Carrello"));
    QCOMPARE(p.m().TestoSotto.text(), QStringLiteral("Filo 1,pta 1 5 Kg."));
    QCOMPARE(p.m().StatoGuida, 4);
}

void TestInterazione::placingBeforeAnySelectionGoesToTheCorner()
{
    Programma p;
    // A bare double-click on header row 0 selects nothing, so the placing uses the selection a new
    // program starts with, column 0 and row 0.
    QTest::mouseDClick(p.grid()->viewport(), Qt::LeftButton, {}, p.cellCentre(3, 0));
    QCOMPARE(p.grid()->cell(0, 0), QStringLiteral("Carrello"));
    QCOMPARE(p.m().ColCarrello, 0);
    QCOMPARE(p.m().StatoGuida, 4);
}

void TestInterazione::doubleClickOnHeaderUsesLastSelection()
{
    Programma p;
    p.clickCell(5, 6);
    // Column 0 holds the row numbers. The double-click there leaves the selection at (5, 6), so
    // the trolley goes to that cell and the header keeps its "9".
    QTest::mouseDClick(p.grid()->viewport(), Qt::LeftButton, {}, p.cellCentre(0, 9));
    QCOMPARE(p.grid()->cell(5, 6), QStringLiteral("Carrello"));
    QCOMPARE(p.grid()->cell(0, 9), QStringLiteral("9"));
    // A right press neither selects nor places.
    QTest::mouseClick(p.grid()->viewport(), Qt::RightButton, {}, p.cellCentre(8, 8));
    QCOMPARE(p.m().ColSel, 5);
}

void TestInterazione::trolleyOverLocationGivesTextBack()
{
    Programma p;
    const QString loc = QStringLiteral("Filo 2,pta 1 40 Kg.");
    p.grid()->setCell(3, 3, loc);
    p.doubleClickCell(3, 3);
    p.doubleClickCell(8, 2);
    QCOMPARE(p.grid()->cell(3, 3), loc);
    QCOMPARE(p.grid()->cell(8, 2), QStringLiteral("Carrello"));
}

void TestInterazione::markersOverEachOther_data()
{
    // Placings as "C:col:row" / "U:col:row", "R" for "Ridisegna", then the texts of cells
    // A (3,3) and B (8,2).
    QTest::addColumn<QStringList>("placings");
    QTest::addColumn<QString>("cellA");
    QTest::addColumn<QString>("cellB");

    const QString loc = QStringLiteral("L");
    QTest::newRow("exit on the trolley, exit moves on")
        << QStringList{"C:3:3", "U:3:3", "U:8:2"} << "Carrello"
        << "Uscita";
    QTest::newRow("trolley on the exit, trolley moves on")
        << QStringList{"U:3:3", "C:3:3", "C:8:2"} << "Uscita"
        << "Carrello";
    // The exit covers an empty cell at (5,5). What it covers must be kept apart from the trolley's
    // "L", or the trolley would leave a blank at A.
    QTest::newRow("exit placed away keeps the trolley's covered text")
        << QStringList{"C:3:3", "U:5:5", "C:8:2"} << "L"
        << "Carrello";
    QTest::newRow("trolley leaves from under the exit: exit stays drawn")
        << QStringList{"C:3:3", "U:3:3", "C:8:2"} << "Uscita"
        << "Carrello";
    // The exit came while A showed "Carrello". Once the trolley has gone from beneath it, the exit
    // must give back "L"; giving back the text it found would draw a second trolley.
    QTest::newRow("then the exit leaves: the location comes back, no ghost trolley")
        << QStringList{"C:3:3", "U:3:3", "C:8:2", "U:5:5"} << "L"
        << "Carrello";
    QTest::newRow("exit leaves from under the trolley: trolley stays drawn")
        << QStringList{"U:3:3", "C:3:3", "U:8:2", "C:5:5"} << "L"
        << "Uscita";
    QTest::newRow("after a redraw the exit leaves from under the trolley: trolley drawn again")
        << QStringList{"U:3:3", "C:3:3", "R", "U:8:2"} << "Carrello"
        << "Uscita";
    // The third placing puts the trolley on the cell where it already stands, now under the exit.
    // Neither marker's text may become the covered text there, because "L" has to return after
    // both have left.
    QTest::newRow("trolley placed anew on the exit's cell, then both leave")
        << QStringList{"C:3:3", "U:3:3", "C:3:3", "C:8:2", "U:5:5"} << "L"
        << "Carrello";
}

void TestInterazione::markersOverEachOther()
{
    QFETCH(QStringList, placings);
    QFETCH(QString, cellA);
    QFETCH(QString, cellB);
    Programma p;
    p.grid()->setCell(3, 3, QStringLiteral("L"));
    for (const QString& placing : placings) {
        // "R" has no column and row, so it is dealt with before the split. "C:8:2" gives the
        // trolley, column 8 and row 2.
        if (placing == u"R") {
            p.action("Ridisegna1")->trigger();
            continue;
        }
        const QStringList f = placing.split(u':');
        place(p, f.at(0) == u"C" ? "PosizionaCarrello1" : "PosizionaUscita1", f.at(1).toInt(),
              f.at(2).toInt());
    }
    QCOMPARE(p.grid()->cell(3, 3), cellA);
    QCOMPARE(p.grid()->cell(8, 2), cellB);
}

void TestInterazione::leftoverMarkerTextAfterALoad()
{
    // A load shows the loaded warehouse alone: the trolley's old cell is emptied. A "Carrello"
    // that no marker stands on can still be left on the map (a redraw clears nothing), and
    // markers that later meet there must still be told apart by where they stand.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("carrello.mag"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Magazzino]\r\nColCarrello=10\r\nRigaCarrello=10\r\n");
    // Closing writes the text out, so that the load below finds the whole file.
    f.close();

    Programma p;
    place(p, "PosizionaCarrello1", 3, 3);
    // The file name is queued before the action runs, as the load asks for it during trigger().
    p.dialogs.files.enqueue(file);
    p.action("Ricarica1")->trigger();
    QCOMPARE(p.grid()->cell(10, 10), QStringLiteral("Carrello"));
    QCOMPARE(p.grid()->cell(3, 3), QString());
    p.grid()->setCell(3, 3, QStringLiteral("Carrello")); // a leftover

    place(p, "PosizionaUscita1", 3, 3);
    place(p, "PosizionaCarrello1", 3, 3);
    // The trolley moves from (10,10), its place in the file, and leaves the empty text it had
    // covered there.
    QCOMPARE(p.grid()->cell(10, 10), QString());
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("Carrello"));
    place(p, "PosizionaCarrello1", 6, 6);
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("Uscita")); // the exit still stands there
    QCOMPARE(p.grid()->cell(6, 6), QStringLiteral("Carrello"));

    // The exit leaves: its cell shows again what it showed before the exit came, which is the
    // leftover, and no "Uscita" stays behind.
    place(p, "PosizionaUscita1", 8, 8);
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("Carrello"));
    QCOMPARE(p.grid()->cell(8, 8), QStringLiteral("Uscita"));
}

void TestInterazione::wideningTheHighlightKeepsTheSelectedCell_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::newRow("Shift+click") << "shift-click";
    QTest::newRow("drag") << "drag";
    QTest::newRow("Shift+arrows") << "shift-arrows";
}

void TestInterazione::wideningTheHighlightKeepsTheSelectedCell()
{
    QFETCH(QString, gesture);
    Programma p;
    QWidget* viewport = p.grid()->viewport();
    // This click fixes the selected cell at (5, 5); each gesture then stretches the highlight away
    // from it.
    p.clickCell(5, 5);
    if (gesture == u"shift-click") {
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, p.cellCentre(9, 9));
    } else if (gesture == u"drag") {
        QTest::mousePress(viewport, Qt::LeftButton, {}, p.cellCentre(5, 5));
        QTest::mouseMove(viewport, p.cellCentre(9, 9));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, p.cellCentre(9, 9));
    } else {
        // Keys go to the grid itself, mouse events to its viewport, as Qt delivers them to a
        // scroll area.
        QTest::keyClick(p.grid(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(p.grid(), Qt::Key_Down, Qt::ShiftModifier);
    }
    QCOMPARE(p.label("Label1"), QStringLiteral(" Riga:5 Col:5"));

    // The next arrow moves from the selected cell, and a double-click on a header places the
    // trolley on the cell that arrow selected.
    QTest::keyClick(p.grid(), Qt::Key_Down);
    // Down from (5, 5) gives (5, 6). Had the far end of the highlight become the selected cell,
    // the arrow would start from (9, 9), or from (6, 6) after the Shift+arrows.
    QCOMPARE(QPoint(p.m().ColSel, p.m().RigaSel), QPoint(5, 6));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, p.cellCentre(0, 9));
    QCOMPARE(p.grid()->cell(5, 6), QStringLiteral("Carrello"));
}

void TestInterazione::popupFromMenuButton()
{
    Programma p;
    auto* menu = p.main->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    QTest::mouseClick(p.button("BitBtn1"), Qt::LeftButton);
    // The menu may open only once the event loop runs, hence the wait. Its place is counted from
    // the window's outer frame, title bar included: 10 to the right and 40 down.
    QTRY_VERIFY(menu->isVisible());
    const QRect outer = p.main->frameGeometry();
    QCOMPARE(menu->pos(), QPoint(outer.left() + 10, outer.top() + 40));
    menu->hide();
}

// Makes a QApplication and runs the slots. The .moc file is included because a class with Q_OBJECT
// is defined in this .cpp file.
QTEST_MAIN(TestInterazione)
#include "tst_interazione.moc"

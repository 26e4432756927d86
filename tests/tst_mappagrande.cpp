// The map fills the room left of the panel: square cells as large as the room allows, never
// below 20 × 20, the header row and column always in sight, the text growing with the cells,
// and a cell whose text is cut showing it whole as its tooltip. CTest runs it at 100 % and at
// 200 % screen scale; sizes are logical pixels, so both runs expect the same.
#include "app/Comune/appsetup.h"
#include "app/Comune/stringgrid.h"
#include "app/Main/mapfit.h"
#include "programma.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

namespace {

// The main window, not maximised, resized to size; the map then fitted to its room.
void finestra(Programma& p, QSize size)
{
    p.main->setWindowState(Qt::WindowNoState);
    p.main->resize(size);
    QTRY_COMPARE(p.main->size(), size.expandedTo(p.main->minimumSizeHint()));
    QApplication::processEvents();
}

// The tooltip the map shows when the mouse rests on cell (col, row).
QString tooltipAt(const Programma& p, int col, int row)
{
    QWidget* viewport = p.grid()->viewport();
    const QPoint at = p.cellCentre(col, row);
    QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    return QToolTip::text();
}

} // namespace

class TestMappaGrande : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutes(); } // the fonts the program uses
    void screenScaleIsTheOneAskedFor();
    void cellsFillTheRoom_data();
    void cellsFillTheRoom();
    void fontGrowsUpToAComfortableSize();
    void cutTextIsTheTooltip_data();
    void cutTextIsTheTooltip();
};

void TestMappaGrande::screenScaleIsTheOneAskedFor()
{
    // The second run of this test must really be at 200 %.
    Programma p;
    const double asked = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    QCOMPARE(p.main->devicePixelRatioF(), asked);
}

void TestMappaGrande::cellsFillTheRoom_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("atLeast"); // the smallest cell the room must give
    QTest::newRow("the form's size") << QSize(648, 488) << 20;
    QTest::newRow("a laptop's screen") << QSize(1366, 700) << 32;
    QTest::newRow("maximised on 1920 × 1080") << QSize(1920, 1020) << 47;
    QTest::newRow("wide and low") << QSize(1900, 500) << 23;
    QTest::newRow("smaller than the form") << QSize(400, 300) << 20;
}

void TestMappaGrande::cellsFillTheRoom()
{
    QFETCH(QSize, size);
    QFETCH(int, atLeast);
    Programma p;
    finestra(p, size);
    StringGrid* g = p.grid();
    const QSize room = g->viewport()->size();
    const int cell = g->columnWidth(1);
    QVERIFY2(cell >= qMax(20, atLeast), qPrintable(QString::number(cell)));
    for (int i = 0; i < 21; ++i) {
        QCOMPARE(g->columnWidth(i), cell); // square cells, headers too
        QCOMPARE(g->rowHeight(i), cell);
    }
    // All of it in sight: the header row and column at the top left, the last cell inside.
    QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(g->verticalScrollBar()->maximum(), 0);
    QCOMPARE(g->visualRect(g->model()->index(0, 0)).topLeft(), QPoint(0, 0));
    QVERIFY(QRect(QPoint(0, 0), room).contains(g->visualRect(g->model()->index(20, 20))));
    // As large as the room allows: one pixel more and the map would not fit.
    QVERIFY2(
        cell == 20 || 21 * (cell + 1) > qMin(room.width(), room.height()),
        qPrintable(QStringLiteral("%1 in %2×%3").arg(cell).arg(room.width()).arg(room.height())));
    // The map takes the room left of the panel.
    QCOMPARE(g->geometry().right() + 1, p.main->findChild<QWidget*>(QStringLiteral("Panel1"))->x());
}

void TestMappaGrande::fontGrowsUpToAComfortableSize()
{
    Programma p;
    int last = 0;
    for (const QSize size :
         {QSize(648, 488), QSize(1024, 600), QSize(1920, 1020), QSize(3000, 2000)}) {
        finestra(p, size);
        const int pixels = p.grid()->font().pixelSize();
        QVERIFY2(pixels >= last && pixels >= 8 && pixels <= 13,
                 qPrintable(QString::number(pixels)));
        last = pixels;
    }
    QCOMPARE(last, 13);
    finestra(p, QSize(648, 488));
    QVERIFY(p.grid()->font().pixelSize() < 13);
}

void TestMappaGrande::cutTextIsTheTooltip_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    const QSize form(648, 488), maximised(1920, 1020);
    const QString location = QStringLiteral("Filo 1,pta 1 57 Kg.");
    QTest::newRow("a location in the smallest cells") << form << location << true;
    QTest::newRow("a location reads whole when maximised") << maximised << location << false;
    QTest::newRow("a picked cell is cut even when maximised")
        << maximised << QStringLiteral("Prelievo Filo 1,pta 1 57 Kg.") << true;
    QTest::newRow("a long article name")
        << maximised << QStringLiteral("Guarnizioni,pta 12 340 Kg.") << true;
    QTest::newRow("the exit is cut in the smallest cells")
        << form << QStringLiteral("Uscita") << true;
    QTest::newRow("the trolley reads whole when maximised")
        << maximised << QStringLiteral("Carrello") << false;
    QTest::newRow("a two-digit location reads whole when maximised")
        << maximised << QStringLiteral("Filo 10,pta 2 100 Kg.") << false;
    QTest::newRow("an empty cell") << form << QString() << false;
    // Shown as written, not as markup.
    QTest::newRow("an article name with a bold tag")
        << form << QStringLiteral("<b>Viti</b> M4,pta 1 5 Kg.") << true;
    QTest::newRow("an article name with a line break tag")
        << maximised << QStringLiteral("Rondelle<br>x,pta 1 70 Kg.") << true;
}

void TestMappaGrande::cutTextIsTheTooltip()
{
    QFETCH(QSize, size);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    Programma p;
    finestra(p, size);
    p.grid()->setCell(7, 5, text);
    QCOMPARE(tooltipShown(tooltipAt(p, 7, 5)), cut ? text : p.hint());
    // The numbered headers always leave the tooltip to the guidance hint.
    QCOMPARE(tooltipAt(p, 7, 0), p.hint());
}

QTEST_MAIN(TestMappaGrande)
#include "tst_mappagrande.moc"

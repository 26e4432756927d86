/*
 * Checks the main window as it stands right after start, then the ways of leaving the program and
 * the popup menu over different controls. Each test builds its own Programma, drives it with
 * clicks, keys or triggered actions, and reads the result from the widgets and the model. Widgets
 * and actions are looked up by object name, so those names are part of what the tests depend on.
 */
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "core/text/apptitle.h"
#include "programma.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void startUpState();
    void firstTabStopHoldsTheFocus();
    void popupMenuItems();
    void headersAndEmptyMap();
    void recordsCreatedEmpty();
    void esciEndsTheProgram();
    void chiudiClosesTheWindow();
    // Qt Test fills the table from the slot ending in _data, then runs the slot of the same name
    // without it once per row.
    void popupIsTheContextMenuOfEveryControl_data();
    void popupIsTheContextMenuOfEveryControl();
};

void TestMainWindow::startUpState()
{
    Programma p;
    QCOMPARE(p.main->windowTitle(),
             QStringLiteral(" * * * Q u a r v e n t o * * * Ottimizzazione percorsi ."));
    // 30 is also the length of the window title up to its last star: 1 space, 5 for the stars, 1
    // space, 17 for the spaced-out name, 1 space, 5 for the stars.
    QCOMPARE(ApplicationTitle.size(), 30);
    // The window state is a set of flags, so the one bit is tested rather than the whole value.
    QVERIFY(p.main->windowState() & Qt::WindowMaximized);
    QVERIFY(!p.button("BtListacar")->isEnabled());
    QVERIFY(!p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Imposta")->isEnabled());
    QVERIFY(!p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso"))->isChecked());
    QCOMPARE(p.hint(), QStringLiteral("Premere \"Imposta\" per caricare il magazzino."));
    auto* timer = p.main->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(!p.imposta->isVisible());
    QVERIFY(!p.lista->isVisible());
}

void TestMainWindow::firstTabStopHoldsTheFocus()
{
    Programma p;
    // Keyboard focus exists only in an active window; without this wait focusWidget() could still
    // be null.
    QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
    QWidget* passoPasso = p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso"));
    QTRY_COMPARE(QApplication::focusWidget(), passoPasso);
    // Tab goes on in the tab order, not into the map.
    QTest::keyClick(passoPasso, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p.button("Imposta"));
}

void TestMainWindow::popupMenuItems()
{
    Programma p;
    auto* menu = p.main->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    QStringList captions;
    // Writing separators as "-" puts the grouping into the same comparison, so a moved separator
    // fails just as a moved item does.
    for (QAction* a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(captions, (QStringList{"Posiziona Carrello",
                                    "Posiziona Uscita",
                                    "Posiziona Scaffali",
                                    "Togli Scaffali",
                                    "-",
                                    "Ridisegna",
                                    "Dimensioni magazzino…",
                                    "Azzera",
                                    "-",
                                    "Annulla",
                                    "Ripeti",
                                    "-",
                                    "Salva",
                                    "Ricarica",
                                    "File recenti",
                                    "Importa locazioni…",
                                    "Copia percorso",
                                    "Esporta percorso…",
                                    "Stampa percorso…",
                                    "-",
                                    "Esci"}));
    QVERIFY(p.action("PosizionaCarrello1")->isChecked());
    QVERIFY(!p.action("PosizionaUscita1")->isChecked());
    // Being unchecked proves little by itself, as a plain action is unchecked too; hence the test
    // for checkable first.
    QVERIFY(p.action("PosizionaScaffali1")->isCheckable());
    QVERIFY(!p.action("PosizionaScaffali1")->isChecked());
    // No route has been found yet: nothing to copy or print.
    QVERIFY(!p.action("CopiaPercorso1")->isEnabled());
    QVERIFY(!p.action("StampaPercorso1")->isEnabled());
}

void TestMainWindow::headersAndEmptyMap()
{
    Programma p;
    StringGrid* g = p.grid();
    // One header line plus 20 numbered ones, in both directions. The corner cell stays empty.
    QCOMPARE(g->colCount(), 21);
    QCOMPARE(g->rowCount(), 21);
    QCOMPARE(g->cell(0, 0), QString());
    for (int i = 1; i <= 20; ++i) {
        QCOMPARE(g->cell(0, i), QString::number(i));
        QCOMPARE(g->cell(i, 0), QString::number(i));
        for (int j = 1; j <= 20; ++j)
            QVERIFY(g->cell(i, j).isEmpty());
    }
}

void TestMainWindow::recordsCreatedEmpty()
{
    Programma p;
    // Records are numbered from 1 to NumLocazioni inclusive. They exist from the start, with Col
    // 0, which is how a record off the map looks.
    for (int i = 1; i <= NumLocazioni; ++i) {
        const TLocazione* l = p.m().Locazioni[i].get();
        QVERIFY(l);
        QVERIFY(l->Articolo.isEmpty());
        QCOMPARE(l->Col, 0);
        QCOMPARE(p.m().PercorsoMigliore[i], 0);
    }
}

void TestMainWindow::esciEndsTheProgram()
{
    Programma p;
    // Shows that no quit request is left from before, so the later check can only pass because of
    // the action.
    QVERIFY(!quitRequested());
    p.action("Esci1")->trigger();
    QVERIFY(quitRequested());
}

void TestMainWindow::chiudiClosesTheWindow()
{
    // A close button: the window closes, and being the last one open that ends the program.
    Programma p;
    QTest::mouseClick(p.button("Chiudi"), Qt::LeftButton);
    QVERIFY(!p.main->isVisible());
    QVERIFY(p.main->testAttribute(Qt::WA_QuitOnClose));
    // A dialog still showing would mean that the main window was not the last one open.
    QVERIFY(!p.imposta->isVisible() && !p.lista->isVisible());
}

void TestMainWindow::popupIsTheContextMenuOfEveryControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("the map") << "StGr";
    QTest::newRow("the result label") << "Label1";
    QTest::newRow("a check box") << "PassoPasso";
    QTest::newRow("a button") << "Imposta";
    QTest::newRow("the panel") << "Panel1";
    // Disabled widgets do not handle mouse events themselves, so this case takes another path to
    // the menu than the enabled button. Ricerca is disabled at start.
    QTest::newRow("a disabled button") << "Ricerca";
}

void TestMainWindow::popupIsTheContextMenuOfEveryControl()
{
    QFETCH(QString, control);
    Programma p;
    auto* menu = p.main->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    QWidget* target = p.main->findChild<QWidget*>(control);
    QVERIFY(target);
    // The grid's viewport lies over it and is the widget found under the pointer, so the
    // comparison with childAt() needs the viewport.
    if (auto* grid = qobject_cast<StringGrid*>(target))
        target = grid->viewport();
    // A right press on the window goes where a user's would, to the control under the pointer.
    const QPoint at = target->mapToGlobal(target->rect().center());
    QCOMPARE(p.main->childAt(p.main->mapFromGlobal(at)), target);
    // The event goes to the native window, not to the target, so that Qt's own routing chooses the
    // receiver. Both press and release are sent because platforms differ in which of them opens a
    // context menu.
    QTest::mousePress(p.main->windowHandle(), Qt::RightButton, {}, p.main->mapFromGlobal(at));
    QTest::mouseRelease(p.main->windowHandle(), Qt::RightButton, {}, p.main->mapFromGlobal(at));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->pos().y(), at.y()); // at the pointer, kept on the screen sideways
    QCOMPARE(p.m().ColSel, 0);
    // An open popup grabs mouse and keyboard, so it is closed before the window is destroyed.
    menu->hide();
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

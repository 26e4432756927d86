/*
 * Tests the pick list dialog by real clicks and compares both its lists and the lot counts it
 * leaves in the global modello(). A test names the articles with nomina(), shows the dialog with
 * open(), which makes it rebuild the source list from those names, and plays a script with run().
 * entries(), selected() and buttons() then turn the state of the widgets into short strings, and
 * verifyGlobals() works out the lot counts and their product afresh. The names must be set before
 * the dialog is shown. init() and cleanup() renew the model and the dialog around each data row,
 * since the model is shared by the whole process.
 */
#include "app/Lista/tlista_f.h"
#include "core/model/modello.h"
#include "core/text/apptitle.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <memory>

// Entries are written "name:lots"; the buttons' enabled state as three digits for ">", "<", "<<".
class TestLista : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for a test with data
    // once per row.
    void init();
    void cleanup();

    void form();
    void opening_data();
    void opening();
    void moves_data();
    void moves();
    void escapeDoesNothingEnterCloses();
    void closing_data();
    void closing();
    void reopeningDiscardsLoadedPickList();
    void lotCountInTheTooltip();

private:
    QListWidget* src() const { return dialog->SrcList(); }
    QListWidget* dst() const { return dialog->DstList(); }
    QToolButton* moveButton(const char* name) const
    {
        return dialog->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const
    {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    void nomina(const QStringList& names);
    void open();
    void run(const QString& script);
    static QStringList entries(const QListWidget* list);
    static QString tooltip(QListWidget* list, const QString& name);
    QStringList selected() const;
    QString buttons() const;
    void verifyGlobals(const QStringList& pickList) const;

    // Declared before dialog so that it is destroyed after it; cleanup() keeps the same order.
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TLista_F> dialog;
};

// The locations must exist before nomina() writes through their pointers. The dialog is built
// while all names are still empty, so what a test sees in the source list comes from the opening
// and not from the constructor.
void TestLista::init()
{
    dialogs = std::make_unique<ScriptedDialogs>();
    modello() = Modello{};
    modello().creaLocazioni();
    dialog = std::make_unique<TLista_F>(nullptr);
}

// The dialog goes first, while the model and the scripted dialogs it may still use are there.
void TestLista::cleanup()
{
    dialog.reset();
    dialogs.reset();
    modello() = Modello{};
}

// Locations are numbered from 1, so names[0] goes to location 1. Locations past the end of names
// keep their empty article, and names may not be longer than the number of locations made in
// init().
void TestLista::nomina(const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i)
        modello().Locazioni[i + 1]->Articolo = names[i];
}

// Qt reports a focus widget only while one of the program's windows is active. The tests that
// compare the focus therefore need the window activated, not merely shown.
void TestLista::open()
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
}

// The lot count sits in the item's Qt::UserRole data. An article "Dado" with two lots becomes
// "Dado:2", and a trailing blank in a name stays visible before the colon.
QStringList TestLista::entries(const QListWidget* list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->item(i)->text() + u':' + list->item(i)->data(Qt::UserRole).toString();
    return all;
}

// The tooltip shown with the mouse resting on the entry name of list.
QString TestLista::tooltip(QListWidget* list, const QString& name)
{
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    // QVERIFY cannot be used in a function that returns a value, so a missing or doubled entry
    // gives a text that fails the caller's comparison and names the entry.
    if (found.size() != 1)
        return QStringLiteral("no entry ") + name;
    QToolTip::hideText();
    const QPoint at = list->visualItemRect(found.first()).center();
    // The view finds the entry by the local position and shows the tip at the global one.
    // sendEvent() returns after the event has been handled, so no waiting for a resting mouse is
    // needed.
    QHelpEvent rest(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &rest);
    return QToolTip::text();
}

// Lists the source entries first, then those of the pick list, each in list order and not in the
// order of the clicks. A selected C in the source and B in the pick list give "S:C", "D:B".
QStringList TestLista::selected() const
{
    QStringList all;
    for (const QListWidget* list : {src(), dst()}) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->isSelected())
                all << (list == src() ? "S:" : "D:") + list->item(i)->text();
        }
    }
    return all;
}

// "100" means that ">" alone can be pressed, "011" that just the two buttons for putting back can.
QString TestLista::buttons() const
{
    QString state;
    for (const char* name : {"IncludeBtn", "ExcludeBtn", "ExAllBtn"})
        state += moveButton(name)->isEnabled() ? u'1' : u'0';
    return state;
}

// PartiteLista[1..n] are the lot counts of the pick list in order, NumCombinazioni their product.
void TestLista::verifyGlobals(const QStringList& pickList) const
{
    // Starting at 1 makes an empty pick list give one combination, which is what the dialog sets
    // on opening.
    int product = 1;
    for (int j = 1; j <= pickList.size(); ++j) {
        // The last field is taken, so a colon inside a name would do no harm. "C:3", "B:2" give
        // the counts 3 and 2 and the product 6. Elements past the end of the pick list are not
        // looked at.
        const int lots = pickList[j - 1].section(u':', -1).toInt();
        QCOMPARE(modello().PartiteLista[j], qint16(lots));
        product *= lots;
    }
    QCOMPARE(modello().NumCombinazioni, qint16(product));
}

// Runs a list of real user actions separated by blanks: "S:name" clicks a source entry,
// "S+:name" control-clicks it, "S^:name" shift-clicks it, "S2:name" double-clicks it (and "D..."
// the same on the pick list); ">", "<" and "<<" click the move buttons.
void TestLista::run(const QString& script)
{
    const QHash<QString, const char*> moves{
        {">", "IncludeBtn"}, {"<", "ExcludeBtn"}, {"<<", "ExAllBtn"}};
    // Steps are cut at blanks, so a script can address only articles whose names have none.
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
        if (moves.contains(step)) {
            QToolButton* b = moveButton(moves[step]);
            // A click on a disabled button does nothing and would go unnoticed, so a script that
            // presses one fails here with the step's text.
            QVERIFY2(b->isEnabled(), qPrintable(step));
            QTest::mouseClick(b, Qt::LeftButton);
            continue;
        }
        QListWidget* list = step.startsWith(u'S') ? src() : dst();
        // "S+:B" splits into the list S, the manner "+" and the name "B"; "S:B" leaves the manner
        // empty, which is a plain click.
        const QString how = step.section(u':', 0, 0).mid(1);
        const QString name = step.section(u':', 1);
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        // The entry is looked up at each step, because the moves before it shift the rows. With
        // two entries of the same name the click would have no clear target.
        QVERIFY2(found.size() == 1, qPrintable(step));
        const QPoint at = list->visualItemRect(found.first()).center();
        if (how == u"2") {
            // A real double-click begins with a click, which selects the entry; the double-click
            // event follows at the same place.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            const Qt::KeyboardModifiers mods = how == u"+"   ? Qt::ControlModifier
                                               : how == u"^" ? Qt::ShiftModifier
                                                             : Qt::NoModifier;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, at);
        }
    }
}

void TestLista::form()
{
    QCOMPARE(dialog->windowTitle(),
             ApplicationTitle + QStringLiteral(" Preparazione Lista di Carico."));
    // Equal smallest and largest sizes mean that the user cannot resize the dialog.
    QCOMPARE(dialog->minimumSize(), QSize(452, 264));
    QCOMPARE(dialog->maximumSize(), QSize(452, 264));
    // Before the first opening the buttons are as the form has them.
    QCOMPARE(buttons(), QStringLiteral("100"));
    QCOMPARE(src()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(dst()->selectionMode(), QAbstractItemView::ExtendedSelection);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    QVERIFY(edit->isReadOnly());
    QCOMPARE(edit->text(), QStringLiteral("1"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("SrcLabel"))->text(),
             QStringLiteral("Articoli a magazzino"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("DstLabel"))->text(),
             QStringLiteral("Lista di carico"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Qta da prelevare"));
    QVERIFY(button("OkBtn")->isDefault());
    QVERIFY(!button("OkBtn")->icon().isNull());
    QCOMPARE(button("OkBtn")->text(), QStringLiteral("&OK"));
    QCOMPARE(button("BtEsci")->text(), QStringLiteral("&Esci"));

    open();
    QCOMPARE(dialog->size(), QSize(452, 264));
    const QPoint centre = dialog->screen()->geometry().center();
    // The centres are rounded to whole pixels in both directions, so a distance of two in all is
    // still centred.
    QVERIFY2((dialog->frameGeometry().center() - centre).manhattanLength() <= 2,
             "the dialog opens centred on the screen");

    // Tab order: SrcList, Edit1, DstList, "&Esci", "&OK".
    QTRY_COMPARE(QApplication::focusWidget(), src());
    QList<QWidget*> order;
    // Each Tab goes to the widget that has the focus at that moment. The fifth one leads back to
    // the source list, which shows that the circle is closed and that the three move buttons have
    // no place in it.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    QCOMPARE(order, (QList<QWidget*>{edit, dst(), button("BtEsci"), button("OkBtn"), src()}));
}

// Each row pairs the articles of the locations with the source list expected from them. The list
// has one entry per article, with the number of its locations as the lot count, in sorted order.
void TestLista::opening_data()
{
    QTest::addColumn<QStringList>("names"); // Articolo of locations 1, 2, ...
    QTest::addColumn<QStringList>("source");

    QTest::newRow("no names: both lists empty") << QStringList{} << QStringList{};
    // Equal names are counted although another one stands between them; this row and the next must
    // give the same list.
    QTest::newRow("names counted, not their order: B A B")
        << QStringList{"B", "A", "B"} << QStringList{"A:1", "B:2"};
    QTest::newRow("names counted, not their order: B B A")
        << QStringList{"B", "B", "A"} << QStringList{"A:1", "B:2"};
    QTest::newRow("empty locations between names skipped")
        << QStringList{"", "Dado", "", "", "Dado"} << QStringList{"Dado:2"};
    QTest::newRow("case folded: one entry written as the first location")
        << QStringList{"vite M6", "VITE m6", "Vite M6"} << QStringList{"vite M6:3"};
    // Folding decides which names are one article. Here it leaves the two letters apart, so they
    // make two entries with one lot each.
    QTest::newRow("only a-z folded: accented letters differ")
        << QStringList{"\u00e8", "\u00c8"} << QStringList{"\u00e8:1", "\u00c8:1"};
    QTest::newRow("trailing blank makes another article")
        << QStringList{"Dado", "Dado "} << QStringList{"Dado:1", "Dado :1"};
    QTest::newRow("prefix of another name is not that name")
        << QStringList{"Filo", "Filo 1", "FILO"} << QStringList{"Filo:2", "Filo 1:1"};
    // A name of blanks is not an empty name: it makes an entry, while an empty location makes
    // none.
    QTest::newRow("name of blanks is listed, first")
        << QStringList{"Perno", "   "} << QStringList{"   :1", "Perno:1"};
    QTest::newRow("sorted without regard to case")
        << QStringList{"beta", "Alfa", "gamma", "Delta"}
        << QStringList{"Alfa:1", "beta:1", "Delta:1", "gamma:1"};
    // By character code "Z" would come before "a"; the expected order puts "acciaio" first.
    QTest::newRow("lower case first letter not after upper case")
        << QStringList{"Zinco", "acciaio"} << QStringList{"acciaio:1", "Zinco:1"};
    // At the sixth character "1" comes before "2", so "Filo 10" stands before "Filo 2".
    QTest::newRow("digits compared as characters")
        << QStringList{"Filo 2", "Filo 10", "Filo 1"}
        << QStringList{"Filo 1:1", "Filo 10:1", "Filo 2:1"};
    // By character code the accented letter would follow every plain one and end up after "Fieno".
    QTest::newRow("accented letter sorts with its base letter")
        << QStringList{"Fieno", "\u00c8rba", "Avena"}
        << QStringList{"Avena:1", "\u00c8rba:1", "Fieno:1"};
    QTest::newRow("ten distinct names")
        << QStringList{"j", "i", "h", "g", "f", "e", "d", "c", "b", "a"}
        << QStringList{"a:1", "b:1", "c:1", "d:1", "e:1", "f:1", "g:1", "h:1", "i:1", "j:1"};
    QTest::newRow("one article in every location")
        << QStringList(10, QStringLiteral("Bullone")) << QStringList{"Bullone:10"};
}

void TestLista::opening()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, source);

    nomina(names);
    // What an earlier opening or a loaded file may have left behind.
    modello().NumCombinazioni = 4;
    modello().PartiteLista.fill(2);
    auto* stale = new QListWidgetItem(QStringLiteral("Vecchio"));
    stale->setData(Qt::UserRole, 2);
    // The list takes ownership of the item, and the opening has to remove it again.
    dst()->addItem(stale);

    open();
    QCOMPARE(entries(src()), source);
    QCOMPARE(entries(dst()), QStringList());
    QCOMPARE(selected(), QStringList());
    // Nothing is selected yet, but ">" can be pressed as soon as the source has an entry. With an
    // empty source all three buttons are off.
    QCOMPARE(buttons(), source.isEmpty() ? QStringLiteral("000") : QStringLiteral("100"));
    QTRY_COMPARE(QApplication::focusWidget(), src());
    QCOMPARE(modello().NumCombinazioni, qint16(1));
    // The whole array is checked, up to the last location. An element left at 2 from before would
    // multiply the combinations of a later pick list.
    for (int j = 1; j <= NumLocazioni; ++j)
        QCOMPARE(modello().PartiteLista[j], qint16(1));
}

// The rows pin down these rules. Entries moved together arrive with the lowest one of the source
// list first. After a move the selection goes to the entry that took the place of the first one
// moved, or to the new last entry if there is none. The focus goes to the list that was moved
// from. A move with nothing selected moves nothing and selects the first entry. Entries put back
// return to their sorted place.
void TestLista::moves_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QStringList>("pickList");
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QString>("focus");   // "S" or "D"
    QTest::addColumn<QString>("buttons"); // ">", "<", "<<" enabled

    const QStringList bab{"B", "A", "B"};
    const QStringList abb{"A", "B", "B"};
    // The number of times a name occurs is its lot count: A 1, B 2, C 3, D 1.
    const QStringList abcd{"A", "B", "B", "C", "C", "C", "D"};

    // B was the last source entry, so after the move the selection falls on the new last one, A.
    QTest::newRow("one article with two lots")
        << bab << "S:B >" << QStringList{"A:1"} << QStringList{"B:2"} << QStringList{"S:A"} << "S"
        << "111";
    QTest::newRow("picked one by one, in arrival order")
        << abb << "S:B > S:A >" << QStringList{} << QStringList{"B:2", "A:1"} << QStringList{}
        << "S"
        << "011";
    QTest::newRow("control-click selection arrives in reverse")
        << abb << "S:A S+:B >" << QStringList{} << QStringList{"B:2", "A:1"} << QStringList{} << "S"
        << "011";
    // A, B and C leave from the top, D moves up into the first row and is selected there.
    QTest::newRow("shift-click range arrives in reverse")
        << abcd << "S:A S^:C >" << QStringList{"D:1"} << QStringList{"C:3", "B:2", "A:1"}
        << QStringList{"S:D"} << "S"
        << "111";
    QTest::newRow("control-click again deselects")
        << abcd << "S:A S+:C S+:A >" << QStringList{"A:1", "B:2", "D:1"} << QStringList{"C:3"}
        << QStringList{"S:D"} << "S"
        << "111";
    QTest::newRow("plain click clears the other selection")
        << abcd << "S:A S+:B S:D >" << QStringList{"A:1", "B:2", "C:3"} << QStringList{"D:1"}
        << QStringList{"S:C"} << "S"
        << "111";
    QTest::newRow("> with nothing selected moves nothing, selects the first")
        << abb << ">" << QStringList{"A:1", "B:2"} << QStringList{} << QStringList{"S:A"} << "S"
        << "100";
    // After the first move C is selected in the source and nothing in the pick list. The "<"
    // selects B there and leaves C selected, so both lists have a selection.
    QTest::newRow("< with nothing selected moves nothing, selects the first")
        << abcd << "S:A S^:B > <" << QStringList{"C:3", "D:1"} << QStringList{"B:2", "A:1"}
        << QStringList{"S:C", "D:B"} << "D"
        << "111";
    // The pick list was D, C, B, A. C and B leave from the second row on, A moves up to that row
    // and gets the selection.
    QTest::newRow("< from the middle: the others keep their order")
        << abcd << "S:A S^:D > D:C D+:B <" << QStringList{"B:2", "C:3"} << QStringList{"D:1", "A:1"}
        << QStringList{"D:A"} << "D"
        << "111";
    QTest::newRow("< on the last entry selects the new last")
        << abcd << "S:A S^:D > D:A <" << QStringList{"A:1"} << QStringList{"D:1", "C:3", "B:2"}
        << QStringList{"D:B"} << "D"
        << "111";
    QTest::newRow("< on everything empties the pick list")
        << abb << "S:A S^:B > D:B D^:A <" << QStringList{"A:1", "B:2"} << QStringList{}
        << QStringList{} << "D"
        << "100";
    QTest::newRow("single picks keep their arrival order")
        << abcd << "S:C > S:A > S:D >" << QStringList{"B:2"} << QStringList{"C:3", "A:1", "D:1"}
        << QStringList{"S:B"} << "S"
        << "111";
    // B was selected in the source by the last ">" and stays so: "<<" does not touch the source's
    // selection, although the focus goes to the emptied pick list.
    QTest::newRow("<< puts everything back in sorted order")
        << abcd << "S:C > S:A > S:D > <<" << QStringList{"A:1", "B:2", "C:3", "D:1"}
        << QStringList{} << QStringList{"S:B"} << "D"
        << "100";
    // A has two lots. Were its count not taken out again by "<", the product would be 4 and not
    // the 2 that verifyGlobals() expects.
    QTest::newRow("picked, put back and picked again counts once")
        << QStringList{"A", "A"} << "S:A > D:A < S:A >" << QStringList{} << QStringList{"A:2"}
        << QStringList{} << "S"
        << "011";
    QTest::newRow("double-click only selects")
        << abb << "S2:B" << QStringList{"A:1", "B:2"} << QStringList{} << QStringList{"S:B"} << "S"
        << "100";
    QTest::newRow("five articles of two lots each: 32 combinations")
        << QStringList{"F1", "F1", "F2", "F2", "F3", "F3", "F4", "F4", "F5", "F5"} << "S:F1 S^:F5 >"
        << QStringList{} << QStringList{"F5:2", "F4:2", "F3:2", "F2:2", "F1:2"} << QStringList{}
        << "S"
        << "011";
    QTest::newRow("ten articles of one lot each: one combination")
        << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"} << "S:a S^:j >"
        << QStringList{}
        << QStringList{"j:1", "i:1", "h:1", "g:1", "f:1", "e:1", "d:1", "c:1", "b:1", "a:1"}
        << QStringList{} << "S"
        << "011";
    // Ten locations cannot be shared out among articles for a larger product: 4 * 3 * 3 is 36,
    // five pairs give 32, two fives 25.
    QTest::newRow("lot counts 3, 3 and 4: the largest product, 36")
        << QStringList{"X", "X", "X", "Y", "Y", "Y", "Z", "Z", "Z", "Z"} << "S:Z > S:X > S:Y >"
        << QStringList{} << QStringList{"Z:4", "X:3", "Y:3"} << QStringList{} << "S"
        << "011";
}

void TestLista::moves()
{
    QFETCH(QStringList, names);
    QFETCH(QString, script);
    QFETCH(QStringList, source);
    QFETCH(QStringList, pickList);
    QFETCH(QStringList, selection);
    QFETCH(QString, focus);
    QFETCH(QString, buttons);

    nomina(names);
    open();
    run(script);
    QCOMPARE(entries(src()), source);
    QCOMPARE(entries(dst()), pickList);
    QCOMPARE(selected(), selection);
    // this-> is needed because the fetched column named buttons hides the method.
    QCOMPARE(this->buttons(), buttons);
    // The focus change may arrive through the event loop, so the comparison is repeated until it
    // holds or the time runs out.
    QTRY_COMPARE(QApplication::focusWidget(), focus == u"S" ? src() : dst());
    verifyGlobals(pickList);
}

void TestLista::escapeDoesNothingEnterCloses()
{
    nomina({"A", "B"});
    open();
    run(QStringLiteral("S:B >"));
    // The spy is made before the keys are sent, as it counts only signals emitted from then on.
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    QTest::keyClick(src(), Qt::Key_Escape);
    QTest::keyClick(dst(), Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    QCOMPARE(finished.count(), 0);

    // Enter presses the default button "&OK" from the pick list (in the source list it moves).
    QTest::keyClick(dst(), Qt::Key_Return);
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(entries(dst()), QStringList{"B:1"});
}

void TestLista::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK button") << "OkBtn";
    QTest::newRow("Esci button") << "BtEsci";
    QTest::newRow("close box") << "";
}

void TestLista::closing()
{
    QFETCH(QString, how);

    nomina({"A", "B", "B", "C", "C", "C"});
    open();
    run(QStringLiteral("S:C > S:B >"));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // The empty name stands for the close box, which has no button of its own in the form.
    if (how.isEmpty())
        dialog->close();
    else
        QTest::mouseClick(button(qPrintable(how)), Qt::LeftButton);
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!dialog->isVisible());
    // Both buttons and the close box leave the same way, and nothing is undone.
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    const QStringList pickList{"C:3", "B:2"};
    QCOMPARE(entries(dst()), pickList);
    QCOMPARE(entries(src()), QStringList{"A:1"});
    verifyGlobals(pickList);
    QVERIFY(dialogs->messages.isEmpty());
}

void TestLista::reopeningDiscardsLoadedPickList()
{
    // The main window opens the dialog with exec(); each opening starts afresh, also after a
    // warehouse file put its own pick list into DstList.
    nomina({"A", "B", "B"});
    open();
    run(QStringLiteral("S:A >"));
    QTest::mouseClick(button("OkBtn"), Qt::LeftButton);
    QTRY_VERIFY(!dialog->isVisible());

    // From here on the state is that of a loaded file: two entries of two lots each, both counts
    // in the model, and their product 4.
    dst()->clear();
    for (const char* name : {"B", "Z"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(name));
        item->setData(Qt::UserRole, 2);
        dst()->addItem(item);
    }
    modello().PartiteLista[1] = modello().PartiteLista[2] = 2;
    modello().NumCombinazioni = 4;

    QStringList sourceSeen, pickListSeen;
    // exec() does not return until the dialog closes, so the steps are queued beforehand and run
    // inside its event loop. They copy what the lists show, and the comparisons follow after
    // exec(); one failing in here would leave before the click that closes the dialog.
    QTimer::singleShot(0, dialog.get(), [&] {
        sourceSeen = entries(src());
        pickListSeen = entries(dst());
        run(QStringLiteral("S:B >"));
        QTest::mouseClick(button("BtEsci"), Qt::LeftButton);
    });
    dialog->exec();
    // A is back in the source although it was picked before, and neither B nor Z from the loaded
    // list is left in the pick list.
    QCOMPARE(sourceSeen, (QStringList{"A:1", "B:2"}));
    QCOMPARE(pickListSeen, QStringList());
    QCOMPARE(entries(dst()), QStringList{"B:2"});
    verifyGlobals({"B:2"});
}

void TestLista::lotCountInTheTooltip()
{
    // The entries' texts are the articles' names; their lot counts show as tooltips, on either
    // side, the article's own count however it was written at its locations.
    nomina({"Bullone", "Dado", "bullone"});
    open();
    QCOMPARE(tooltip(src(), QStringLiteral("Bullone")), QStringLiteral("2 partite a magazzino"));
    QCOMPARE(tooltip(src(), QStringLiteral("Dado")), QStringLiteral("1 partita a magazzino"));
    // The move must carry the count along: the tip of the same entry is read again from the other
    // list.
    run(QStringLiteral("S:Bullone >"));
    QCOMPARE(entries(dst()), QStringList{"Bullone:2"});
    QCOMPARE(tooltip(dst(), QStringLiteral("Bullone")), QStringLiteral("2 partite a magazzino"));
}

QTEST_MAIN(TestLista)
#include "tst_lista.moc"

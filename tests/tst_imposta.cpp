/*
 * Tests the setup dialog, whose grid of locations is copied into the shared model when "&OK" is
 * pressed. Each test starts with a new dialog and with the first ten records filled with a marker
 * value, so a field the copy did not reach can be told from one it wrote. The tests edit the grid
 * directly or through its in-place editor, close the dialog, then compare the records and the
 * messages caught by the scripted dialogs. Grid calls take column before row, while the Qt model
 * index takes row before column. Row 0 and column 0 hold headings, so locations start at row 1,
 * matching the record numbers.
 */
#include "app/Comune/stringgrid.h"
#include "app/Imposta/timposta_f.h"
#include "core/model/modello.h"
#include "core/text/apptitle.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>

namespace {

// A copy of one location record, so that a whole row is compared at once and a snapshot is not
// changed by a later copy into the model.
struct Campi
{
    QString articolo;
    qint16 pta, riga, col, qta;
    friend bool operator==(const Campi&, const Campi&) = default;
};

// What the records hold before "&OK" in every test, so that an untouched field shows.
const Campi Prima{QStringLiteral("prima"), 77, 77, 77, 77};

// Reads record r of the shared model. Records count from 1, like the grid's rows, and r must
// already exist.
Campi campi(int r)
{
    const TLocazione& L = *modello().Locazioni[r];
    return {L.Articolo, L.Pta, L.Riga, L.Col, L.Qta};
}

} // namespace

class TestImposta : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form();
    void demonstrationTable();
    void quantitiesUniformOver1To99();
    void creationsDrawFreshQuantities();
    void okCopiesEveryRow();
    void okConvertsCells_data();
    void okConvertsCells();
    void emptyRows_data();
    void emptyRows();
    void leavingCopiesNothing_data();
    void leavingCopiesNothing();
    void editorHoldsShortStringAndTabLeaves();
    void mnemonicWhileEditingCopiesTypedText();
    void moreRowsTenAtATimeUpTo200();
    void okPastTheTenthRow_data();
    void okPastTheTenthRow();

private:
    StringGrid* grid() const { return dialog->grid(); }
    QPushButton* button(const char* name) const
    {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Gives the centre in viewport coordinates, which is why the mouse events that use it go to
    // the viewport and not to the grid itself.
    QPoint cellCentre(int col, int row) const
    {
        return grid()->visualRect(grid()->model()->index(row, col)).center();
    }
    void open();
    void typeIntoCell(int col, int row, const QString& text);

    // Declared before the dialog, so that it is created first and, members being destroyed in
    // reverse order, outlives it.
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TImposta_F> dialog;
};

// The model is shared by the whole process, so it is replaced before each test to drop what the
// last one left. The message catcher is in place before the dialog exists.
void TestImposta::init()
{
    dialogs = std::make_unique<ScriptedDialogs>();
    modello() = Modello{};
    modello().creaLocazioni();
    for (int r = 1; r <= NumLocazioni; ++r) {
        TLocazione& L = *modello().Locazioni[r];
        L.Articolo = Prima.articolo;
        L.Pta = L.Riga = L.Col = L.Qta = 77;
    }
    dialog = std::make_unique<TImposta_F>(nullptr);
}

// The dialog goes first, while the message catcher and the records it works with are still there.
void TestImposta::cleanup()
{
    dialog.reset();
    dialogs.reset();
    modello() = Modello{};
}

// Waits until the window is exposed and active: before that, focus checks and key presses could
// fail for reasons that have nothing to do with the dialog.
void TestImposta::open()
{
    dialog->open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
}

// Clicks the cell, types over its text in the in-place editor and confirms with Return.
void TestImposta::typeIntoCell(int col, int row, const QString& text)
{
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(col, row));
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(col, row));
    // The view keeps the open editor as the widget of its current index. No editor here means the
    // double-click did not start editing.
    auto* editor = qobject_cast<QLineEdit*>(grid()->indexWidget(grid()->currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view removes a closed editor later, from the event loop, so its absence is polled for.
    QTRY_VERIFY(!grid()->indexWidget(grid()->currentIndex()));
}

// Geometry is read before the dialog is shown, since a window manager may move or resize a visible
// window. Only the tab order at the end needs it open.
void TestImposta::form()
{
    QCOMPARE(dialog->windowTitle(), ApplicationTitle + QStringLiteral(" Impostazioni"));
    QCOMPARE(dialog->pos(), QPoint(92, 99));
    QCOMPARE(dialog->size(), QSize(474, 357));
    QVERIFY(dialog->minimumSize() != dialog->maximumSize()); // resizable
    QCOMPARE(dialog->font().family(), QStringLiteral("System"));

    QCOMPARE(grid()->colCount(), 6);
    // One heading row and ten locations.
    QCOMPARE(grid()->rowCount(), 11);
    const std::array widths{40, 153, 64, 64, 64, 64};
    for (int col = 0; col < 6; ++col)
        QCOMPARE(grid()->columnWidth(col), widths[std::size_t(col)]);
    QCOMPARE(grid()->rowHeight(7), 24);
    QCOMPARE(grid()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(grid()->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(grid()->selectionMode(), QAbstractItemView::ContiguousSelection);
    QVERIFY(grid()->showGrid());
    const QAbstractItemModel* model = grid()->model();
    // An ordinary cell can be edited; the heading row and the number column cannot.
    QVERIFY(model->flags(model->index(3, 5)) & Qt::ItemIsEditable);
    QVERIFY(!(model->flags(model->index(0, 2)) & Qt::ItemIsEditable));
    QVERIFY(!(model->flags(model->index(4, 0)) & Qt::ItemIsEditable));

    QCOMPARE(button("BtOk")->text(), QStringLiteral("&OK"));
    QCOMPARE(button("BtEsci")->text(), QStringLiteral("&Esci"));
    QVERIFY(button("BtOk")->isDefault());
    QVERIFY(!button("BtOk")->icon().isNull());
    QVERIFY(!button("BtEsci")->icon().isNull());

    // Tab order: the grid, "&OK", "Altre righe" (Space presses it), "&Esci", and round again.
    open();
    grid()->setFocus();
    QTRY_VERIFY(grid()->hasFocus());
    QTest::keyClick(grid(), Qt::Key_Tab);
    QTRY_VERIFY(button("BtOk")->hasFocus());
    QTest::keyClick(button("BtOk"), Qt::Key_Tab);
    QTRY_VERIFY(button("AltreRighe")->hasFocus());
    const int righe = grid()->rowCount();
    QTest::keyClick(button("AltreRighe"), Qt::Key_Space);
    QCOMPARE(grid()->rowCount(), righe + 10);
    // Sent to whichever widget has the focus after the press, so that the step checks the real tab
    // order even if the press moved the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(button("BtEsci")->hasFocus());
    QTest::keyClick(button("BtEsci"), Qt::Key_Tab);
    QTRY_VERIFY(grid()->hasFocus());
}

void TestImposta::demonstrationTable()
{
    QCOMPARE(grid()->cell(0, 0), QString());
    const QStringList headers{"Articolo", "Pta", "Riga", "Col.", "Qta [Kg]"};
    for (int col = 1; col <= 5; ++col)
        QCOMPARE(grid()->cell(col, 0), headers[col - 1]);
    // Two rows share an article, one for each Pta: rows 7 and 8 are both "Filo 4", with Pta 1 and
    // 2. The quantity is random, so only its range is checked.
    for (int r = 1; r <= 10; ++r) {
        QCOMPARE(grid()->cell(0, r), QString::number(r));
        QCOMPARE(grid()->cell(1, r), QStringLiteral("Filo %1").arg((r + 1) / 2));
        QCOMPARE(grid()->cell(2, r), r % 2 ? QStringLiteral("1") : QStringLiteral("2"));
        QCOMPARE(grid()->cell(3, r), QString::number(r));
        QCOMPARE(grid()->cell(4, r), QString::number(r));
        bool isNumber = false;
        const int qta = grid()->cell(5, r).toInt(&isNumber);
        QVERIFY2(isNumber && qta >= 1 && qta <= 99, qPrintable(grid()->cell(5, r)));
    }
    // Row 11 lies past the last of the 11 rows, counted from 0; reading it gives an empty text.
    QCOMPARE(grid()->cell(1, 11), QString());
}

void TestImposta::quantitiesUniformOver1To99()
{
    // Fixed seeds make this repeatable; 99 000 draws reach every value about 1000 times, and
    // about 1000 zeros were drawn again on the way.
    for (const std::uint64_t seed : {1u, 20250u, 4000000007u}) {
        GeneratoreQuantita quantita(seed);
        // One slot more than there are values, so that a quantity is its own index; slot 0 stays
        // unused.
        std::array<int, 100> seen{};
        for (int i = 0; i < 99000; ++i) {
            const int q = quantita();
            QVERIFY2(q >= 1 && q <= 99, qPrintable(QString::number(q)));
            ++seen[std::size_t(q)];
        }
        for (int q = 1; q <= 99; ++q) {
            const int times = seen[std::size_t(q)];
            // The expected count is 99000 / 99 = 1000 with a standard deviation of about 31, so
            // the limits lie more than six deviations away. A skewed generator falls outside them,
            // ordinary scatter does not.
            QVERIFY2(times > 800 && times < 1200,
                     qPrintable(QStringLiteral("%1 drawn %2 times").arg(q).arg(times)));
        }
    }
}

void TestImposta::creationsDrawFreshQuantities()
{
    // Each creation seeds from the clock. Ten quantities of 99 values each: two creations alike
    // by chance is a one in 10^19 event, so a few creations always show a difference.
    const auto quantities = [](const TImposta_F& d) {
        QStringList q;
        for (int r = 1; r <= 10; ++r)
            q << d.grid()->cell(5, r);
        return q;
    };
    const QStringList first = quantities(*dialog);
    bool differ = false;
    // One differing table is enough, so the loop stops at the first.
    for (int i = 0; i < 5 && !differ; ++i) {
        TImposta_F other(nullptr);
        differ = quantities(other) != first;
    }
    QVERIFY(differ);
}

void TestImposta::okCopiesEveryRow()
{
    open();
    // The spy has to exist before the click, or it would miss the signal.
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    QTest::mouseClick(button("BtOk"), Qt::LeftButton);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    QVERIFY(dialogs->messages.isEmpty());
    for (int r = 1; r <= NumLocazioni; ++r) {
        // The expected quantity is read back from the grid because it was drawn at random; the
        // other fields follow from the row number. Row 10 gives "Filo 5", 2, 10, 10.
        const Campi expected{QStringLiteral("Filo %1").arg((r + 1) / 2), qint16(r % 2 ? 1 : 2),
                             qint16(r), qint16(r), qint16(grid()->cell(5, r).toInt())};
        QCOMPARE(campi(r), expected);
    }
}

// Each row puts one text into one numeric column, from 2 (Pta) to 5 (Qta). A text is refused if it
// is no 32-bit integer; one that is accepted is then cut to its low 16 bits without a message.
void TestImposta::okConvertsCells_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("leading blank skipped") << 2 << " 12" << true << 12;
    QTest::newRow("plus sign accepted") << 3 << "+12" << true << 12;
    QTest::newRow("minus sign kept") << 5 << "-3" << true << -3;
    // 1 * 16 + 10 = 26.
    QTest::newRow("dollar hexadecimal") << 2 << "$1A" << true << 26;
    QTest::newRow("lower-case hexadecimal") << 5 << "$ff" << true << 255;
    QTest::newRow("zero and negative quantity not range-checked") << 5 << "-99" << true << -99;
    // 32768 is 0x8000, which as a signed 16-bit number is -32768.
    QTest::newRow("above 16 bits keeps low bits") << 2 << "32768" << true << -32768;
    // 65537 = 65536 + 1, and only the 1 fits in the low 16 bits.
    QTest::newRow("65537 keeps low bits") << 4 << "65537" << true << 1;
    // The value is 0x80000000, whose low 16 bits are all zero.
    QTest::newRow("most negative 32-bit keeps low bits") << 5 << "-2147483648" << true << 0;
    // Blanks are skipped in front of a number only; one behind it makes the text invalid.
    QTest::newRow("trailing blank stops at Pta") << 2 << "12 " << false << 0;
    QTest::newRow("decimal comma stops at Riga") << 3 << "1,5" << false << 0;
    QTest::newRow("letters stop at Col.") << 4 << "abc" << false << 0;
    QTest::newRow("empty cell stops at Qta") << 5 << "" << false << 0;
    // One more than the largest signed 32-bit integer.
    QTest::newRow("beyond 32-bit stops at Pta") << 2 << "2147483648" << false << 0;
    QTest::newRow("lone dollar stops at Qta") << 5 << "$" << false << 0;
}

void TestImposta::okConvertsCells()
{
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    const int bad = 5; // a row in the middle: rows above are copied, rows below are not
    grid()->setCell(col, bad, text);
    // Snapshot of the table as the copy should deliver it. The cell under test may convert
    // differently here, giving 0 for a text toInt() refuses, so its field is replaced below before
    // row 5 is compared.
    QList<Campi> table;
    for (int r = 1; r <= NumLocazioni; ++r)
        table << Campi{grid()->cell(1, r), qint16(grid()->cell(2, r).toInt()),
                       qint16(grid()->cell(3, r).toInt()), qint16(grid()->cell(4, r).toInt()),
                       qint16(grid()->cell(5, r).toInt())};

    open();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    QTest::mouseClick(button("BtOk"), Qt::LeftButton);
    QTRY_COMPARE(finished.count(), 1);
    // "&OK" closes the dialog as accepted even when a cell stops the copy; only the message and
    // the records tell the two cases apart.
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));

    Campi& row = table[bad - 1];
    // Column c belongs to fields[c - 2], as columns 0 and 1 are the row number and the article.
    // The pointers lead into the snapshot itself, so writing through them changes what is expected
    // of row 5.
    qint16* fields[] = {&row.pta, &row.riga, &row.col, &row.qta};
    if (valid) {
        QCOMPARE(dialogs->messages.size(), 0);
        *fields[col - 2] = qint16(value);
        for (int r = 1; r <= NumLocazioni; ++r)
            QCOMPARE(campi(r), table[r - 1]);
        return;
    }
    // Just one message: the copy stops at the first bad cell and does not go on to report others.
    QCOMPARE(dialogs->messages.size(), 1);
    const ScriptedDialogs::Message& m = dialogs->messages.first();
    QCOMPARE(m.text, QStringLiteral("'%1' is not a valid integer value.").arg(text));
    QCOMPARE(m.caption, ApplicationTitle.left(63));
    QCOMPARE(m.type, MessageType::Error);
    QCOMPARE(m.buttons, MessageButtons{MessageButton::Ok});
    for (int r = 1; r < bad; ++r)
        QCOMPARE(campi(r), table[r - 1]);
    // The failing row: its article and the fields left of the bad cell only.
    const qint16 before[] = {Prima.pta, Prima.riga, Prima.col, Prima.qta};
    // Fields are copied from left to right. With a bad cell in column 4, row 5 keeps its new
    // article, Pta 1 and Riga 5, while Col and Qta still hold 77.
    for (int c = col; c <= 5; ++c)
        *fields[c - 2] = before[c - 2];
    QCOMPARE(campi(bad), row);
    for (int r = bad + 1; r <= NumLocazioni; ++r)
        QCOMPARE(campi(r), Prima);
}

// An empty article is accepted, an empty number is not, so clearing a location means leaving zeros
// in its numeric cells.
void TestImposta::emptyRows_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty article with zeros is an empty location")
        << QStringList{"", "0", "0", "0", "0"} << QString();
    QTest::newRow("wholly empty row stops at its Pta")
        << QStringList{"", "", "", "", ""} << QStringLiteral("'' is not a valid integer value.");
}

void TestImposta::emptyRows()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, message);

    for (int col = 1; col <= 5; ++col)
        grid()->setCell(col, 3, cells[col - 1]);
    open();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    QTest::mouseClick(button("BtOk"), Qt::LeftButton);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));

    QCOMPARE(dialogs->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Row 2 comes before the edited row, so it is copied in both cases.
    QCOMPARE(campi(2).articolo, QStringLiteral("Filo 1"));
    if (message.isEmpty()) {
        QCOMPARE(campi(3), (Campi{QString(), 0, 0, 0, 0}));
        QCOMPARE(campi(10).articolo, QStringLiteral("Filo 5"));
    } else {
        // The article is copied before Pta is converted, so it is already empty when the copy
        // stops; the numbers keep their old values.
        QCOMPARE(campi(3), (Campi{QString(), Prima.pta, Prima.riga, Prima.col, Prima.qta}));
        QCOMPARE(campi(4), Prima);
    }
}

void TestImposta::leavingCopiesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Esci button") << "esci";
    QTest::newRow("Escape key on the grid") << "escape";
    QTest::newRow("close box") << "close";
}

// Each way of leaving must give the same result: rejected, hidden, no message and no record
// changed.
void TestImposta::leavingCopiesNothing()
{
    QFETCH(QString, how);

    open();
    typeIntoCell(1, 4, QStringLiteral("Vite M6"));
    // "abc" is no number, so any attempt to copy this row would show a message; the check that
    // there is none relies on it.
    typeIntoCell(5, 4, QStringLiteral("abc"));
    QCOMPARE(grid()->cell(1, 4), QStringLiteral("Vite M6"));

    QSignalSpy finished(dialog.get(), &QDialog::finished);
    if (how == u"esci")
        QTest::mouseClick(button("BtEsci"), Qt::LeftButton);
    else if (how == u"escape")
        QTest::keyClick(grid(), Qt::Key_Escape);
    else
        dialog->close();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
    QVERIFY(dialogs->messages.isEmpty());
    for (int r = 1; r <= NumLocazioni; ++r)
        QCOMPARE(campi(r), Prima);

    // Shown again, the table is as the user left it.
    open();
    QCOMPARE(grid()->cell(1, 4), QStringLiteral("Vite M6"));
    QCOMPARE(grid()->cell(5, 4), QStringLiteral("abc"));
    QCOMPARE(grid()->cell(1, 3), QStringLiteral("Filo 2"));
}

void TestImposta::editorHoldsShortStringAndTabLeaves()
{
    open();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(1, 2));
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(1, 2));
    auto* editor = qobject_cast<QLineEdit*>(grid()->indexWidget(grid()->currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    // Longer than the 255 characters a cell takes, so the cut shows.
    QTest::keyClicks(editor, QString(300, u'x'));
    QTest::keyClick(editor, Qt::Key_Tab);

    // The text went into its cell, cut to 255 characters, and the focus went on to "&OK".
    QTRY_VERIFY(button("BtOk")->hasFocus());
    QCOMPARE(grid()->cell(1, 2), QString(255, u'x'));
    // The current cell has not moved, and the cell to its right has no editor. A Qt item view
    // would normally go on to the next cell and edit it on Tab; here Tab leaves the grid.
    QCOMPARE(grid()->currentIndex(), grid()->model()->index(2, 1));
    QVERIFY(!grid()->indexWidget(grid()->model()->index(2, 2)));
}

void TestImposta::mnemonicWhileEditingCopiesTypedText()
{
    // Alt+O presses "&OK" without taking the focus from the open editor.
    open();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(3, 6));
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(3, 6));
    auto* editor = qobject_cast<QLineEdit*>(grid()->indexWidget(grid()->currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("17"));
    // The key goes to the editor, which has not yet handed over its text. The 17 can reach the
    // record only if pressing "&OK" first puts the open editor's text into the cell.
    QTest::keyClick(editor, Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(campi(6).riga, qint16(17));
    QCOMPARE(grid()->cell(3, 6), QStringLiteral("17"));
}

// Rows are added by mouse and by shortcut until the button disables itself, with the demonstration
// rows checked again at the end.
void TestImposta::moreRowsTenAtATimeUpTo200()
{
    open();
    grid()->setFocus();
    QTRY_VERIFY(grid()->hasFocus());
    QPushButton* altre = button("AltreRighe");
    QCOMPARE(altre->text(), QStringLiteral("Altre righe"));
    QTest::mouseClick(altre, Qt::LeftButton);
    // 11 rows and ten more; the new ones carry a number but are otherwise empty.
    QCOMPARE(grid()->rowCount(), 21);
    for (int r = 11; r <= 20; ++r) {
        QCOMPARE(grid()->cell(0, r), QString::number(r));
        for (int col = 1; col <= 5; ++col)
            QVERIFY(grid()->cell(col, r).isEmpty());
    }
    QVERIFY(grid()->hasFocus()); // the button takes no focus: the tab order stays the form's
    QCOMPARE(grid()->currentIndex(), grid()->model()->index(11, 1)); // ready for typing
    QVERIFY(grid()->viewport()->rect().contains(grid()->visualRect(grid()->currentIndex())));
    QTest::keyClick(grid(), Qt::Key_N, Qt::ControlModifier); // its key presses it a moment later
    QTRY_COMPARE(grid()->rowCount(), 31);
    // The button's own disabling ends the loop, so the row count after it shows where the limit
    // lies. The heading row is the extra one.
    while (altre->isEnabled())
        QTest::mouseClick(altre, Qt::LeftButton);
    QCOMPARE(grid()->rowCount(), MaxLocazioni + 1);
    QCOMPARE(grid()->cell(0, MaxLocazioni), QString::number(MaxLocazioni));
    QCOMPARE(grid()->cell(1, 10), QStringLiteral("Filo 5")); // the demonstration rows stay
    QVERIFY(dialogs->messages.isEmpty());
}

// Each row gives the number of records before and after the copy, the grid rows to fill and the
// records that must then bear an article. Rows past the tenth are treated differently from the
// first ten: left empty, they are skipped and raise no message.
void TestImposta::okPastTheTenthRow_data()
{
    QTest::addColumn<int>("recordsBefore"); // records 11.. hold Prima
    QTest::addColumn<QStringList>("rows");  // "row:Articolo,Pta,Riga,Col,Qta" past the tenth
    QTest::addColumn<int>("recordsAfter");
    QTest::addColumn<QStringList>("named"); // "row:Articolo" of every record past the tenth
    QTest::addColumn<QString>("message");

    QTest::newRow("empty rows past ten are no locations")
        << 10 << QStringList{} << 10 << QStringList{} << QString();
    // The rows are given out of order on purpose: the highest one used decides the size, and
    // record 13 between them has to be empty.
    QTest::newRow("records grow to the last row used, empty rows between stay empty")
        << 10 << QStringList{"14:Vite,1,3,4,5", "12:Dado,2,6,7,8"} << 14
        << QStringList{"12:Dado", "14:Vite"} << QString();
    // The records grow to 14 before copying starts, so the size is reached although the copy stops
    // in row 12. That row's article is already in place by then, while "Vite" never arrives.
    QTest::newRow("a number missing past ten stops the copy as in the first ten")
        << 10 << QStringList{"12:Dado,,6,7,8", "14:Vite,1,3,4,5"} << 14 << QStringList{"12:Dado"}
        << QStringLiteral("'' is not a valid integer value.");
    QTest::newRow("an article of blanks is a location")
        << 10 << QStringList{"11: ,1,1,1,1"} << 11 << QStringList{"11: "} << QString();
    // The records are not cut down to the table: 40 stay 40, but those the table leaves unfilled
    // lose their old contents.
    QTest::newRow("records of a larger warehouse the table does not fill are emptied")
        << 40 << QStringList{"15:Vite,1,3,4,5"} << 40 << QStringList{"15:Vite"} << QString();
}

void TestImposta::okPastTheTenthRow()
{
    QFETCH(int, recordsBefore);
    QFETCH(QStringList, rows);
    QFETCH(int, recordsAfter);
    QFETCH(QStringList, named);
    QFETCH(QString, message);

    Modello& m = modello();
    // Records past the tenth get the same marker as the first ten, so that one left untouched is
    // noticed.
    m.dimensionaLocazioni(recordsBefore);
    for (int r = NumLocazioni + 1; r <= recordsBefore; ++r) {
        TLocazione& L = *m.Locazioni[r];
        L.Articolo = Prima.articolo;
        L.Pta = L.Riga = L.Col = L.Qta = 77;
    }
    open();
    // One press makes rows 11 to 20 available, enough for the highest row used in the data, 15.
    QTest::mouseClick(button("AltreRighe"), Qt::LeftButton);
    for (const QString& row : rows) {
        const int r = row.section(u':', 0, 0).toInt();
        // split() keeps empty parts, so "Dado,,6,7,8" still gives five cells, the second of them
        // empty.
        const QStringList cells = row.section(u':', 1).split(u',');
        for (int col = 1; col <= 5; ++col)
            grid()->setCell(col, r, cells.at(col - 1));
    }
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    QTest::mouseClick(button("BtOk"), Qt::LeftButton);
    QTRY_COMPARE(finished.count(), 1);

    QCOMPARE(dialogs->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(m.numLocazioni(), recordsAfter);
    // The lot list has to keep the same size as the records.
    QCOMPARE(m.PartiteLista.size(), recordsAfter);
    QCOMPARE(campi(10).articolo, QStringLiteral("Filo 5"));
    // Collects the records that bear an article, in ascending order whatever the order of the
    // input. Each of the others must be fully zero, so a leftover 77 fails here.
    QStringList found;
    for (int r = NumLocazioni + 1; r <= m.numLocazioni(); ++r) {
        if (!campi(r).articolo.isEmpty())
            found << QStringLiteral("%1:%2").arg(r).arg(campi(r).articolo);
        else
            QCOMPARE(campi(r), (Campi{QString(), 0, 0, 0, 0}));
    }
    QCOMPARE(found, named);
    // Only rows that expect "Vite" in record 14 check its numbers; in the others that record may
    // not exist.
    if (named.contains(QStringLiteral("14:Vite")))
        QCOMPARE(campi(14), (Campi{QStringLiteral("Vite"), 1, 3, 4, 5}));
}

QTEST_MAIN(TestImposta)
#include "tst_imposta.moc"

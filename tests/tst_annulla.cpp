/*
 * Drives the running program as a user would, by mouse, keys and menu actions, and checks what
 * undo and redo bring back. Each test builds its own Programma, loads a small warehouse through
 * the scripted file dialog and performs actions written as short texts, which act() turns into
 * events. The table-driven step test compares whole snapshots from state(), taken before and after
 * the step; the others check single fields, cells and the modified mark. A search leaves a
 * timer-driven walk behind, so tests that start one wait for it to end or step in on purpose while
 * it runs.
 */
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "programma.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

// Undo and redo: every change of the warehouse is a step of the history, "Annulla …" and
// "Ripeti …" in the popup menu and on Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y; each puts back the
// warehouse, the map, the guidance and the modified mark as they were.
class TestAnnulla : public QObject
{
    Q_OBJECT

private slots:
    void init();

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row that one adds.
    void eachStepUndoneAndRedone_data();
    void eachStepUndoneAndRedone();
    void notAStep_data();
    void notAStep();
    void theHistoryInOrder();
    void aLoadStartsANewHistory();
    void undoneBackToTheFileAsSaved();
    void notWhileASearchOrItsWalkRuns();
    void undoAfterAStoppedWalk_data();
    void undoAfterAStoppedWalk();

private:
    // Returns the path of the file it wrote and loaded.
    QString load(Programma& p) const;

    // Made anew by init(), so files saved by one test or row are not there for the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Trolley (3, 3), exit (6, 6), "Filo 1" on (2, 2) picked, "Filo 2" on (5, 4): ready for a search.
const QByteArray Warehouse =
    "[Magazzino]\r\nColCarrello=3\r\nRigaCarrello=3\r\nColUscita=6\r\nRigaUscita=6\r\n"
    "Articolo1=Filo 1\r\nPta1=1\r\nRiga1=2\r\nCol1=2\r\nQta1=10\r\n"
    "Articolo2=Filo 2\r\nPta2=1\r\nRiga2=4\r\nCol2=5\r\nQta2=7\r\n"
    "ListaPrelievo0=Filo 1\r\nPartiteListaPrelievo0=1\r\n";

// A 60 x 60 floor with five long racks and thirty locations, fifteen articles "Art A".."Art O"
// of two lots each; trolley (1, 1), exit (60, 60); the pick list "Art A".."Art L", twelve
// articles, which only the exact search takes.
QByteArray largeWarehouse()
{
    QByteArray s = "[Magazzino]\r\nRighe=60\r\nColonne=60\r\nColCarrello=1\r\nRigaCarrello=1\r\n"
                   "ColUscita=60\r\nRigaUscita=60\r\n";
    // Locations 1 to 15 lie in row 9 on pta 1, 16 to 30 in row 31 on pta 2, so each article gets
    // one lot in both rows. For i = 17 the remainder is 1: "Art B", pta 2, row 31, column 5 + 1 *
    // 3 = 8. The last column used is 5 + 14 * 3 = 47.
    for (int i = 1; i <= 30; ++i) {
        s += QStringLiteral("Articolo%1=Art %2\r\nPta%1=%3\r\nRiga%1=%4\r\nCol%1=%5\r\nQta%1=5\r\n")
                 .arg(i)
                 .arg(QChar(u'A' + (i - 1) % 15))
                 .arg(i <= 15 ? 1 : 2)
                 .arg(i <= 15 ? 9 : 31)
                 .arg(5 + (i - 1) % 15 * 3)
                 .toLatin1();
    }
    // 4 + 51 + 5 = 60 characters, one for each column: the rack fills columns 5 to 55 and leaves a
    // way round at both ends.
    const QByteArray rack = QByteArray(4, '.') + QByteArray(51, '#') + QByteArray(5, '.');
    for (int r : {10, 20, 30, 40, 50})
        s += "Scaffali" + QByteArray::number(r) + '=' + rack + "\r\n";
    // The list's keys count from 0, unlike the locations, which count from 1. Each entry has 2
    // lots, matching the two locations written for its article above.
    for (int k = 0; k < 12; ++k)
        s += "ListaPrelievo" + QByteArray::number(k) + "=Art " + char('A' + k) +
             "\r\nPartiteListaPrelievo" + QByteArray::number(k) + "=2\r\n";
    return s;
}

QString onOff(bool on)
{
    return on ? QStringLiteral("sì") : QStringLiteral("no");
}

// Everything an undo must put back, as one text: the model, the pick list, every cell of the
// map that holds a text, the guidance and the modified mark.
QString state(const Programma& p)
{
    const Modello& m = p.m();
    QStringList s;
    // The texts under the two markers belong to the state: a trolley put on a location covers its
    // text, and an undo that lost it could not restore the cell.
    s << QStringLiteral("carrello %1,%2 su \"%3\"; uscita %4,%5 su \"%6\"")
             .arg(m.ColCarrello)
             .arg(m.RigaCarrello)
             .arg(m.TestoSotto.text())
             .arg(m.ColUscita)
             .arg(m.RigaUscita)
             .arg(m.TestoSottoUscita.text());
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        const TLocazione& l = *m.Locazioni[i];
        // Blank records are left out to keep a failed comparison readable. The number i is printed
        // with the others, so a record that moved to another place still shows.
        if (!l.Articolo.isEmpty() || l.Pta || l.Riga || l.Col || l.Qta)
            s << QStringLiteral("locazione %1: %2 pta %3 riga %4 col %5 qta %6")
                     .arg(i)
                     .arg(l.Articolo.text())
                     .arg(l.Pta)
                     .arg(l.Riga)
                     .arg(l.Col)
                     .arg(l.Qta);
    }
    const QListWidget* lista = p.lista->DstList();
    // The list widget counts from 0 and PartiteLista from 1. The lot count is kept in both, in the
    // item's data and in the model, and both are printed so that an undo restoring only one of
    // them is caught.
    for (int k = 0; k < lista->count(); ++k)
        s << QStringLiteral("lista %1: %2 (%3), PartiteLista %4")
                 .arg(k)
                 .arg(lista->item(k)->text(), lista->item(k)->data(Qt::UserRole).toString())
                 .arg(m.PartiteLista[k + 1]);
    s << QStringLiteral("combinazioni %1").arg(m.NumCombinazioni);
    s << QStringLiteral("pianta %1 x %2").arg(m.pianta.righe()).arg(m.pianta.colonne());
    for (int r = 1; r <= m.pianta.righe(); ++r) {
        for (int c = 1; c <= m.pianta.colonne(); ++c) {
            // The plan is asked by column first, although the loop runs row by row.
            if (m.pianta.scaffale(c, r))
                s << QStringLiteral("scaffale %1,%2").arg(c).arg(r);
        }
    }
    QList<StringGridModel::Cell> celle = p.grid()->gridModel()->cells();
    // Sorted by row, then column, because the order in which the grid lists its cells is no part
    // of the state and must not make two equal maps differ.
    std::sort(celle.begin(), celle.end(), [](const auto& a, const auto& b) {
        return std::pair(a.row, a.col) < std::pair(b.row, b.col);
    });
    for (const StringGridModel::Cell& c : celle)
        s << QStringLiteral("cella %1,%2: %3").arg(c.col).arg(c.row).arg(c.text);
    s << QStringLiteral("guida %1: %2").arg(m.StatoGuida).arg(p.hint());
    // What the user may press next is part of the state too: an undo has to bring back the buttons
    // that belong to the restored guidance step.
    s << QStringLiteral("Lista Carico %1, Ricerca %2, Passo-Passo %3")
             .arg(onOff(p.button("BtListacar")->isEnabled()),
                  onOff(p.button("Ricerca")->isEnabled()),
                  onOff(p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso"))->isEnabled()));
    // The title is read from the native window, where the modified mark shows as an asterisk, next
    // to the program's own idea of whether there are changes.
    s << QStringLiteral("titolo %1, modificato %2")
             .arg(p.main->windowHandle()->title(), onOff(p.main->modificato()));
    return s.join(u'\n');
}

void key(Programma& p, QKeyCombination combination)
{
    // Keyboard shortcuts work only in the active window, so it is activated and waited for before
    // the key is sent. A failed check returns from this helper alone: the test is marked as
    // failed, but the caller's next lines still run.
    QApplication::setActiveWindow(p.main.get());
    QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
    QTest::keyClick(p.grid(), combination.key(), combination.keyboardModifiers());
}

void runSearch(Programma& p)
{
    // The search runs inside the click, which returns with the button disabled and the walk under
    // way. The button enabled again is therefore the sign that the walk has ended, and without the
    // wait the next action would fall in the middle of it.
    QTest::mouseClick(p.button("Ricerca"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(p.button("Ricerca")->isEnabled(), 15000); // the walk is over
    QVERIFY(p.action("CopiaPercorso1")->isEnabled());                  // its route is drawn
}

// One action of the user, written "carrello 8 8", "uscita 9 9", "invio 7 7" (the trolley placed
// with Enter), "azzera", "imposta-ok", "imposta-esci", "lista" (both articles picked),
// "ricerca" (a search and its walk), "seleziona 5 5", "ridisegna", "passo" (Passo-Passo ticked),
// "dimensioni <columns> <rows>" (the floor's size, through its dialog), "scaffale 4 4" (a rack
// drawn with a double-click), "scaffali 7 7 9 8" (racks drawn with a drag), "lista-una" (the pick
// list made of the first article alone), "grande" (the large warehouse loaded).
void act(Programma& p, const QString& action)
{
    const QStringList w = action.split(u' ');
    // Words that are missing read as 0, so actions without a cell need no case of their own. The
    // column comes first in the text.
    const int col = w.value(1).toInt(), row = w.value(2).toInt();
    if (w[0] == u"carrello") {
        p.doubleClickCell(col, row);
    } else if (w[0] == u"uscita") {
        // A double-click places whatever the current mode says. The mode is set back to the
        // trolley afterwards, since the "carrello" action relies on it.
        p.action("PosizionaUscita1")->trigger();
        p.doubleClickCell(col, row);
        p.action("PosizionaCarrello1")->trigger();
    } else if (w[0] == u"invio") {
        // The click makes the cell the current one, and Enter then places the trolley there.
        p.clickCell(col, row);
        key(p, Qt::Key_Return);
    } else if (w[0] == u"azzera") {
        p.action("Azzera1")->trigger();
    } else if (w[0].startsWith(u"imposta")) {
        // Everything but "imposta-esci" leaves through the OK button; "imposta-qta" first changes
        // one cell of the dialog's grid, so that there is something to undo.
        const bool ok = w[0] != u"imposta-esci";
        const bool qta = w[0] == u"imposta-qta";
        p.whenModal([ok, qta](QDialog* d) {
            if (qta)
                d->findChild<StringGrid*>(QStringLiteral("StGr2"))->setCell(5, 1, "99");
            QTest::mouseClick(d->findChild<QAbstractButton*>(ok ? QStringLiteral("BtOk")
                                                                : QStringLiteral("BtEsci")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
    } else if (w[0] == u"lista") {
        p.whenModal([](QDialog* d) {
            d->findChild<QListWidget*>(QStringLiteral("SrcList"))->selectAll();
            QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("IncludeBtn")),
                              Qt::LeftButton);
            QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("OkBtn")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(p.button("BtListacar"), Qt::LeftButton);
    } else if (w[0] == u"lista-una") {
        // The pick list is emptied first, so that row 0 of the source list is the first article
        // whatever was picked before.
        p.whenModal([](QDialog* d) {
            QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("ExAllBtn")),
                              Qt::LeftButton);
            d->findChild<QListWidget*>(QStringLiteral("SrcList"))->setCurrentRow(0);
            QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("IncludeBtn")),
                              Qt::LeftButton);
            QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("OkBtn")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(p.button("BtListacar"), Qt::LeftButton);
    } else if (w[0] == u"grande") {
        // Static, so the folder lasts until the test program ends: the file must not vanish on
        // return while the program still has it loaded. Later calls write the same file again.
        static const QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("grande.mag"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(largeWarehouse()) > 0);
        // Closed before the load, or part of the text could still be in the buffer when the
        // program reads the file.
        f.close();
        p.dialogs.files.enqueue(file);
        p.action("Ricarica1")->trigger();
    } else if (w[0] == u"dimensioni") {
        // The text gives columns before rows: "dimensioni 30 25" sets Colonne to 30 and Righe to
        // 25.
        p.whenModal([row, col](QDialog* d) {
            d->findChild<QSpinBox*>(QStringLiteral("Righe"))->setValue(row);
            d->findChild<QSpinBox*>(QStringLiteral("Colonne"))->setValue(col);
            QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("BtOk")),
                              Qt::LeftButton);
        });
        // The shortened word matches both "scaffale" and "scaffali". The first double-clicks one
        // cell, the second drags: "scaffali 7 7 9 8" presses on (7, 7), moves to (9, 8) and
        // releases there.
        p.action("DimensioniMagazzino1")->trigger();
    } else if (w[0].startsWith(u"scaffal")) {
        p.action("PosizionaScaffali1")->trigger();
        if (w[0] == u"scaffale") {
            p.doubleClickCell(col, row);
        } else {
            const QPoint a = p.cellCentre(w.value(3).toInt(), w.value(4).toInt());
            QTest::mousePress(p.grid()->viewport(), Qt::LeftButton, {}, p.cellCentre(col, row));
            QTest::mouseMove(p.grid()->viewport(), a);
            QTest::mouseRelease(p.grid()->viewport(), Qt::LeftButton, {}, a);
        }
        // Back to placing the trolley, as after the exit: a double-click in a later action would
        // otherwise draw a rack.
        p.action("PosizionaCarrello1")->trigger();
    } else if (w[0] == u"ricerca") {
        runSearch(p);
    } else if (w[0] == u"seleziona") {
        p.clickCell(col, row);
    } else if (w[0] == u"ridisegna") {
        p.action("Ridisegna1")->trigger();
    } else if (w[0] == u"passo") {
        QTest::mouseClick(p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso")),
                          Qt::LeftButton);
    } else {
        // A misspelt action fails the test instead of passing as a step that did nothing.
        QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
    }
}

} // namespace

void TestAnnulla::init()
{
    // Qt Test calls this before each test function and each data row. Settings are cleared after
    // test mode is switched on, so what one row's program remembered does not reach the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
}

QString TestAnnulla::load(Programma& p) const
{
    const QString file = m_dir->filePath(QStringLiteral("prova.mag"));
    QFile f(file);
    // QVERIFY cannot be used here, as it returns without a value and this function returns a
    // string; a file that cannot be written therefore ends the whole run.
    if (!f.open(QIODevice::WriteOnly) || f.write(Warehouse) != Warehouse.size())
        qFatal("cannot write the test's warehouse");
    f.close();
    // The answer is queued before the action is triggered, because the file dialog takes it while
    // the trigger is still running.
    p.dialogs.files.enqueue(file);
    p.action("Ricarica1")->trigger();
    return file;
}

void TestAnnulla::eachStepUndoneAndRedone_data()
{
    QTest::addColumn<QString>("before"); // actions before the step, ";" between them
    QTest::addColumn<QString>("step");
    // The words that follow "Annulla " and "Ripeti " in the menu once the step is made or undone.
    QTest::addColumn<QString>("name");

    QTest::newRow("trolley onto an empty cell") << ""
                                                << "carrello 8 8"
                                                << "posizione carrello";
    QTest::newRow("trolley onto a location, which it covers") << ""
                                                              << "carrello 2 2"
                                                              << "posizione carrello";
    QTest::newRow("trolley placed with Enter") << ""
                                               << "invio 7 7"
                                               << "posizione carrello";
    QTest::newRow("exit moved") << ""
                                << "uscita 9 9"
                                << "posizione uscita";
    // Cell (3, 3) is the trolley's own in the test warehouse, so both markers share it after this
    // step; the next row starts from there and parts them.
    QTest::newRow("exit onto the trolley") << ""
                                           << "uscita 3 3"
                                           << "posizione uscita";
    QTest::newRow("trolley moved off the exit") << "uscita 3 3"
                                                << "carrello 8 8"
                                                << "posizione carrello";
    QTest::newRow("trolley moved after a walk: its route goes") << "ricerca"
                                                                << "carrello 8 8"
                                                                << "posizione carrello";
    QTest::newRow("Azzera") << ""
                            << "azzera"
                            << "azzeramento";
    QTest::newRow("Azzera after a walk") << "ricerca"
                                         << "azzera"
                                         << "azzeramento";
    // On the loaded warehouse the dialog shows its records (the reset of a warehouse the
    // dialog set up: tst_guida).
    QTest::newRow("Imposta Magazzino on the loaded warehouse, a quantity edited")
        << ""
        << "imposta-qta"
        << "impostazione magazzino";
    QTest::newRow("pick list composed anew") << ""
                                             << "lista"
                                             << "lista di carico";
    QTest::newRow("the floor made larger") << ""
                                           << "dimensioni 30 25"
                                           << "dimensioni magazzino";
    // Eight columns by seven rows still hold everything in the warehouse: the exit on (6, 6) and
    // "Filo 2" on (5, 4).
    QTest::newRow("the floor made smaller") << ""
                                            << "dimensioni 8 7"
                                            << "dimensioni magazzino";
    QTest::newRow("a rack drawn") << ""
                                  << "scaffale 8 8"
                                  << "scaffali";
    QTest::newRow("racks dragged, after a walk: its route goes") << "ricerca"
                                                                 << "scaffali 7 7 9 8"
                                                                 << "scaffali";
    // Goes from a list of twelve articles to a list of one, so the undo has to bring back all
    // twelve with their lot counts.
    QTest::newRow("large warehouse: the exact search's pick list made short") << "grande"
                                                                              << "lista-una"
                                                                              << "lista di carico";
    QTest::newRow("large warehouse: racks dragged") << "grande"
                                                    << "scaffali 2 2 3 5"
                                                    << "scaffali";
    QTest::newRow("large warehouse: a rack drawn") << "grande"
                                                   << "scaffale 3 3"
                                                   << "scaffali";
    QTest::newRow("large warehouse: Azzera") << "grande"
                                             << "azzera"
                                             << "azzeramento";
    // The warehouse is modified before the step already, so undoing it must leave the modified
    // mark set. In rows that start from the file as loaded, the same undo has to clear it.
    QTest::newRow("a step after unsaved changes") << "uscita 9 9"
                                                  << "carrello 8 8"
                                                  << "posizione carrello";
}

void TestAnnulla::eachStepUndoneAndRedone()
{
    QFETCH(QString, before);
    QFETCH(QString, step);
    QFETCH(QString, name);
    Programma p;
    load(p);
    // An empty "before" must give no action at all; without SkipEmptyParts it would give one empty
    // action, which act() rejects.
    for (const QString& a : before.split(u';', Qt::SkipEmptyParts))
        act(p, a);
    const QString prima = state(p);
    act(p, step);
    const QString dopo = state(p);
    // Guards the comparisons below: if the step changed nothing, they would hold even with an undo
    // that does nothing.
    QVERIFY(dopo != prima);
    QAction* annulla = p.action("Annulla1");
    QAction* ripeti = p.action("Ripeti1");
    QCOMPARE(annulla->text(), QStringLiteral("Annulla ") + name);
    QVERIFY(annulla->isEnabled());
    QCOMPARE(ripeti->text(), QStringLiteral("Ripeti"));
    QVERIFY(!ripeti->isEnabled());

    // Undo and redo are each done twice, by different ways in: Ctrl+Z and the menu for undo,
    // Ctrl+Shift+Z and Ctrl+Y for redo. The second round also shows that a redone step can be
    // undone again.
    key(p, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(state(p), prima);
    QVERIFY(!p.action("CopiaPercorso1")->isEnabled()); // no route drawn over the warehouse back
    QCOMPARE(ripeti->text(), QStringLiteral("Ripeti ") + name);
    QVERIFY(ripeti->isEnabled());

    key(p, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QCOMPARE(state(p), dopo);
    annulla->trigger(); // from the menu
    QCOMPARE(state(p), prima);
    key(p, Qt::CTRL | Qt::Key_Y);
    QCOMPARE(state(p), dopo);
    QCOMPARE(annulla->text(), QStringLiteral("Annulla ") + name);
    // Neither the load, the step nor the undoing may have asked or told the user anything.
    QVERIFY(p.dialogs.savePrompts.isEmpty());
    QVERIFY(p.dialogs.messages.isEmpty());
}

void TestAnnulla::notAStep_data()
{
    QTest::addColumn<QString>("actions");
    QTest::newRow("a selection") << "seleziona 5 5";
    QTest::newRow("a redraw") << "ridisegna";
    QTest::newRow("Passo-Passo ticked") << "passo";
    QTest::newRow("a search and its walk") << "ricerca";
    // The trolley already stands on (3, 3) in the loaded file, so placing it there changes
    // nothing.
    QTest::newRow("the trolley placed on its own cell again") << "carrello 3 3";
    QTest::newRow("Azzera of a warehouse reset already") << "azzera;azzera";
}

void TestAnnulla::notAStep()
{
    QFETCH(QString, actions);
    Programma p;
    load(p);
    const QStringList all = actions.split(u';');
    for (const QString& a : all)
        act(p, a);
    // Only the first reset of "azzera;azzera" is one.
    QCOMPARE(p.action("Annulla1")->isEnabled(), all.size() > 1);
    // One undo goes back past the first reset and empties the history, which shows that the second
    // reset added no step.
    if (all.size() > 1) {
        p.action("Annulla1")->trigger();
        QCOMPARE(p.m().ColCarrello, 3); // the state before the first reset
        QVERIFY(!p.action("Annulla1")->isEnabled());
    }
}

void TestAnnulla::theHistoryInOrder()
{
    Programma p;
    // Before any step the two actions carry their bare names and are disabled.
    QCOMPARE(p.action("Annulla1")->text(), QStringLiteral("Annulla"));
    QCOMPARE(p.action("Ripeti1")->text(), QStringLiteral("Ripeti"));
    QVERIFY(!p.action("Annulla1")->isEnabled());
    QVERIFY(!p.action("Ripeti1")->isEnabled());
    QCOMPARE(p.action("Annulla1")->shortcuts(), QList{QKeySequence(Qt::CTRL | Qt::Key_Z)});
    QCOMPARE(p.action("Ripeti1")->shortcuts(),
             (QList{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                    QKeySequence(Qt::CTRL | Qt::Key_Y)}));

    load(p);
    act(p, QStringLiteral("carrello 8 8"));
    act(p, QStringLiteral("uscita 9 9"));
    QCOMPARE(p.action("Annulla1")->text(), QStringLiteral("Annulla posizione uscita"));
    // Takes back the exit only, from (9, 9) to (6, 6); the trolley stays on (8, 8), as its step
    // came earlier.
    p.action("Annulla1")->trigger();
    QCOMPARE(p.action("Annulla1")->text(), QStringLiteral("Annulla posizione carrello"));
    QCOMPARE(p.action("Ripeti1")->text(), QStringLiteral("Ripeti posizione uscita"));
    QCOMPARE(p.m().ColUscita, 6);
    QCOMPARE(p.m().ColCarrello, 8);

    // A new step drops what could be redone.
    act(p, QStringLiteral("azzera"));
    QCOMPARE(p.action("Ripeti1")->text(), QStringLiteral("Ripeti"));
    QVERIFY(!p.action("Ripeti1")->isEnabled());
    // The history now holds the trolley's step and the reset, so two undos lead back to the loaded
    // file.
    p.action("Annulla1")->trigger();
    p.action("Annulla1")->trigger();
    QCOMPARE(p.m().ColCarrello, 3);
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("Carrello"));
    QCOMPARE(p.grid()->cell(8, 8), QString());
    QVERIFY(!p.action("Annulla1")->isEnabled()); // back at the file as loaded
    QVERIFY(!p.main->modificato());
}

void TestAnnulla::aLoadStartsANewHistory()
{
    Programma p;
    load(p);
    act(p, QStringLiteral("carrello 8 8"));
    act(p, QStringLiteral("uscita 9 9"));
    // Leaves one step to undo and one to redo, so the load has something to drop on both sides.
    p.action("Annulla1")->trigger();
    // If the program asks about the unsaved trolley, the empty script answers Discard and the load
    // goes on.
    load(p);
    QVERIFY(!p.action("Annulla1")->isEnabled());
    QVERIFY(!p.action("Ripeti1")->isEnabled());
    // The key is tried as well as the menu: with nothing to undo it must leave the loaded
    // positions alone.
    key(p, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(p.m().ColCarrello, 3);
    QCOMPARE(p.m().ColUscita, 6);
}

void TestAnnulla::undoneBackToTheFileAsSaved()
{
    Programma p;
    load(p);
    act(p, QStringLiteral("carrello 8 8"));
    const QString other = m_dir->filePath(QStringLiteral("altro.mag"));
    // The save dialog takes its answer from the same queue as the open dialog.
    p.dialogs.files.enqueue(other);
    p.action("Salva1")->trigger(); // the trolley on (8, 8) is the file's now
    QVERIFY(!p.main->isWindowModified());

    act(p, QStringLiteral("uscita 9 9"));
    QVERIFY(p.main->isWindowModified());
    p.action("Annulla1")->trigger();
    QVERIFY(!p.main->isWindowModified());
    QVERIFY(!p.main->windowHandle()->title().endsWith(u'*'));
    // The saved state now lies in the middle of the history, with the trolley on (8, 8). Stepping
    // back past it sets the mark, and redoing up to it clears the mark again, so the mark follows
    // the distance from the save and not the number of steps.
    p.action("Annulla1")->trigger(); // before the save: differs from the file again
    QVERIFY(p.main->isWindowModified());
    QCOMPARE(p.m().ColCarrello, 3);
    p.action("Ripeti1")->trigger();
    QVERIFY(!p.main->isWindowModified());

    // The question agrees with the mark: nothing to ask.
    p.main->close();
    QVERIFY(p.dialogs.savePrompts.isEmpty());
    QVERIFY(!p.main->isVisible());
}

void TestAnnulla::notWhileASearchOrItsWalkRuns()
{
    Programma p;
    load(p);
    // Gives the history a step, without which the undo would be disabled anyway and the checks
    // would prove nothing.
    act(p, QStringLiteral("uscita 9 9"));
    p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso"))->setChecked(true);

    // Inside the search (its step-by-step message), neither the menu nor the keys undo.
    int asked = 0;
    // Starts as true, so the test also fails if the hook never ran.
    bool enabledInside = true;
    p.dialogs.onMessage = [&](const ScriptedDialogs::Message&) {
        // Only the first message tries the undo; later ones are just counted and get the default
        // OK.
        if (asked++ > 0)
            return;
        // Triggering a disabled action does nothing, so the exit still on column 9 after the click
        // shows that the undo was refused.
        p.action("Annulla1")->trigger();
        enabledInside = p.action("Annulla1")->isEnabled();
    };
    QTest::mouseClick(p.button("Ricerca"), Qt::LeftButton);
    QVERIFY(asked > 0);
    QVERIFY(!enabledInside);
    QCOMPARE(p.m().ColUscita, 9);

    // During the walk neither.
    QVERIFY(!p.button("Ricerca")->isEnabled());
    QVERIFY(!p.action("Annulla1")->isEnabled());
    key(p, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(p.m().ColUscita, 9);

    // Once the walk is over, the step can be undone, and the walk's marks go with it.
    QTRY_VERIFY_WITH_TIMEOUT(p.button("Ricerca")->isEnabled(), 15000);
    QVERIFY(p.action("Annulla1")->isEnabled());
    key(p, Qt::CTRL | Qt::Key_Z);
    // The exit is back on (6, 6), the trolley is back on its starting cell although it walked
    // away, and cell (2, 2) shows its location's text again.
    QCOMPARE(p.m().ColUscita, 6);
    QCOMPARE(p.m().ColCarrello, 3);
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("Carrello"));
    QCOMPARE(p.grid()->cell(9, 9), QString());
    QCOMPARE(p.grid()->cell(2, 2), QStringLiteral("Filo 1,pta 1 10 Kg."));
}

void TestAnnulla::undoAfterAStoppedWalk_data()
{
    QTest::addColumn<QString>("step"); // taken while the trolley walks
    QTest::newRow("a rack drawn: the walk stops") << "scaffale 12 12";
    QTest::newRow("the exit placed: the walk goes on to it") << "uscita 9 9";
}

void TestAnnulla::undoAfterAStoppedWalk()
{
    QFETCH(QString, step);
    Programma p;
    const QString file = load(p);
    // This timer drives the walk: while it is active, the trolley is still moving.
    auto* timer = p.main->findChild<QTimer*>(QStringLiteral("Timer1"));
    QTest::mouseClick(p.button("Ricerca"), Qt::LeftButton);
    // Waits for the first move, so that the step really falls in the middle of the walk.
    QTRY_VERIFY(p.m().ColCarrello != 3 || p.m().RigaCarrello != 3); // on its way
    act(p, step);
    // Holds for both rows: the rack stops the timer, while a moved exit lets the walk run on until
    // it gets there.
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 15000);
    QVERIFY(p.action("Annulla1")->isEnabled());

    // Undone: the warehouse as the file has it, the trolley where the file put it and nowhere
    // else, ready for a search.
    key(p, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(3, 3));
    QCOMPARE(QPoint(p.m().ColUscita, p.m().RigaUscita), QPoint(6, 6));
    // A trolley left drawn on the cell where the walk stopped would make the count 2, even with
    // the model's position correct.
    int carrelli = 0;
    for (const StringGridModel::Cell& c : p.grid()->gridModel()->cells())
        carrelli += c.text == u"Carrello";
    QCOMPARE(carrelli, 1);
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("Carrello"));
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(!p.main->modificato());
    QVERIFY(!p.main->isWindowModified());

    // Redone: the step again, from the same trolley.
    key(p, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    // The redo must not bring back the cell the trolley had walked to when the step was made.
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(3, 3));
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.main->modificato());
    // Undone once more, so that the search below runs on the warehouse as the file has it.
    key(p, Qt::CTRL | Qt::Key_Z);

    // The search starts from the trolley's cell and its walk ends on the exit.
    QTest::mouseClick(p.button("Ricerca"), Qt::LeftButton);
    QVERIFY(timer->isActive());
    // Only "Filo 1" is on the pick list. Counted without diagonals, (3, 3) to (2, 2) is 1 + 1 = 2
    // cells and (2, 2) to (6, 6) is 4 + 4 = 8, together 10. A search starting from the cell where
    // the first walk stopped could give another length.
    QVERIFY2(p.label("Label1").endsWith(QStringLiteral("=10 case")), qPrintable(p.label("Label1")));
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 15000);
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(6, 6));
    QCOMPARE(p.grid()->cell(3, 3), QString());

    // Back where the file put it, as far as the title goes.
    QVERIFY(!p.main->modificato());
    Q_UNUSED(file);
}

// The class with Q_OBJECT is declared in a .cpp, so the code moc generates for it has to be
// included here, after the class.
QTEST_MAIN(TestAnnulla)
#include "tst_annulla.moc"

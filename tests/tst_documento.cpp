/*
 * Drives the whole program through a scripted Programma and checks how it treats the loaded
 * warehouse as a document. Tests queue the answers to file dialogs, questions and messages before
 * they trigger an action, then read back the prompts recorded, the window title, the model and the
 * file on disk. What counts as unsaved is a difference from the warehouse last loaded or saved, so
 * going back to the same state clears the mark. Most checks start from load(), whose exit at (6,
 * 6) is moved to (9, 9) to make a change that can be recognised in the saved file.
 */
#include "app/Comune/preferenze.h"
#include "app/Comune/stringgrid.h"
#include "core/file/profilo.h"
#include "core/model/modello.h"
#include "core/text/apptitle.h"
#include "programma.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

// The warehouse as a document: the file in the title, the question before unsaved changes would
// be lost, files dropped on the window, the session's end and the folder the file dialogs open in.
class TestDocumento : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and before every data row, so no row sees files
    // or settings left by another.
    void init();

    void titleFollowsTheFile();
    void titleShowsTheNameAsWritten_data();
    void titleShowsTheNameAsWritten();
    void markWhileADialogIsOpen();
    void whatCountsAsAChange_data();
    void whatCountsAsAChange();
    void questionBeforeChangesAreLost_data();
    void questionBeforeChangesAreLost();
    void savingWithoutAFileGoesThroughTheDialog_data();
    void savingWithoutAFileGoesThroughTheDialog();
    void sessionEnd_data();
    void sessionEnd();
    void dropLoadsAWarehouseFile_data();
    void dropLoadsAWarehouseFile();
    void dropAsksFirst();
    void dialogsOpenInTheLastFolderAfterARestart();

private:
    // Only builds the name: a folder inside it, as in "a/uno.mag", must already exist before
    // anything is written there.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Writes the small warehouse below into name and loads it with "Ricarica".
    QString load(Programma& p, const QString& name = QStringLiteral("prova.mag")) const;

    // Replaced by init(), and replacing it deletes the former folder with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// The title while no file is open. With a file, " — " and its name follow, then "*" while changes
// are unsaved.
const QString Caption = ApplicationTitle + QStringLiteral(" Ottimizzazione percorsi .");
// Compared word for word with the prompts recorded, so a change of wording in the program must be
// made here too.
const QString Question = QStringLiteral("Salvare le modifiche al magazzino?");

// Trolley (3, 3), exit (6, 6), one lot of "Filo 1" on (2, 2), picked: ready for a search.
const QByteArray Warehouse = "[Magazzino]\r\nColCarrello=3\r\nRigaCarrello=3\r\nColUscita=6\r\n"
                             "RigaUscita=6\r\nArticolo1=Filo 1\r\nPta1=1\r\nRiga1=2\r\nCol1=2\r\n"
                             "Qta1=10\r\nListaPrelievo0=Filo 1\r\nPartiteListaPrelievo0=1\r\n";

// Replaces whatever the file held. The file is closed when f goes out of scope, so the program can
// read it as soon as this returns. A failed QVERIFY leaves only this helper: the calling test runs
// on, though it is marked as failed.
void put(const QString& file, const QByteArray& content)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// The exit as the file at file holds it, "" when it holds none.
QString savedExit(const QString& file)
{
    // Reads the file itself, not the model, so it tells what a save really wrote. A missing key
    // counts as an empty text and the comma is always there: the small warehouse gives "6,6", a
    // file without an exit ",".
    const ProfileFile f(file);
    return f.value(u"Magazzino", u"ColUscita").value_or(QString()) + u',' +
           f.value(u"Magazzino", u"RigaUscita").value_or(QString());
}

// The action must come first: on its own, a double click in a program just started or loaded
// places the trolley instead.
void placeExit(Programma& p, int col, int row)
{
    p.action("PosizionaUscita1")->trigger();
    p.doubleClickCell(col, row);
}

// The title as the window system shows it, with the modified mark in place of "[*]".
QString shownTitle(const Programma& p)
{
    // QWidget::windowTitle() would return the text with Qt's "[*]" placeholder still in it. The
    // QWindow behind the widget has the final text, but exists only once the native window has
    // been created.
    return p.main->windowHandle()->title();
}

// Meant for whenModal(), which hands over the open dialog. The button is looked up by its object
// name, so renaming "BtOk" in the dialog breaks the tests that use this.
void closeSetupWithOk(QDialog* dialog)
{
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("BtOk")), Qt::LeftButton);
}

} // namespace

void TestDocumento::init()
{
    // A new folder for each run, so that a name such as "altro.mag" exists only if the running
    // test made it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Test mode moves the standard paths away from the user's own. The settings are emptied as
    // well, or a folder remembered from an earlier test would show up as the starting folder of
    // the file dialogs.
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
}

// The answer is queued before the action is triggered, because the action asks for the file while
// it runs. The file is written anew each time, so a second load of the same name brings back the
// exit at (6, 6). With changes pending the program asks about them first, and that answer is the
// caller's to queue.
QString TestDocumento::load(Programma& p, const QString& name) const
{
    const QString file = path(name);
    put(file, Warehouse);
    p.dialogs.files.enqueue(file);
    p.action("Ricarica1")->trigger();
    return file;
}

// Follows one program through start, load, change, save under another name and a failed load. The
// name and the mark are checked at each stage, because they change independently: a change touches
// only the mark, a save under another name both.
void TestDocumento::titleFollowsTheFile()
{
    Programma p;
    QCOMPARE(p.main->windowTitle(), Caption);
    QCOMPARE(shownTitle(p), Caption);
    QVERIFY(!p.main->isWindowModified());

    const QString file = load(p);
    QCOMPARE(p.main->windowFilePath(), file);
    QCOMPARE(shownTitle(p), Caption + QStringLiteral(" — prova.mag"));
    QVERIFY(!p.main->isWindowModified());

    placeExit(p, 9, 9);
    QVERIFY(p.main->isWindowModified());
    QCOMPARE(shownTitle(p), Caption + QStringLiteral(" — prova.mag*"));

    // Saving under another name moves the document there: from here on the title and the file path
    // speak of altro.mag, and the change is no longer pending.
    const QString other = path(QStringLiteral("altro.mag"));
    p.dialogs.files.enqueue(other);
    p.action("Salva1")->trigger();
    QCOMPARE(p.main->windowFilePath(), other);
    QCOMPARE(shownTitle(p), Caption + QStringLiteral(" — altro.mag"));
    QVERIFY(!p.main->isWindowModified());
    QCOMPARE(savedExit(other), QStringLiteral("9,9"));

    // A load that fails keeps the file and the state it had.
    placeExit(p, 10, 10);
    p.dialogs.files.enqueue(m_dir->path()); // a folder cannot be read
    p.action("Ricarica1")->trigger();
    // One message reports the failure. The path and the mark must both survive it, since the
    // changes are still in the model and in no file.
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.main->windowFilePath(), other);
    QVERIFY(p.main->isWindowModified());
}

// Qt replaces "[*]" in a window title by the modified mark and shows a doubled "[*][*]" as a
// literal "[*]". A name holding either must therefore be escaped before it goes into the title. At
// the name's end the danger is greater, as its own "[*]" touches the title's placeholder. These
// rows need a file system that allows "*" in names, which Windows does not.
void TestDocumento::titleShowsTheNameAsWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Qt's placeholder inside the name") << "x[*]y.mag";
    QTest::newRow("the placeholder at the name's end") << "magazzino[*]";
    QTest::newRow("the placeholder twice in a row") << "[*][*].mag";
    QTest::newRow("an asterisk of its own") << "a*b.mag";
}

// Both states are needed: an unescaped placeholder would vanish from the name while nothing is
// changed, and turn into an extra "*" once something is.
void TestDocumento::titleShowsTheNameAsWritten()
{
    QFETCH(QString, name);
    Programma p;
    load(p, name);
    QCOMPARE(shownTitle(p), Caption + QStringLiteral(" — ") + name);
    placeExit(p, 9, 9);
    QCOMPARE(shownTitle(p), Caption + QStringLiteral(" — ") + name + u'*');
}

void TestDocumento::markWhileADialogIsOpen()
{
    Programma p;
    load(p);
    // "Imposta Magazzino" on the loaded warehouse opens on its records and changes nothing
    // until "OK": no mark while the dialog is open, nor after "Esci". After a reset it clears
    // the map before its dialog opens: the mark is there at once, and leaving with "Esci" keeps
    // the cleared warehouse, and the mark.
    for (const bool azzerato : {false, true}) {
        if (azzerato) {
            // The first pass left nothing unsaved, so Azzera asks nothing and this answer stays in
            // the queue. Two are queued in all, so that one is still there when load() below asks
            // about the cleared warehouse.
            p.dialogs.saveAnswers.enqueue(SaveChoice::Discard);
            p.action("Azzera1")->trigger();
            p.dialogs.saveAnswers.enqueue(SaveChoice::Discard);
        }
        // Starts as the opposite of what is expected, so the comparison fails if the dialog never
        // opens and the callback never runs.
        bool markedInSetup = !azzerato;
        // Registered before the click, because the click does not come back until the modal dialog
        // has been closed. The title has to be read in between.
        p.whenModal([&](QDialog* d) {
            markedInSetup = shownTitle(p).endsWith(u'*');
            d->reject();
        });
        QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
        QCOMPARE(markedInSetup, azzerato);
        QCOMPARE(p.main->isWindowModified(), azzerato);
    }

    // The pick-list dialog: its opening empties the pick list, a move refills it.
    load(p);
    // Holds the title at two moments, just after the dialog opens and after the move. "Filo 1" is
    // the only article, so moving item 0 restores the pick list of the file, and the mark goes
    // again without any save.
    QStringList marks;
    p.whenModal([&](QDialog* d) {
        marks << shownTitle(p);
        auto* src = d->findChild<QListWidget*>(QStringLiteral("SrcList"));
        src->item(0)->setSelected(true);
        QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("IncludeBtn")),
                          Qt::LeftButton);
        marks << shownTitle(p);
        d->reject();
    });
    QTest::mouseClick(p.button("BtListacar"), Qt::LeftButton);
    QCOMPARE(marks, (QStringList{Caption + QStringLiteral(" — prova.mag*"),
                                 Caption + QStringLiteral(" — prova.mag")}));
}

// The action texts are keys for the chain of comparisons in whatCountsAsAChange(). One that
// matches no branch does nothing, so a misspelt key in a row expecting false would pass unnoticed.
void TestDocumento::whatCountsAsAChange_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("modified");
    QTest::newRow("a selection is none") << "select" << false;
    QTest::newRow("a redraw is none") << "ridisegna" << false;
    QTest::newRow("ticking Passo-Passo is none") << "passo" << false;
    QTest::newRow("a search and the walk of its route are none") << "ricerca" << false;
    QTest::newRow("a walk, then the trolley placed: a change") << "ricerca-carrello" << true;
    QTest::newRow("the trolley moved") << "carrello" << true;
    QTest::newRow("the exit moved away and back is none") << "uscita-e-ritorno" << false;
    QTest::newRow("the reset") << "azzera" << true;
    QTest::newRow("the setup dialog's OK on the loaded warehouse, nothing edited, is none")
        << "imposta" << false;
    QTest::newRow("the pick list composed anew") << "lista" << true;
}

void TestDocumento::whatCountsAsAChange()
{
    QFETCH(QString, action);
    QFETCH(bool, modified);
    Programma p;
    load(p);
    if (action == u"select") {
        p.clickCell(5, 5);
    } else if (action == u"ridisegna") {
        p.action("Ridisegna1")->trigger();
    } else if (action == u"passo") {
        QTest::mouseClick(p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso")),
                          Qt::LeftButton);
    } else if (action.startsWith(u"ricerca")) {
        // Shared by "ricerca" and "ricerca-carrello". The button is disabled during the search and
        // the walk, so its return marks the end of both.
        QTest::mouseClick(p.button("Ricerca"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(p.button("Ricerca")->isEnabled(), 15000);
        // The trolley started at column 3 and now stands at the exit's column, 6. The model
        // differs from the file, yet the plain "ricerca" row expects no mark: a walk does not
        // count, placing the trolley by hand does.
        QCOMPARE(p.m().ColCarrello, 6); // the trolley walked to the exit
        if (action == u"ricerca-carrello")
            p.doubleClickCell(8, 8);
    } else if (action == u"carrello") {
        p.doubleClickCell(8, 8);
    } else if (action == u"uscita-e-ritorno") {
        placeExit(p, 9, 9);
        // Checked halfway, or the row would also pass if placing the exit were not noticed at all.
        QVERIFY(p.main->isWindowModified());
        placeExit(p, 6, 6);
    } else if (action == u"azzera") {
        p.action("Azzera1")->trigger();
    } else if (action == u"imposta") {
        p.whenModal(closeSetupWithOk);
        QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
    } else if (action == u"lista") {
        // Opening the dialog starts from an empty pick list; "Filo 1" is not picked again.
        p.whenModal([](QDialog* d) { d->reject(); });
        QTest::mouseClick(p.button("BtListacar"), Qt::LeftButton);
    }
    // The window's mark and the program's own answer must agree. No question may have come up
    // either, not even for the reset, as nothing was unsaved when it was triggered.
    QCOMPARE(p.main->isWindowModified(), modified);
    QCOMPARE(p.main->modificato(), modified);
    QVERIFY(p.dialogs.savePrompts.isEmpty());
}

// Each action, with or without a change since the file was loaded (the exit moved to (9, 9)),
// and the answer to the question: whether it was asked, whether the action then took place and
// whether the file now holds the change.
void TestDocumento::questionBeforeChangesAreLost_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<SaveChoice>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("saved");

    // Sets asked equal to changed, which holds for every action but the setup, whose row is
    // therefore written out in full. Rows without a change still queue Annulla: a question asked
    // by mistake would then stop the action and fail the row.
    const auto row = [](const char* name, const char* action, bool changed, SaveChoice answer,
                        bool done, bool saved) {
        QTest::newRow(name) << QString::fromLatin1(action) << changed << answer << changed << done
                            << saved;
    };
    const SaveChoice S = SaveChoice::Save, N = SaveChoice::Discard, A = SaveChoice::Cancel;
    row("close box, nothing changed: at once", "close", false, A, true, false);
    row("close box, Salva", "close", true, S, true, true);
    row("close box, Non salvare", "close", true, N, true, false);
    row("close box, Annulla", "close", true, A, false, false);
    row("Chiudi, nothing changed: at once", "chiudi", false, A, true, false);
    row("Chiudi, Salva", "chiudi", true, S, true, true);
    row("Chiudi, Annulla", "chiudi", true, A, false, false);
    row("Esci, nothing changed: at once", "esci", false, A, true, false);
    row("Esci, Salva", "esci", true, S, true, true);
    row("Esci, Non salvare", "esci", true, N, true, false);
    row("Esci, Annulla", "esci", true, A, false, false);
    row("Ctrl+Q, Annulla", "ctrl-q", true, A, false, false);
    row("Cancel in the search, nothing changed: at once", "ricerca", false, A, true, false);
    row("Cancel in the search, Non salvare", "ricerca", true, N, true, false);
    row("Cancel in the search, Annulla: the search ends there", "ricerca", true, A, false, false);
    row("Azzera, nothing changed: at once", "azzera", false, A, true, false);
    row("Azzera, Salva", "azzera", true, S, true, true);
    row("Azzera, Non salvare", "azzera", true, N, true, false);
    row("Azzera, Annulla", "azzera", true, A, false, false);
    // The setup of a loaded warehouse edits it and loses nothing: nothing to ask.
    QTest::newRow("Imposta Magazzino on the loaded warehouse: nothing asked")
        << QStringLiteral("imposta") << true << A << false << true << false;
    row("Ricarica, nothing changed: at once", "ricarica", false, A, true, false);
    row("Ricarica, Salva", "ricarica", true, S, true, true);
    row("Ricarica, Non salvare", "ricarica", true, N, true, false);
    row("Ricarica, Annulla: no file dialog", "ricarica", true, A, false, false);
}

// Each branch performs one action and sets happened from its visible effect: the window hidden,
// the end of the program requested, or a value in the model. The checks after the chain are the
// same for all.
void TestDocumento::questionBeforeChangesAreLost()
{
    QFETCH(QString, action);
    QFETCH(bool, changed);
    QFETCH(SaveChoice, answer);
    QFETCH(bool, asked);
    QFETCH(bool, done);
    QFETCH(bool, saved);

    Programma p;
    const QString file = load(p);
    if (changed)
        placeExit(p, 9, 9);
    p.dialogs.saveAnswers.enqueue(answer);
    const QString other = path(QStringLiteral("altro.mag"));
    // Column 12 occurs neither in the file loaded (6) nor in the change (9), so finding it in the
    // model proves that this file was read.
    put(other, "[Magazzino]\r\nColUscita=12\r\nRigaUscita=12\r\n");

    bool happened = false;
    if (action == u"close") {
        p.main->close();
        happened = !p.main->isVisible();
    } else if (action == u"chiudi") {
        QTest::mouseClick(p.button("Chiudi"), Qt::LeftButton);
        happened = !p.main->isVisible();
    } else if (action == u"esci") {
        p.action("Esci1")->trigger();
        happened = quitRequested();
    } else if (action == u"ctrl-q") {
        // A shortcut is delivered only to an active window, so the test waits for the activation
        // before it sends the key.
        QApplication::setActiveWindow(p.main.get());
        QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
        QTest::keyClick(p.grid(), Qt::Key_Q, Qt::ControlModifier);
        happened = quitRequested();
    } else if (action == u"ricerca") {
        // Passo-Passo: the first route's message is answered with Cancel, which ends the program.
        p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso"))->setChecked(true);
        // Messages and save questions take their answers from separate queues. This Cancel answers
        // the route's message; the answer queued above is for the save question that follows it
        // when there are changes.
        p.dialogs.answers.enqueue(MessageButton::Cancel);
        QTest::mouseClick(p.button("Ricerca"), Qt::LeftButton);
        happened = quitRequested();
        if (!happened) { // kept running: the search ended at the message, and nothing walks
            QVERIFY(p.button("Ricerca")->isEnabled());
            QCOMPARE(p.dialogs.messages.size(), 1);
        }
    } else if (action == u"azzera") {
        p.action("Azzera1")->trigger();
        // The exit was at column 6 or 9 before, so 0 can only come from the reset.
        happened = p.m().ColUscita == 0;
    } else if (action == u"imposta") {
        p.whenModal([&happened](QDialog* d) {
            happened = true; // the setup dialog opened
            closeSetupWithOk(d);
        });
        QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
    } else if (action == u"ricarica") {
        p.dialogs.files.enqueue(other);
        p.action("Ricarica1")->trigger();
        happened = p.m().ColUscita == 12;
        // The file dialog comes after the question, and not at all after "Annulla".
        QCOMPARE(p.dialogs.fileDialogs.size(), happened ? 2 : 1);
    }
    QCOMPARE(happened, done);
    // Compares the whole list, so a question asked twice fails as well as one left out.
    QCOMPARE(p.dialogs.savePrompts, asked ? QStringList{Question} : QStringList{});
    // Read from the file that was loaded, even where the action has since emptied the model or
    // loaded another file: the save must have come before that.
    QCOMPARE(savedExit(file), saved ? QStringLiteral("9,9") : QStringLiteral("6,6"));
    if (saved) // into the file itself: no save dialog
        QCOMPARE(p.dialogs.fileDialogs.size(), action == u"ricarica" ? 2 : 1);
}

// No file yet: "Salva" in the question goes through the save dialog, and cancelling that, or a
// save that fails, keeps the program running with the changes.
void TestDocumento::savingWithoutAFileGoesThroughTheDialog_data()
{
    // The target also tells the outcomes apart: empty is a cancelled dialog, and a name with a
    // slash lies in a folder that was never created, so the write fails.
    QTest::addColumn<QString>("target"); // "" cancels the dialog
    QTest::addColumn<bool>("ended");
    QTest::newRow("saved into the file chosen") << "nuovo.mag" << true;
    QTest::newRow("dialog cancelled") << "" << false;
    QTest::newRow("save failed: a folder that does not exist") << "manca/nuovo.mag" << false;
}

void TestDocumento::savingWithoutAFileGoesThroughTheDialog()
{
    QFETCH(QString, target);
    QFETCH(bool, ended);
    Programma p;
    p.doubleClickCell(4, 4);
    QVERIFY(p.main->modificato());            // against the empty warehouse of start-up
    QCOMPARE(p.main->windowTitle(), Caption); // no file: no mark

    p.dialogs.saveAnswers.enqueue(SaveChoice::Save);
    // std::nullopt stands for a dialog closed without a choice; path("") would name the temporary
    // folder instead.
    p.dialogs.files.enqueue(target.isEmpty() ? std::nullopt : std::optional(path(target)));
    p.action("Esci1")->trigger();
    QCOMPARE(p.dialogs.fileDialogs.size(), 1);
    QCOMPARE(quitRequested(), ended);
    // Only the failed save is reported. Cancelling the dialog is the user's own decision and
    // brings up no message.
    QCOMPARE(p.dialogs.messages.size(), target.contains(u'/') ? 1 : 0);
    if (ended)
        QCOMPARE(ProfileFile(path(target)).value(u"Magazzino", u"ColCarrello"),
                 QStringLiteral("4"));
    QCOMPARE(p.main->modificato(), !ended);
}

// closeAsks tells whether closing the window after the session request asks again. It is true
// exactly where the logout was refused, because the changes are then still undecided.
void TestDocumento::sessionEnd_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("canAsk");
    QTest::addColumn<SaveChoice>("answer");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("closeAsks");
    QTest::newRow("nothing changed") << false << true << SaveChoice::Cancel << true << false;
    QTest::newRow("Salva") << true << true << SaveChoice::Save << true << false;
    QTest::newRow("Non salvare: the close that follows asks no more")
        << true << true << SaveChoice::Discard << true << false;
    QTest::newRow("Annulla cancels the logout")
        << true << true << SaveChoice::Cancel << false << true;
    // Discard is queued although nobody can be asked. If the program took it all the same, the
    // logout would be allowed and the row would fail.
    QTest::newRow("nobody may be asked: the logout is cancelled")
        << true << false << SaveChoice::Discard << false << true;
}

void TestDocumento::sessionEnd()
{
    QFETCH(bool, changed);
    QFETCH(bool, canAsk);
    QFETCH(SaveChoice, answer);
    QFETCH(bool, allowed);
    QFETCH(bool, closeAsks);
    Programma p;
    const QString file = load(p);
    if (changed)
        placeExit(p, 9, 9);
    p.dialogs.saveAnswers.enqueue(answer);
    // The callable tells the program whether it may put a question to the user at this moment.
    // With changes and a false answer it must refuse, without showing anything.
    QCOMPARE(p.main->lasciaFinireSessione([canAsk] { return canAsk; }), allowed);
    QCOMPARE(p.dialogs.savePrompts.size(), changed && canAsk ? 1 : 0);
    QCOMPARE(savedExit(file),
             answer == SaveChoice::Save ? QStringLiteral("9,9") : QStringLiteral("6,6"));

    // Rows where no question came up leave their answer in the queue, and the close below would
    // take that one first. Both lists are emptied so that only the close is measured.
    p.dialogs.savePrompts.clear();
    p.dialogs.saveAnswers.clear();
    // With Cancel queued, a question keeps the window open and no question lets it close, so the
    // visibility confirms the count of prompts. After "Non salvare" the file still holds (6, 6),
    // yet the close must not ask again.
    p.dialogs.saveAnswers.enqueue(SaveChoice::Cancel);
    p.main->close();
    QCOMPARE(p.dialogs.savePrompts.size(), closeAsks ? 1 : 0);
    QCOMPARE(p.main->isVisible(), closeAsks);
}

void TestDocumento::dropLoadsAWarehouseFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("accepted");
    QTest::newRow(".mag") << QStringList{"a.mag"} << true;
    QTest::newRow(".ini") << QStringList{"a.ini"} << true;
    // The extension counts whatever its case.
    QTest::newRow(".txt in capitals") << QStringList{"A.TXT"} << true;
    QTest::newRow("a picture") << QStringList{"a.png"} << false;
    // Either file would be accepted alone; it is the number that is refused, since only one
    // warehouse can be open.
    QTest::newRow("two files at once") << QStringList{"a.mag", "b.mag"} << false;
}

void TestDocumento::dropLoadsAWarehouseFile()
{
    QFETCH(QStringList, files);
    QFETCH(bool, accepted);
    Programma p;
    QStringList paths;
    for (const QString& f : files) {
        // Every file gets the same valid warehouse, the picture too, so a refusal can come only
        // from the name or the number of files.
        put(path(f), Warehouse);
        paths << path(f);
    }
    QCOMPARE(p.dropFiles(paths), accepted);
    if (!accepted)
        return;
    // Polled instead of compared at once, which leaves room for a load that runs after the drop
    // itself has returned.
    QTRY_COMPARE(p.main->windowFilePath(), path(files.constFirst()));
    QCOMPARE(p.m().ColUscita, 6);
    QCOMPARE(p.grid()->cell(6, 6), QStringLiteral("Uscita"));
    QCOMPARE(p.lista->DstList()->count(), 1);
    QVERIFY(p.button("Ricerca")->isEnabled()); // as after "Ricarica": ready for a search
}

// Calls caricaFile() directly with a change pending. After Annulla the exit at column 9 and the
// path of the first file must both remain.
void TestDocumento::dropAsksFirst()
{
    Programma p;
    const QString file = load(p);
    placeExit(p, 9, 9);
    const QString other = path(QStringLiteral("altro.mag"));
    put(other, "[Magazzino]\r\nColUscita=12\r\nRigaUscita=12\r\n");
    p.dialogs.saveAnswers.enqueue(SaveChoice::Cancel);
    p.main->caricaFile(other);
    QCOMPARE(p.dialogs.savePrompts.size(), 1);
    QCOMPARE(p.m().ColUscita, 9);
    QCOMPARE(p.main->windowFilePath(), file);
    QVERIFY(p.dialogs.fileDialogs.size() == 1); // the one of the first load: none for a drop
}

void TestDocumento::dialogsOpenInTheLastFolderAfterARestart()
{
    // Both folders are made beforehand, because neither put() nor a save into a missing folder
    // would create them.
    QVERIFY(QDir().mkpath(path(QStringLiteral("a"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("b"))));
    {
        // The braces end the first program before the second starts. Between the two only the
        // settings carry over, as init() does not run again within a test.
        Programma p;
        p.dialogs.files.enqueue(std::nullopt);
        p.action("Ricarica1")->trigger();
        QCOMPARE(p.dialogs.fileDialogs.constLast().directory, QString()); // the working folder
        load(p, QStringLiteral("a/uno.mag"));
        // A cancelled dialog still records the folder it was opened in, which is all that is
        // needed here.
        p.dialogs.files.enqueue(std::nullopt);
        p.action("Salva1")->trigger();
        QCOMPARE(p.dialogs.fileDialogs.constLast().directory, path(QStringLiteral("a")));
    }
    {
        Programma p; // a new run
        // The dialog opens in "a", remembered from the first run, and the save then goes to "b".
        // The Ricarica that follows must open in "b": loading and saving share one remembered
        // folder.
        p.dialogs.files.enqueue(path(QStringLiteral("b/due.mag")));
        p.action("Salva1")->trigger();
        QCOMPARE(p.dialogs.fileDialogs.constLast().directory, path(QStringLiteral("a")));
        p.dialogs.files.enqueue(std::nullopt);
        p.action("Ricarica1")->trigger();
        QCOMPARE(p.dialogs.fileDialogs.constLast().directory, path(QStringLiteral("b")));
    }
    // Only the folder (and the names of the recent files) are kept, never the warehouse.
    QStringList keys = QSettings().allKeys();
    // The window's geometry has nothing to do with the warehouse; removeAll() also works when the
    // key is not there. Sorting makes the comparison independent of the order in which the
    // settings list their keys.
    keys.removeAll(QStringLiteral("finestra/geometria"));
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("file/cartella"), QStringLiteral("file/recenti")}));
}

// Supplies main() with the application object the widgets need. As the test class is declared in a
// .cpp file, its moc output has to be included after it.
QTEST_MAIN(TestDocumento)
#include "tst_documento.moc"

// "&Ricerca" clicked for real in the main window: the search's labels, messages, buttons and
// timer, and the typical run up to the end of the playback.
#include "app/Comune/captionlabel.h"
#include "app/Comune/dialogs.h"
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "programma.h"
#include "support/ricercapronta.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Finds the button by object name and clicks it. The tests call it from whenModal handlers, while
// the dialog is open. A failed check ends only this helper, so the calling handler goes on with
// the test already marked as failed.
void clickIn(QDialog* d, const char* name)
{
    auto* b = d->findChild<QAbstractButton*>(QString::fromUtf8(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types text over the setup table's cell (col, row) in its in-place editor.
void typeIntoCell(StringGrid* table, int col, int row, const QString& text)
{
    // The helper takes (col, row), as the grid does, but a Qt model is indexed by (row, column),
    // so the arguments swap here.
    const QModelIndex index = table->model()->index(row, col);
    const QPoint centre = table->visualRect(index).center();
    // The first click makes the cell current and the double click opens its editor. The editor is
    // then looked up through currentIndex(), so the clicks have to land on this very cell.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(table->currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Return closes the editor, but a view may delete it only once control is back in the event
    // loop. Waiting until it is gone lets the next typeIntoCell or button click meet a settled
    // table.
    QTRY_VERIFY(!table->indexWidget(table->currentIndex()));
}

// Writes the bytes unchanged: without the Text flag the "\r\n" in the constants is not translated
// on any platform. The file is flushed and closed when f goes out of scope, so a caller can load
// it as soon as this returns.
void put(const QString& file, const QByteArray& content)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Trolley (2, 2), exit (15, 15); "Filo" and "Vite" picked with two lots each, but the second lot
// of "Filo" is written "filo", which the search does not find. With "Passo-Passo" ticked the
// search shows four step messages (the first two lot combinations, two orders each), then one
// lot-not-found message for each of the last two combinations.
const QByteArray DueArticoli =
    "[Magazzino]\r\nColCarrello=2\r\nRigaCarrello=2\r\nColUscita=15\r\nRigaUscita=15\r\n"
    "Articolo1=Filo\r\nPta1=1\r\nRiga1=3\r\nCol1=3\r\nQta1=10\r\n"
    "Articolo2=Vite\r\nPta2=2\r\nRiga2=6\r\nCol2=10\r\nQta2=20\r\n"
    "Articolo3=filo\r\nPta3=2\r\nRiga3=12\r\nCol3=4\r\nQta3=30\r\n"
    "Articolo4=Vite\r\nPta4=1\r\nRiga4=14\r\nCol4=4\r\nQta4=40\r\n"
    "ListaPrelievo0=Filo\r\nPartiteListaPrelievo0=2\r\n"
    "ListaPrelievo1=Vite\r\nPartiteListaPrelievo1=2\r\n";

// Ready for a search, with one location and one article to pick: fewer of both than above.
const QByteArray UnArticolo =
    "[Magazzino]\r\nColCarrello=7\r\nRigaCarrello=7\r\nColUscita=9\r\nRigaUscita=9\r\n"
    "Articolo1=Dado\r\nPta1=1\r\nRiga1=8\r\nCol1=8\r\nQta1=5\r\n"
    "ListaPrelievo0=Dado\r\nPartiteListaPrelievo0=1\r\n";

} // namespace

// Each test builds its own Programma, so no warehouse, timer or scripted answer passes from one to
// the next. The search runs inside the click: answers, files and onMessage must be set before
// clickRicerca, and labels and counters can be compared as soon as it returns. The playback is
// driven by the timer afterwards and has to be waited for.
class TestRicercaClick : public QObject
{
    Q_OBJECT

private slots:
    void typicalRunToTheEndOfThePlayback();
    void stepByStepCancelEndsTheProgram();
    void cancelKeptRunningEndsTheSearch_data();
    void cancelKeptRunningEndsTheSearch();
    void missingLotMessageAndNoPlayback();
    void lotRenamedAfterThePickList_data();
    void lotRenamedAfterThePickList();
    void refused_data();
    void refused();
    void noRouteTakenEnablesTheButtons();
    void tenItemsAnswerAtOnce();
    void warehouseReplacedWhileSearching_data();
    void warehouseReplacedWhileSearching();
};

// The list names Vite first, but the shorter route picks Filo first. From (2, 2) to Filo on (3, 3)
// is 2 cells, to Vite on (4, 3) 1 more and to the exit on (5, 3) 1 more, 4 in all; the listed
// order costs 3 + 1 + 2 = 6. The test then follows the walk until the buttons come back.
void TestRicercaClick::typicalRunToTheEndOfThePlayback()
{
    Programma p;
    prontaPerLaRicerca(p, {{"Filo", 1, 3, 3}, {"Vite", 2, 3, 4}}, {"Vite", "Filo"}, {2, 2}, {5, 3});
    QVERIFY(p.button("Ricerca")->isEnabled());
    // Read before the search, because the playback rewrites the cells it picks from: the end of
    // the test expects these same texts behind "Prelievo ".
    const QString filo = p.grid()->cell(3, 3);
    const QString vite = p.grid()->cell(4, 3);

    clickRicerca(p);
    QCOMPARE(p.label("Label1"),
             QStringLiteral("Filo,pta 1 /riga=3 ,col=3\r\nVite,pta 2 /riga=3 ,col=4\r\n=4 case"));
    QCOMPARE(p.label("Label2"),
             QStringLiteral(" Considerate 2 Combinazioni,\r\nderivanti da 1 Permutazioni.\r\n"));
    QVERIFY(!p.button("Ricerca")->isEnabled());
    QVERIFY(!p.button("Chiudi")->isEnabled());
    QVERIFY(timer1(p)->isActive());
    QCOMPARE(timer1(p)->interval(), 1000);
    // The walk's first goal is Filo's cell, the first stop of the route found and not the first
    // item of the list.
    QCOMPARE(QPoint(p.m().ColMeta, p.m().RigaMeta), QPoint(3, 3));

    // The guidance must not offer a second search while the trolley walks.
    p.m().StatoGuida = 4;
    p.main->StatoAvvio();
    QVERIFY(!p.button("Ricerca")->isEnabled());
    // A disabled button ignores mouse clicks, so the slot is called directly to ask for a second
    // search while the walk is running.
    p.main->RicercaClick();
    QCOMPARE(p.m().ContaPermutazioni, 1);

    // The timer ticks once a second and the route is four cells long, so the default five seconds
    // of QTRY_VERIFY would leave hardly any margin. The button being enabled again is the sign
    // that the walk is over.
    QTRY_VERIFY_WITH_TIMEOUT(p.button("Ricerca")->isEnabled(), 10000);
    QVERIFY(p.button("Chiudi")->isEnabled());
    QVERIFY(!timer1(p)->isActive());
    QCOMPARE(timer1(p)->interval(), 1000);
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(5, 3));
    QCOMPARE(p.grid()->cell(5, 3), QStringLiteral("Carrello"));
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("Prelievo ") + filo);
    QCOMPARE(p.grid()->cell(4, 3), QStringLiteral("Prelievo ") + vite);
    QCOMPARE(p.m().TestoSotto.text(), QStringLiteral("Uscita"));
    QVERIFY(p.dialogs.messages.isEmpty());
}

// Cancel at the first step message, with no save prompt scripted, must stop the search after one
// route and ask the program to quit. It also checks the state in which the message appears: events
// already pending have been served and "&Ricerca" is off.
void TestRicercaClick::stepByStepCancelEndsTheProgram()
{
    Programma p;
    prontaPerLaRicerca(p, {{"Filo", 1, 3, 3}, {"Vite", 2, 3, 4}}, {"Vite", "Filo"}, {2, 2}, {5, 3});
    QTest::mouseClick(p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso")), Qt::LeftButton);
    // An event posted as the button is released is pending when the search starts.
    bool eventoServito = false;
    // A button emits released before clicked, so this zero timer is already queued when the
    // click's own handlers run. The flag turns true only if somebody dispatches events after that.
    connect(p.button("Ricerca"), &QAbstractButton::released, p.main.get(),
            [&] { QTimer::singleShot(0, p.main.get(), [&] { eventoServito = true; }); });
    bool servitoPrima = false, ricercaSpenta = false;
    // Runs at the moment the message is shown. The findings are copied into flags and checked
    // after the click, because eventoServito could also turn true later, and a QVERIFY in here
    // would leave only the lambda.
    p.dialogs.onMessage = [&](const ScriptedDialogs::Message&) {
        servitoPrima = eventoServito; // pending events are dispatched before a modal message
        p.m().StatoGuida = 4;
        p.main->StatoAvvio();
        ricercaSpenta = !p.button("Ricerca")->isEnabled();
    };
    p.dialogs.answers.enqueue(MessageButton::Cancel);

    clickRicerca(p);
    QCOMPARE(p.dialogs.messages.size(), 1);
    const ScriptedDialogs::Message& msg = p.dialogs.messages.first();
    QCOMPARE(msg.type, MessageType::Information);
    QCOMPARE(msg.buttons, (MessageButtons{MessageButton::Ok, MessageButton::Cancel}));
    // The first order measured is the listed one, Vite then Filo: 3 + 1 + 2 = 6 cells. The minimum
    // in the text is still its starting value, 30000, as no earlier route has been taken.
    QCOMPARE(msg.text, QStringLiteral("Vite,pta 2 /riga=3 ,col=4\r\nFilo,pta 1 /riga=3 ,col=3\r\n"
                                      "=6 case Minimo=30000"));
    QVERIFY(servitoPrima);
    QVERIFY(ricercaSpenta);
    QVERIFY(quitRequested());
    QVERIFY(!timer1(p)->isActive());
    QCOMPARE(p.m().ContaCombinazioni, 1); // it stopped at once
}

// The expected route is the same in every row, since nothing measured before the Cancel beats it.
// With the exit on (15, 16), Filo then Vite on (10, 6) costs 2 + 10 + 15 = 27, and the reverse
// order 12 + 10 + 25 = 47.
void TestRicercaClick::cancelKeptRunningEndsTheSearch_data()
{
    QTest::addColumn<bool>("passoPasso");
    QTest::addColumn<int>("annullaAl"); // the message answered Cancel (1-based)
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<int>("combinazioni");
    QTest::addColumn<int>("permutazioni");
    const QString vite106 =
        QStringLiteral("Filo,pta 1 /riga=3 ,col=3\r\nVite,pta 2 /riga=6 ,col=10\r\n=27 case");
    QTest::newRow("the first step message: its own route is the best so far")
        << true << 1 << vite106 << 1 << 1;
    QTest::newRow("the second step message: the shorter first route stays")
        << true << 2 << vite106 << 2 << 1;
    // The second combination takes Vite on (4, 14), and Filo first costs 2 + 12 + 13 = 27 there as
    // well: a tie, so the earlier route stays. Two combinations of two orders give 4 routes, while
    // the third lot combination is already counted when its lot is found missing.
    QTest::newRow("the lot message: the routes of the combinations before it")
        << false << 1 << vite106 << 4 << 3;
}

// Cancel at a message asks to end the program, but the unsaved change brings up the save prompt,
// and Cancel there keeps the program running. The search must still be over, with its partial
// result shown as a finished one would be, except for the walk.
void TestRicercaClick::cancelKeptRunningEndsTheSearch()
{
    QFETCH(bool, passoPasso);
    QFETCH(int, annullaAl);
    QFETCH(QString, percorso);
    QFETCH(int, combinazioni);
    QFETCH(int, permutazioni);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("due.mag"));
    put(file, DueArticoli);
    Programma p;
    p.main->caricaFile(file);
    // The popup entry makes the next double click place the exit. It moves from (15, 15) to (15,
    // 16), which marks the warehouse as modified and makes the best route 27 cells instead of 26.
    chooseFromPopup(p, "PosizionaUscita1");
    p.doubleClickCell(15, 16); // an unsaved change
    QVERIFY(p.main->isWindowModified());
    if (passoPasso)
        QTest::mouseClick(p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso")),
                          Qt::LeftButton);
    // Answers are used in order, one for each message, so the messages before the chosen one get
    // OK and the Cancel falls exactly on number annullaAl.
    for (int k = 1; k < annullaAl; ++k)
        p.dialogs.answers.enqueue(MessageButton::Ok);
    p.dialogs.answers.enqueue(MessageButton::Cancel);
    p.dialogs.saveAnswers.enqueue(SaveChoice::Cancel); // "Annulla": the program goes on

    clickRicerca(p);
    // The search ended at the message: no further one, the program running, its changes kept.
    QCOMPARE(p.dialogs.messages.size(), annullaAl);
    QCOMPARE(p.dialogs.messages.last().type,
             passoPasso ? MessageType::Information : MessageType::Error);
    QCOMPARE(p.dialogs.savePrompts,
             QStringList{QStringLiteral("Salvare le modifiche al magazzino?")});
    QVERIFY(!quitRequested());
    QVERIFY(p.main->isWindowModified());
    // What was measured up to there: the counts, and the shortest route so far in red, drawn and
    // ready to copy and print, but not walked; the buttons are back.
    QCOMPARE(p.label("Label1"), percorso);
    QCOMPARE(p.label("Label2"), QStringLiteral(" Considerate %1 Combinazioni,\r\nderivanti da %2 "
                                               "Permutazioni.\r\n")
                                    .arg(combinazioni)
                                    .arg(permutazioni));
    QVERIFY(tracciato(p)->isShown());
    QCOMPARE(tracciato(p)->path().cells.constFirst(), QPoint(2, 2));
    QCOMPARE(tracciato(p)->path().cells.constLast(), QPoint(15, 16));
    QCOMPARE(p.label("Label3"), QStringLiteral("Lunghezza: 27 case, 2 tappe"));
    QVERIFY(p.action("CopiaPercorso1")->isEnabled());
    QVERIFY(p.action("StampaPercorso1")->isEnabled());
    QVERIFY(!timer1(p)->isActive());
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(2, 2));
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());

    // The next search runs whole, and walks.
    p.dialogs.answers.clear();
    // Unticking the box also suits the row that never ticked it. This run meets the two
    // lot-not-found messages with no answer queued for them, and is still expected to reach its
    // walk.
    p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso"))->setChecked(false);
    clickRicerca(p);
    QVERIFY(timer1(p)->isActive());
    QVERIFY(!p.button("Ricerca")->isEnabled());
}

// The only lot combination fails at its lookup, so no route is ever measured. The search must
// report the item, leave the route label alone and give the buttons back without starting the
// timer.
void TestRicercaClick::missingLotMessageAndNoPlayback()
{
    Programma p;
    // The pick-list dialog counts "filo" as a lot of "Filo"; the lookup does not.
    prontaPerLaRicerca(p, {{"filo", 1, 3, 3}}, {"Filo"}, {2, 2}, {5, 3});
    // A marker text: finding it unchanged after the click shows that the search wrote no route
    // into the label.
    p.main->findChild<CaptionLabel*>(QStringLiteral("Label1"))->setCaption(QStringLiteral("cella"));
    clickRicerca(p);
    QCOMPARE(p.dialogs.messages.size(), 1);
    const ScriptedDialogs::Message& msg = p.dialogs.messages.first();
    QCOMPARE(msg.type, MessageType::Error);
    QCOMPARE(msg.buttons, (MessageButtons{MessageButton::Ok, MessageButton::Cancel}));
    // The message numbers the pick item from 0 and the lot from 1: the first lot of the first item
    // reads ":0)" and "partita1".
    QCOMPARE(msg.text, QStringLiteral("Errore: Articolo :0) Filo Numero partita1"));
    QVERIFY(!quitRequested());
    QCOMPARE(p.label("Label1"), QStringLiteral("cella"));
    QCOMPARE(p.label("Label2"),
             QStringLiteral(" Considerate 0 Combinazioni,\r\nderivanti da 1 Permutazioni.\r\n"));
    QVERIFY(!timer1(p)->isActive());
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
}

void TestRicercaClick::lotRenamedAfterThePickList_data()
{
    QTest::addColumn<MessageButton>("risposta");
    QTest::newRow("OK: the other combination is searched and walked") << MessageButton::Ok;
    QTest::newRow("Cancel: the program ends") << MessageButton::Cancel;
}

// Builds the case through the dialogs alone: the pick list is made while "Filo 1" has two lots,
// then the setup renames one of them. The list still promises two combinations, of which only the
// first can be looked up.
void TestRicercaClick::lotRenamedAfterThePickList()
{
    QFETCH(MessageButton, risposta);
    Programma p;
    // The demonstration warehouse: "Filo 1" has lot 1 on (1, 1) and lot 2 on (2, 2).
    p.whenModal([](QDialog* d) { clickIn(d, "BtOk"); });
    click(p, "Imposta");
    p.whenModal([](QDialog* d) {
        auto* src = d->findChild<QListWidget*>(QStringLiteral("SrcList"));
        const auto found = src->findItems(QStringLiteral("Filo 1"), Qt::MatchExactly);
        // Checked before constFirst() below, which must not be called on an empty list.
        QVERIFY(found.size() == 1);
        QTest::mouseClick(src->viewport(), Qt::LeftButton, {},
                          src->visualItemRect(found.constFirst()).center());
        clickIn(d, "IncludeBtn");
        clickIn(d, "OkBtn");
    });
    click(p, "BtListacar");
    // Row 2 renamed: the pick list keeps "Filo 1" with its two lots.
    p.whenModal([](QDialog* d) {
        typeIntoCell(d->findChild<StringGrid*>(QStringLiteral("StGr2")), 1, 2,
                     QStringLiteral("Filo 9"));
        clickIn(d, "BtOk");
    });
    click(p, "Imposta");
    QCOMPARE(p.grid()->cell(2, 2).left(7), QStringLiteral("Filo 9,"));
    p.doubleClickCell(3, 5);
    chooseFromPopup(p, "PosizionaUscita1");
    // Places the exit, while the double click before the popup placed the trolley on (3, 5). Lot 1
    // on (1, 1) is then 2 + 4 = 6 cells from the trolley and 5 + 1 = 6 from the exit, the 12 cells
    // expected in the label.
    p.doubleClickCell(6, 2);
    p.dialogs.answers.enqueue(risposta);

    click(p, "Ricerca");
    QCOMPARE(p.dialogs.messages.size(), 1);
    const ScriptedDialogs::Message& msg = p.dialogs.messages.first();
    QCOMPARE(msg.text, QStringLiteral("Errore: Articolo :0) Filo 1 Numero partita2"));
    QCOMPARE(msg.type, MessageType::Error);
    QCOMPARE(msg.buttons, (MessageButtons{MessageButton::Ok, MessageButton::Cancel}));
    if (risposta == MessageButton::Cancel) {
        QVERIFY(quitRequested());
        QVERIFY(!timer1(p)->isActive());
        return;
    }
    // The first combination (lot 1) was measured, the second counted and skipped.
    QCOMPARE(p.label("Label1"), QStringLiteral("Filo 1,pta 1 /riga=1 ,col=1\r\n=12 case"));
    QCOMPARE(p.label("Label2"),
             QStringLiteral(" Considerate 1 Combinazioni,\r\nderivanti da 2 Permutazioni.\r\n"));
    const QString lotto = p.grid()->cell(1, 1);
    // Twelve cells at a one-second timer need far more than the default wait. The text of cell (1,
    // 1) was read just before, as the walk will put "Prelievo " in front of it.
    QTRY_VERIFY_WITH_TIMEOUT(p.button("Ricerca")->isEnabled(), 30000);
    QCOMPARE(p.grid()->cell(6, 2), QStringLiteral("Carrello"));
    QCOMPARE(p.grid()->cell(1, 1), QStringLiteral("Prelievo ") + lotto);
    QCOMPARE(p.dialogs.messages.size(), 1);
}

void TestRicercaClick::refused_data()
{
    QTest::addColumn<QStringList>("lista");
    QTest::addColumn<int>("combinazioni");
    QTest::newRow("empty pick list") << QStringList{} << 1;
    QTest::newRow("combinations not the lots' product") << QStringList{"Filo"} << 0;
}

// Both rows break a condition for searching: nothing to pick, or a stored count of 0 where one
// article with one lot makes 1. The refusal must come as a single error message and leave the
// program as it was before the click.
void TestRicercaClick::refused()
{
    QFETCH(QStringList, lista);
    QFETCH(int, combinazioni);
    Programma p;
    prontaPerLaRicerca(p, {{"Filo", 1, 3, 3}}, lista, {2, 2}, {5, 3});
    p.m().NumCombinazioni = qint16(combinazioni);
    p.button("Ricerca")->setEnabled(true); // enabled earlier, before the list changed
    // An arbitrary value, compared again after the click, to show that the refusal comes before
    // the search touches this field.
    p.m().Passo = 4;
    clickRicerca(p);
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages.first().type, MessageType::Error);
    // A refusal offers only OK, unlike the messages during a search, which offer Cancel as well.
    QCOMPARE(p.dialogs.messages.first().buttons, MessageButtons{MessageButton::Ok});
    QVERIFY(!p.dialogs.messages.first().text.isEmpty());
    QCOMPARE(p.m().Passo, 4);
    QVERIFY(!timer1(p)->isActive());
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
}

// Trolley, lot and exit all lie on (3, 3), so the only route is 0 cells long and is not taken as a
// best one. With nothing to walk, the buttons must come back at once, and without a message.
void TestRicercaClick::noRouteTakenEnablesTheButtons()
{
    Programma p;
    prontaPerLaRicerca(p, {{"Filo", 1, 3, 3}}, {"Filo"}, {3, 3}, {3, 3});
    p.main->findChild<CaptionLabel*>(QStringLiteral("Label1"))->setCaption(QStringLiteral("cella"));
    clickRicerca(p);
    QCOMPARE(p.label("Label1"), QStringLiteral("cella"));
    QVERIFY(!timer1(p)->isActive());
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
    QVERIFY(p.dialogs.messages.isEmpty());
}

// Ten items with one lot each give a single lot combination and 10! = 3,628,800 orders, all
// counted within the click. The multipliers 7 and 13 share no factor with 20, so the ten stops
// fall on ten different rows and ten different columns.
void TestRicercaClick::tenItemsAnswerAtOnce()
{
    Programma p;
    QList<Lotto> lotti;
    QStringList lista;
    static const char* nomi[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    for (int i = 0; i < 10; ++i) {
        lotti.append({nomi[i], 1, 1 + (i * 7) % 20, 1 + (i * 13) % 20});
        lista << QString::fromUtf8(nomi[i]);
    }
    prontaPerLaRicerca(p, lotti, lista, {1, 1}, {20, 20});
    clickRicerca(p);
    QCOMPARE(p.m().ContaCombinazioni, 3628800);
    QVERIFY(timer1(p)->isActive());
    // The full text would not fit in 255 characters. Each stop takes at least 24 with its line
    // break, 240 in all; ten of the coordinates have two digits, which makes 250, and the closing
    // length such as "=87 case" goes past the limit. The label holds the text cut there.
    QVERIFY(p.label("Label1").size() == 255);
}

// Messages 1 to 4 are the step messages of the first two combinations, and message 5 is the first
// lot-not-found one. "&Ricerca" is expected on where the warehouse left behind still has its
// markers and something to pick, and off where it was emptied or a walk is running. Loading a file
// clears the modified mark, while an edit sets it.
void TestRicercaClick::warehouseReplacedWhileSearching_data()
{
    QTest::addColumn<QString>("azione");
    QTest::addColumn<int>("messaggio");   // the message (1-based) during which the user acts
    QTest::addColumn<bool>("percorre");   // the route found is drawn and walked
    QTest::addColumn<bool>("ricerca");    // "&Ricerca" enabled afterwards
    QTest::addColumn<bool>("modificato"); // the title's modified mark afterwards

    QTest::newRow("Azzera during a step message") << "Azzera" << 1 << false << false << true;
    QTest::newRow("Azzera during a lot-not-found message")
        << "Azzera" << 5 << false << false << true;
    // The setup edits the warehouse from elsewhere: the markers and what remains of the pick
    // list stay, ready for the next search.
    QTest::newRow("Imposta Magazzino, a row renamed and one emptied")
        << "Imposta" << 2 << false << true << true;
    QTest::newRow("Ricarica of a warehouse with fewer locations and picks")
        << "Ricarica" << 1 << false << true << false;
    QTest::newRow("Ricarica of an empty file: the next combination is refused")
        << "RicaricaVuoto" << 3 << false << false << false;
    QTest::newRow("a file dropped during a lot-not-found message")
        << "trascinato" << 5 << false << true << false;
    // Not a new warehouse: the search goes on from the trolley's new cell, and walks from there.
    QTest::newRow("the trolley moved during a step message")
        << "carrello" << 2 << true << false << true;
}

// The user acts while the search is waiting in a message. If the warehouse was replaced or set up
// anew, the running search must give up without drawing or walking a route through cells that no
// longer match; if only the trolley moved, it must carry on to the end.
void TestRicercaClick::warehouseReplacedWhileSearching()
{
    QFETCH(QString, azione);
    QFETCH(int, messaggio);
    QFETCH(bool, percorre);
    QFETCH(bool, ricerca);
    QFETCH(bool, modificato);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString inizio = dir.filePath(QStringLiteral("inizio.mag"));
    const QString piccolo = dir.filePath(QStringLiteral("piccolo.mag"));
    const QString vuoto = dir.filePath(QStringLiteral("vuoto.mag"));
    put(inizio, DueArticoli);
    put(piccolo, UnArticolo);
    put(vuoto, "[Magazzino]\r\n");

    Programma p;
    p.main->caricaFile(inizio);
    QVERIFY(p.button("Ricerca")->isEnabled());
    QTest::mouseClick(p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso")), Qt::LeftButton);
    // The current message is already in the list when this runs, so the size is its 1-based
    // number. As the list only grows during the search, the action happens once.
    p.dialogs.onMessage = [&](const ScriptedDialogs::Message&) {
        if (p.dialogs.messages.size() != messaggio)
            return;
        if (azione == u"Azzera") {
            chooseFromPopup(p, "Azzera1");
        } else if (azione == u"Imposta") {
            // Set before the click, because the click returns only after the setup dialog has been
            // closed from inside this handler.
            p.whenModal([](QDialog* d) {
                auto* tabella = d->findChild<StringGrid*>(QStringLiteral("StGr2"));
                typeIntoCell(tabella, 1, 1, QStringLiteral("Bullone"));
                typeIntoCell(tabella, 1, 2, QString());
                clickIn(d, "BtOk");
            });
            click(p, "Imposta");
        } else if (azione.startsWith(u"Ricarica")) {
            // Both "Ricarica" and "RicaricaVuoto" come here, hence the prefix test above. The file
            // must be queued before the menu entry is chosen, as the open dialog takes its answer
            // from this queue.
            p.dialogs.files.enqueue(azione == u"Ricarica" ? piccolo : vuoto);
            chooseFromPopup(p, "Ricarica1");
        } else if (azione == u"trascinato") {
            QVERIFY(p.dropFiles({piccolo})); // loaded at the search's next dispatch
        } else {
            p.doubleClickCell(18, 2);
        }
    };

    clickRicerca(p);
    // More messages may follow the one acted on: the refusal after the empty file, or the rest of
    // the search after the trolley's move. The type is therefore read at the position of the
    // action and not from the last message.
    QVERIFY(p.dialogs.messages.size() >= messaggio);
    QCOMPARE(p.dialogs.messages.at(messaggio - 1).type,
             messaggio <= 4 ? MessageType::Information : MessageType::Error);
    QVERIFY(!quitRequested());
    if (azione == u"RicaricaVuoto")
        QCOMPARE(p.dialogs.messages.last().type, MessageType::Error); // the refusal
    // One flag settles all of these together: a route that is walked is also drawn, measured in
    // Label3 and ready to copy and print, while "Chiudi" is off for as long as the walk lasts.
    QCOMPARE(timer1(p)->isActive(), percorre);
    QCOMPARE(tracciato(p)->isShown(), percorre);
    QCOMPARE(p.action("CopiaPercorso1")->isEnabled(), percorre);
    QCOMPARE(p.action("StampaPercorso1")->isEnabled(), percorre);
    QCOMPARE(p.label("Label3").isEmpty(), !percorre);
    QCOMPARE(p.button("Chiudi")->isEnabled(), !percorre);
    QCOMPARE(p.button("Ricerca")->isEnabled(), ricerca);
    QCOMPARE(p.main->isWindowModified(), modificato);
    if (percorre)
        QCOMPARE(tracciato(p)->path().cells.constFirst(), QPoint(18, 2));
}

// Unlike the guiless main, QTEST_MAIN creates the application object that the main window, its
// dialogs and the simulated mouse and keys need.
QTEST_MAIN(TestRicercaClick)
#include "tst_ricercaclick.moc"

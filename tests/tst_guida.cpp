/*
 * Plays user actions against the main form and checks where the guidance ends: its state number,
 * the hint on the map, and whether the pick-list and search buttons are enabled. Each row of the
 * sequence table is a list of action names, which run() turns into clicks, popup choices or direct
 * changes to the model. A fresh program plays the list in order, and only the situation after the
 * last action is compared. The two remaining tests use run() to reach a starting point, then check
 * that enabled buttons survive a drop in state and that choosing a popup item alone changes no
 * hint.
 */
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "programma.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QTest>

// Guidance sequences: what the user does, then the state, the map's hint and the two buttons.
class TestGuida : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void readyButtonsStayEnabledWhenStateDrops();
    void choosingThePlacementItemLeavesTheHint();

private:
    static void run(Programma& p, const QString& action);
};

namespace {
const QString Avvio = QStringLiteral("Premere \"Imposta\" per caricare il magazzino.");
const QString Imposta = QStringLiteral("Premere \"Imposta Magazzino\" per caricarlo.");
const QString Lista = QStringLiteral("Premere \"Lista Carico\" per comporla.");
const QString Carrello = QStringLiteral("Con \"DoppioClick\", Posizionare il Carrello.");
const QString Uscita = QStringLiteral("Con \"DoppioClick\", Posizionare la Uscita.");
const QString Ricerca = QStringLiteral("Premere \"Ricerca\" per sviluppare la ipotesi.");

// Clicks the dialog's own button where there is one, so that its handler runs as it does for a
// user. Without such a button the dialog is ended directly, because one left open would keep the
// caller's click from returning.
void closeSetup(QDialog* dialog, bool ok)
{
    auto* button =
        dialog->findChild<QAbstractButton*>(ok ? QStringLiteral("BtOk") : QStringLiteral("BtEsci"));
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    else if (ok)
        dialog->accept();
    else
        dialog->reject();
}
} // namespace

// Actions: "imposta" / "imposta-esci" (setup dialog closed with OK / Esci), "lista" (pick-list
// dialog closed with one article picked), "lista-vuota" (closed with nothing picked), "carrello"
// and "uscita" (choose the popup item, then double-click a cell), "azzera", "carica" (what a
// file load does: markers and a pick list in place, state 4).
void TestGuida::run(Programma& p, const QString& action)
{
    if (action == u"imposta" || action == u"imposta-esci") {
        const bool ok = action == u"imposta";
        // The closing step is handed over before the click: the click opens the dialog modally, so
        // nothing after it runs until the dialog has gone.
        p.whenModal([ok](QDialog* d) { closeSetup(d, ok); });
        QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
    } else if (action == u"lista" || action == u"lista-vuota") {
        const bool pick = action == u"lista";
        // Both variants leave by reject(), so they differ only in whether the destination list
        // holds an entry. The entry goes in while the dialog is still open, to be there when the
        // guidance looks at the list on return.
        p.whenModal([&p, pick](QDialog* d) {
            if (pick)
                p.lista->DstList()->addItem(QStringLiteral("Filo 1"));
            d->reject();
        });
        QTest::mouseClick(p.button("BtListacar"), Qt::LeftButton);
    } else if (action == u"carrello" || action == u"uscita") {
        const bool carrello = action == u"carrello";
        // The popup item comes first because it decides which marker the double-click places. The
        // two markers get different cells, (12, 12) and (15, 15).
        p.action(carrello ? "PosizionaCarrello1" : "PosizionaUscita1")->trigger();
        p.doubleClickCell(carrello ? 12 : 15, carrello ? 12 : 15);
    } else if (action == u"azzera") {
        p.action("Azzera1")->trigger();
    } else if (action == u"carica") {
        Modello& m = p.m();
        m.ColCarrello = m.RigaCarrello = 2;
        m.ColUscita = m.RigaUscita = 3;
        // Clearing first leaves exactly one entry, even when an earlier action has already picked
        // something.
        p.lista->DstList()->clear();
        p.lista->DstList()->addItem(QStringLiteral("Filo 2"));
        // State 4 is only the starting point: StatoAvvio() finds both markers and a pick list in
        // place and moves on to 5.
        m.StatoGuida = 4;
        p.main->StatoAvvio();
    } else {
        // QFAIL returns from this function only, so callers have to ask QTest whether the test has
        // failed.
        QFAIL(qPrintable(QStringLiteral("unknown action %1").arg(action)));
    }
}

void TestGuida::sequences_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("listaEnabled");
    QTest::addColumn<bool>("ricercaEnabled");

    // State 0 has two hints: this one before anything is done, and the "Imposta Magazzino" one
    // after a reset, checked further down.
    QTest::newRow("start-up hint is the layout's, not state 0's")
        << QStringList{} << 0 << Avvio << false << false;
    QTest::newRow("setup closed with OK") << QStringList{"imposta"} << 1 << Lista << true << false;
    QTest::newRow("setup left with Esci enables the pick list too")
        << QStringList{"imposta-esci"} << 1 << Lista << true << false;
    QTest::newRow("pick list closed shows the trolley hint")
        << QStringList{"imposta", "lista"} << 2 << Carrello << true << false;
    QTest::newRow("placing before anything else")
        << QStringList{"carrello"} << 4 << Carrello << false << false;
    QTest::newRow("exit hint after choosing the exit")
        << QStringList{"imposta", "lista", "uscita"} << 4 << Uscita << true << false;
    QTest::newRow("ready after trolley, exit and pick list")
        << QStringList{"imposta", "lista", "carrello", "uscita"} << 5 << Ricerca << true << true;
    // Both markers are placed here as in the row above, so the missing pick-list entry alone keeps
    // the state at 4 and the search disabled.
    QTest::newRow("empty pick list is never ready")
        << QStringList{"imposta", "lista-vuota", "carrello", "uscita"} << 4 << Uscita << true
        << false;
    // State 2 showed the trolley hint in an earlier row; here it shows the exit hint, the exit
    // being the item chosen last.
    QTest::newRow("closing the pick list in state 5 drops to 2, buttons kept")
        << QStringList{"imposta", "lista", "carrello", "uscita", "lista"} << 2 << Uscita << true
        << true;
    QTest::newRow("next placing after that is ready again")
        << QStringList{"imposta", "lista", "carrello", "uscita", "lista", "uscita"} << 5 << Ricerca
        << true << true;
    QTest::newRow("reset disables the search, keeps the pick-list button")
        << QStringList{"imposta", "lista", "carrello", "uscita", "azzera"} << 0 << Imposta << true
        << false;
    QTest::newRow("a loaded warehouse is ready at once")
        << QStringList{"carica"} << 5 << Ricerca << true << true;
    QTest::newRow("a trolley alone after a reset is not ready")
        << QStringList{"carrello", "azzera", "carrello"} << 4 << Carrello << false << false;
}

void TestGuida::sequences()
{
    QFETCH(QStringList, actions);
    QFETCH(int, state);
    QFETCH(QString, hint);
    QFETCH(bool, listaEnabled);
    QFETCH(bool, ricercaEnabled);

    Programma p;
    for (const QString& action : actions) {
        run(p, action);
        // Stops at the first failed action, since later ones would run from a situation the row
        // does not describe.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(p.m().StatoGuida, state);
    QCOMPARE(p.hint(), hint);
    QCOMPARE(p.button("BtListacar")->isEnabled(), listaEnabled);
    QCOMPARE(p.button("Ricerca")->isEnabled(), ricercaEnabled);
    QVERIFY(p.dialogs.messages.isEmpty());
}

void TestGuida::readyButtonsStayEnabledWhenStateDrops()
{
    // The guidance never disables: only the reset disables "&Ricerca".
    Programma p;
    run(p, QStringLiteral("carica"));
    QVERIFY(p.button("Ricerca")->isEnabled());
    p.lista->DstList()->clear();
    // The state is set back by hand so that StatoAvvio() judges again, now with an empty list. It
    // stays at 4, yet both buttons remain as they were.
    p.m().StatoGuida = 4;
    p.main->StatoAvvio();
    QCOMPARE(p.m().StatoGuida, 4);
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("BtListacar")->isEnabled());
}

void TestGuida::choosingThePlacementItemLeavesTheHint()
{
    Programma p;
    run(p, QStringLiteral("carrello"));
    p.action("PosizionaUscita1")->trigger();
    // The trolley hint is still shown although the exit is now ticked: the hint waits for the next
    // placing.
    QCOMPARE(p.hint(), Carrello);
    QVERIFY(p.action("PosizionaUscita1")->isChecked());
    QVERIFY(!p.action("PosizionaCarrello1")->isChecked());
    // Choosing the ticked item again keeps it ticked: exactly one is always ticked.
    p.action("PosizionaUscita1")->trigger();
    QVERIFY(p.action("PosizionaUscita1")->isChecked());
    QVERIFY(!p.action("PosizionaCarrello1")->isChecked());
}

QTEST_MAIN(TestGuida)
#include "tst_guida.moc"

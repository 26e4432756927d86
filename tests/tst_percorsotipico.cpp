/*
 * Drives the warehouse form through one continuous session and compares the texts and button
 * states it shows after each stage. A stage starts from what the previous one left on the form, so
 * the order of the blocks is part of the test. The quantities copied from the setup dialog feed
 * the expected cell texts from then on. Grid coordinates are written column first, then row.
 */
#include "app/Comune/stringgrid.h"
#include "programma.h"
#include "support/ricercapronta.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

// A user's whole walk, from the first click to the last, through real widget events only: the
// test reads what the user sees (hints, labels, map cells, buttons), never the model.
class TestPercorsoTipico : public QObject
{
    Q_OBJECT

private slots:
    void typicalRun();
};

namespace {

const QString HintRicerca = QStringLiteral("Premere \"Ricerca\" per sviluppare la ipotesi.");

// The click goes to the viewport because visualItemRect() gives viewport coordinates. A failed
// QVERIFY2 returns from this helper only, so the calling handler carries on without the selection.
void selectEntry(QListWidget* list, const QString& text, Qt::KeyboardModifiers modifiers)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(found.constFirst()).center());
}

} // namespace

void TestPercorsoTipico::typicalRun()
{
    Programma p;
    StringGrid* map = p.grid();

    // 1. "&Imposta Magazzino" → "&OK" with the demonstration warehouse. Quantities are random:
    //    read them from the table the user sees.
    QStringList quantita;
    // The handler is handed over before the click that opens the dialog; it reads the table before
    // pressing OK.
    p.whenModal([&](QDialog* d) {
        auto* table = d->findChild<StringGrid*>(QStringLiteral("StGr2"));
        for (int r = 1; r <= 10; ++r)
            quantita << table->cell(5, r);
        QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("BtOk")), Qt::LeftButton);
    });
    click(p, "Imposta");
    // Proves that the handler ran: with an empty list, testo() would index out of range.
    QCOMPARE(quantita.size(), 10);
    // Two consecutive rows share one article: r=2 gives (2+1)/2 = 1 and pta 2, r=5 gives (5+1)/2 =
    // 3 and pta 1.
    const auto testo = [&](int r) {
        return QStringLiteral("Filo %1,pta %2 %3 Kg.")
            .arg((r + 1) / 2)
            .arg(r % 2 ? 1 : 2)
            .arg(quantita.at(r - 1));
    };
    for (int r = 1; r <= 10; ++r)
        QCOMPARE(map->cell(r, r), testo(r));
    QCOMPARE(p.hint(), QStringLiteral("Premere \"Lista Carico\" per comporla."));
    QVERIFY(p.button("BtListacar")->isEnabled());
    QVERIFY(!p.button("Ricerca")->isEnabled());

    // 2. "&Lista Carico": pick "Filo 1" and "Filo 3" together; they arrive in reverse order.
    QStringList arrivati;
    p.whenModal([&](QDialog* d) {
        auto* src = d->findChild<QListWidget*>(QStringLiteral("SrcList"));
        auto* dst = d->findChild<QListWidget*>(QStringLiteral("DstList"));
        selectEntry(src, QStringLiteral("Filo 1"), {});
        selectEntry(src, QStringLiteral("Filo 3"), Qt::ControlModifier);
        QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("IncludeBtn")),
                          Qt::LeftButton);
        for (int i = 0; i < dst->count(); ++i)
            arrivati << dst->item(i)->text();
        QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
    });
    click(p, "BtListacar");
    QCOMPARE(arrivati, (QStringList{"Filo 3", "Filo 1"}));
    QCOMPARE(p.hint(), QStringLiteral("Con \"DoppioClick\", Posizionare il Carrello."));

    // 3. The trolley on (14, 3), the exit on (18, 16).
    p.doubleClickCell(14, 3);
    QCOMPARE(map->cell(14, 3), QStringLiteral("Carrello"));
    QCOMPARE(p.label("Label1"), QStringLiteral(" Riga:3 Col:14"));
    chooseFromPopup(p, "PosizionaUscita1");
    p.doubleClickCell(18, 16);
    QCOMPARE(map->cell(18, 16), QStringLiteral("Uscita"));
    QCOMPARE(p.hint(), HintRicerca);
    QVERIFY(p.button("Ricerca")->isEnabled());

    // 4. "&Ricerca": 2 × 2 lot combinations, 2 orders each.
    click(p, "Ricerca");
    // The 43 matches steps counted along columns and rows: (14,3) to (2,2) is 12+1, on to (5,5)
    // 3+3, on to the exit (18,16) 13+11, so 13+6+24. Ending on Filo 3,pta 2 at (6,6) costs
    // 13+8+22, also 43, so the text pins which of two equal routes is shown.
    const QString migliore =
        QStringLiteral("Filo 1,pta 2 /riga=2 ,col=2\r\nFilo 3,pta 1 /riga=5 ,col=5\r\n=43 case");
    QCOMPARE(p.label("Label1"), migliore);
    QCOMPARE(p.label("Label2"), QStringLiteral(" Considerate 8 Combinazioni,\r\n"
                                               "derivanti da 4 Permutazioni.\r\n"));
    QVERIFY(!p.button("Ricerca")->isEnabled());
    QVERIFY(!p.button("Chiudi")->isEnabled());

    // 5. The playback, on the real timer, to the exit.
    QTRY_VERIFY_WITH_TIMEOUT(p.button("Ricerca")->isEnabled(), 30000);
    // Chiudi comes back together with Ricerca, and the trolley now stands on the exit cell.
    QVERIFY(p.button("Chiudi")->isEnabled());
    QCOMPARE(map->cell(18, 16), QStringLiteral("Carrello"));
    QCOMPARE(map->cell(14, 3), QString());
    QCOMPARE(map->cell(2, 2), QStringLiteral("Prelievo ") + testo(2));
    QCOMPARE(map->cell(5, 5), QStringLiteral("Prelievo ") + testo(5));
    QCOMPARE(map->cell(1, 1), testo(1));

    // 6. "Salva", "Azzera", "Ricarica", and "&Ricerca" again from where the trolley stands.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("giro.mag"));
    p.dialogs.files.enqueue(file);
    chooseFromPopup(p, "Salva1");
    chooseFromPopup(p, "Azzera1");
    QCOMPARE(map->cell(2, 2), QString());
    QCOMPARE(p.hint(), QStringLiteral("Premere \"Imposta Magazzino\" per caricarlo."));
    QVERIFY(!p.button("Ricerca")->isEnabled());

    p.dialogs.files.enqueue(file);
    chooseFromPopup(p, "Ricarica1");
    // The reloaded cell carries no "Prelievo " prefix, unlike before the save.
    QCOMPARE(map->cell(2, 2), testo(2));
    QCOMPARE(map->cell(18, 16), QStringLiteral("Uscita")); // trolley and exit on one cell
    QCOMPARE(p.hint(), HintRicerca);
    QVERIFY(p.button("Ricerca")->isEnabled());

    click(p, "Ricerca");
    // Starting and ending at (18,16): 13+11 to (5,5), 3+3 to (2,2), 16+14 back, so 24+6+30 = 60.
    // The opposite order costs 60 too, so the order shown is fixed here as well.
    QCOMPARE(
        p.label("Label1"),
        QStringLiteral("Filo 3,pta 1 /riga=5 ,col=5\r\nFilo 1,pta 2 /riga=2 ,col=2\r\n=60 case"));
    QCOMPARE(p.label("Label2"), QStringLiteral(" Considerate 8 Combinazioni,\r\n"
                                               "derivanti da 4 Permutazioni.\r\n"));
    QVERIFY(p.dialogs.messages.isEmpty());
}

QTEST_MAIN(TestPercorsoTipico)
#include "tst_percorsotipico.moc"

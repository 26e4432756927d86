// The playback, tick by tick: the trolley's steps, the timer's intervals, the marks it leaves
// and the end of the walk. Ticks are the real timer's timeout signal, raised by the test.
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "programma.h"

#include <QAbstractButton>
#include <QAction>
#include <QTest>
#include <QTimer>

namespace {

QTimer* timer1(const Programma& p)
{
    return p.main->findChild<QTimer*>(QStringLiteral("Timer1"));
}

// A finished search: the stops at the given cells (one record each, in visiting order), the
// map drawn, Passo 1, the first target set, the buttons disabled and the timer started.
void dopoLaRicerca(Programma& p, QPoint carrello, const QList<QPoint>& tappe, QPoint uscita)
{
    Modello& m = p.m();
    for (int i = 0; i < tappe.size(); ++i) {
        TLocazione& r = *m.Locazioni[i + 1];
        r.Articolo = QStringLiteral("Art%1").arg(i + 1);
        r.Pta = 1;
        r.Col = qint16(tappe[i].x());
        r.Riga = qint16(tappe[i].y());
        m.PercorsoMigliore[i + 1] = qint16(i + 1);
    }
    m.NumPrelievi = qint16(tappe.size());
    m.ColCarrello = qint16(carrello.x());
    m.RigaCarrello = qint16(carrello.y());
    m.ColUscita = qint16(uscita.x());
    m.RigaUscita = qint16(uscita.y());
    p.main->RicaricaGriglia();
    m.Passo = 1;
    m.ColMeta = qint16(tappe[0].x());
    m.RigaMeta = qint16(tappe[0].y());
    p.button("Ricerca")->setEnabled(false);
    p.button("Chiudi")->setEnabled(false);
    timer1(p)->start();
}

void tick(const Programma& p)
{
    QMetaObject::invokeMethod(timer1(p), "timeout");
}

} // namespace

class TestRiproduzione : public QObject
{
    Q_OBJECT

private slots:
    void walk_data();
    void walk();
    void cellOutsideTheGridEndsTheWalk();
    void exitPlacedOnTheTrolleyStaysDrawn();
};

void TestRiproduzione::walk_data()
{
    QTest::addColumn<QPoint>("carrello");
    QTest::addColumn<QList<QPoint>>("tappe");
    QTest::addColumn<QPoint>("uscita");
    QTest::addColumn<QStringList>("ticks"); // "col,row interval" after each tick; the last ends

    QTest::newRow("diagonal step, then straight, rest on the stop")
        << QPoint(2, 2) << QList<QPoint>{{5, 3}} << QPoint(5, 6)
        << QStringList{"3,3 250", "4,3 250", "5,3 500", "5,4 250", "5,5 250", "5,6 1000"};
    QTest::newRow("stop under the trolley is reached without a step")
        << QPoint(4, 4) << QList<QPoint>{{4, 4}} << QPoint(6, 4)
        << QStringList{"4,4 500", "5,4 250", "6,4 1000"};
    QTest::newRow("two stops on one cell: two arrivals there")
        << QPoint(1, 1) << QList<QPoint>{{2, 2}, {2, 2}} << QPoint(3, 3)
        << QStringList{"2,2 500", "2,2 500", "3,3 1000"};
    QTest::newRow("last stop on the exit ends at once")
        << QPoint(1, 1) << QList<QPoint>{{3, 1}, {2, 1}} << QPoint(2, 1)
        << QStringList{"2,1 250", "3,1 500", "2,1 500", "2,1 1000"};
    QTest::newRow("a stop in the header column 0")
        << QPoint(2, 5) << QList<QPoint>{{0, 5}} << QPoint(3, 5)
        << QStringList{"1,5 250", "0,5 500", "1,5 250", "2,5 250", "3,5 1000"};
}

void TestRiproduzione::walk()
{
    QFETCH(QPoint, carrello);
    QFETCH(QList<QPoint>, tappe);
    QFETCH(QPoint, uscita);
    QFETCH(QStringList, ticks);
    Programma p;
    p.m().TestoSotto = QStringLiteral("sotto"); // what the trolley's placing covered
    dopoLaRicerca(p, carrello, tappe, uscita);
    // What each stop's cell shows before the trolley first comes (or the covered text, if the
    // trolley stands on it).
    QMap<QPair<int, int>, QString> prima;
    for (const QPoint& t : tappe)
        prima.insert({t.x(), t.y()},
                     t == carrello ? QStringLiteral("sotto") : p.grid()->cell(t.x(), t.y()));
    const QString sottoUscita = p.grid()->cell(uscita.x(), uscita.y());

    for (int i = 0; i < ticks.size(); ++i) {
        QVERIFY2(timer1(p)->isActive(), qPrintable(QString::number(i)));
        tick(p);
        const QString visto = QStringLiteral("%1,%2 %3")
                                  .arg(p.m().ColCarrello)
                                  .arg(p.m().RigaCarrello)
                                  .arg(timer1(p)->interval());
        QCOMPARE(visto, ticks[i]);
        QCOMPARE(p.grid()->cell(p.m().ColCarrello, p.m().RigaCarrello), QStringLiteral("Carrello"));
    }
    QVERIFY(!timer1(p)->isActive());
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
    QCOMPARE(p.m().Passo, tappe.size() + 2);
    // The trolley ends on the exit, which stays there beneath it: a pick at the exit's own cell
    // gives way to the exit still standing there.
    QCOMPARE(p.m().TestoSotto.text(), sottoUscita);
    // Every stop the trolley left carries one "Prelievo " per visit in front of its old text.
    for (auto it = prima.cbegin(); it != prima.cend(); ++it) {
        const QPoint cella(it.key().first, it.key().second);
        if (cella == uscita)
            continue;
        const int visite = int(tappe.count(cella));
        QCOMPARE(p.grid()->cell(cella.x(), cella.y()),
                 QStringLiteral("Prelievo ").repeated(visite) + it.value());
    }
    if (!tappe.contains(carrello))
        QCOMPARE(p.grid()->cell(carrello.x(), carrello.y()), QStringLiteral("sotto"));
}

void TestRiproduzione::cellOutsideTheGridEndsTheWalk()
{
    Programma p;
    // A named record in column -1 is not drawn, so the search runs; the walk goes there.
    dopoLaRicerca(p, {1, 3}, {{-1, 3}}, {5, 5});
    tick(p); // onto the header column 0
    QVERIFY(p.dialogs.messages.isEmpty());
    tick(p); // column -1 does not exist
    QCOMPARE(p.dialogs.texts(), QStringList{"List index out of bounds."});
    QVERIFY(!timer1(p)->isActive());
    QCOMPARE(timer1(p)->interval(), 1000);
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
}

void TestRiproduzione::exitPlacedOnTheTrolleyStaysDrawn()
{
    // The exit placed on the trolley's cell lies on top of it; when the walk takes the trolley
    // away, the exit stays drawn there and the trolley's covered text passes to it.
    Programma p;
    Modello& m = p.m();
    TLocazione& stop = *m.Locazioni[1];
    stop.Articolo = QStringLiteral("A");
    stop.Col = 5;
    stop.Riga = 3;
    p.main->RicaricaGriglia();
    p.grid()->setCell(3, 3, QStringLiteral("sotto"));
    p.doubleClickCell(3, 3);
    p.action("PosizionaUscita1")->trigger();
    p.doubleClickCell(3, 3);
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("Uscita"));

    m.PercorsoMigliore[1] = 1;
    m.NumPrelievi = 1;
    m.Passo = 1;
    m.ColMeta = 5;
    m.RigaMeta = 3;
    timer1(p)->start();
    tick(p);
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("Uscita"));
    QCOMPARE(p.grid()->cell(4, 3), QStringLiteral("Carrello"));
    while (timer1(p)->isActive())
        tick(p);
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("Carrello"));
    QCOMPARE(p.grid()->cell(5, 3), QStringLiteral("Prelievo A,pta 0 0 Kg."));
    // The trolley now lies on the exit: moving it away shows the exit again, then what was
    // beneath both.
    p.action("PosizionaCarrello1")->trigger();
    p.doubleClickCell(8, 8);
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("Uscita"));
    p.action("PosizionaUscita1")->trigger();
    p.doubleClickCell(9, 9);
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("sotto"));
}

QTEST_MAIN(TestRiproduzione)
#include "tst_riproduzione.moc"

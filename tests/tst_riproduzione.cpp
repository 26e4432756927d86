// The playback, tick by tick: the trolley's steps, the timer's intervals, the marks it leaves
// and the end of the walk. Ticks are the real timer's timeout signal, raised by the test.
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "programma.h"
#include "support/ricercapronta.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Every cell of the map, the headers included.
QStringList celle(const Programma& p)
{
    QStringList testi;
    for (int c = 0; c <= 20; ++c)
        for (int r = 0; r <= 20; ++r)
            testi << p.grid()->cell(c, r);
    return testi;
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
    void placingTheTrolleyDuringTheWalk();
    void exitMovedDuringTheWalk_data();
    void exitMovedDuringTheWalk();
    void resetOrLoadEndsTheWalk_data();
    void resetOrLoadEndsTheWalk();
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

void TestRiproduzione::placingTheTrolleyDuringTheWalk()
{
    // Unlike a reset or a load, a placing leaves the walk running: it goes on from the new cell.
    Programma p;
    dopoLaRicerca(p, {2, 2}, {{6, 2}}, {6, 8});
    tick(p);
    p.doubleClickCell(9, 5);
    QVERIFY(timer1(p)->isActive());
    QCOMPARE(p.grid()->cell(3, 2), QString());
    tick(p);
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(8, 4));
    QCOMPARE(p.grid()->cell(9, 5), QString());
    QCOMPARE(p.grid()->cell(8, 4), QStringLiteral("Carrello"));
}

void TestRiproduzione::exitMovedDuringTheWalk_data()
{
    // From (2, 2) the trolley reaches the stop (6, 2) on the fourth tick and the exit (6, 8) on
    // the tenth; the exit is moved to (12, 9) after this many ticks.
    QTest::addColumn<int>("ticks");
    QTest::newRow("on the way to the stop") << 1;
    QTest::newRow("resting on the last stop") << 4;
    QTest::newRow("on the way to the exit") << 6;
}

void TestRiproduzione::exitMovedDuringTheWalk()
{
    // The walk ends where the exit stands, not on the cell it was moved away from.
    QFETCH(int, ticks);
    Programma p;
    dopoLaRicerca(p, {2, 2}, {{6, 2}}, {6, 8});
    const QString tappa = p.grid()->cell(6, 2);
    for (int t = 0; t < ticks; ++t)
        tick(p);
    p.action("PosizionaUscita1")->trigger();
    p.doubleClickCell(12, 9);
    QCOMPARE(p.grid()->cell(6, 8), QString());
    for (int t = 0; timer1(p)->isActive() && t < 40; ++t)
        tick(p);
    QVERIFY(!timer1(p)->isActive());
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(12, 9));
    QCOMPARE(p.grid()->cell(12, 9), QStringLiteral("Carrello"));
    QCOMPARE(p.m().TestoSotto.text(), QStringLiteral("Uscita"));
    QCOMPARE(p.grid()->cell(6, 8), QString());
    QCOMPARE(p.grid()->cell(6, 2), QStringLiteral("Prelievo ") + tappa);
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
}

void TestRiproduzione::resetOrLoadEndsTheWalk_data()
{
    QTest::addColumn<QString>("azione");
    QTest::addColumn<QByteArray>("file"); // for "Ricarica"
    QTest::addColumn<bool>("ricerca");    // "&Ricerca" enabled afterwards, as the guidance says

    QTest::newRow("Azzera from the popup") << "Azzera" << QByteArray() << false;
    QTest::newRow("Imposta Magazzino's OK on the records: the trolley back at its start")
        << "Imposta" << QByteArray() << true;
    QTest::newRow("Ricarica of a warehouse ready to search")
        << "Ricarica"
        << QByteArray("[Magazzino]\r\nColCarrello=7\r\nRigaCarrello=7\r\nColUscita=9\r\n"
                      "RigaUscita=9\r\nArticolo1=Dado\r\nPta1=1\r\nRiga1=8\r\nCol1=8\r\n"
                      "Qta1=5\r\nListaPrelievo0=Dado\r\nPartiteListaPrelievo0=1\r\n")
        << true;
    QTest::newRow("Ricarica of a warehouse without markers")
        << "Ricarica" << QByteArray("[Magazzino]\r\nArticolo1=Dado\r\nRiga1=8\r\nCol1=8\r\n")
        << false;
    QTest::newRow("a file dropped on the map")
        << "trascinato"
        << QByteArray("[Magazzino]\r\nColCarrello=7\r\nRigaCarrello=7\r\nColUscita=9\r\n"
                      "RigaUscita=9\r\nArticolo1=Dado\r\nPta1=1\r\nRiga1=8\r\nCol1=8\r\n"
                      "Qta1=5\r\nListaPrelievo0=Dado\r\nPartiteListaPrelievo0=1\r\n")
        << true;
}

void TestRiproduzione::resetOrLoadEndsTheWalk()
{
    // The real timer: a search with three stops, then the action while the trolley walks.
    QFETCH(QString, azione);
    QFETCH(QByteArray, file);
    QFETCH(bool, ricerca);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString nome = dir.filePath(QStringLiteral("magazzino.mag"));
    QFile f(nome);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();

    Programma p;
    prontaPerLaRicerca(p, {{"Filo", 1, 3, 3}, {"Vite", 2, 6, 10}, {"Dado", 1, 12, 4}},
                       {"Filo", "Vite", "Dado"}, {2, 2}, {15, 15});
    QTest::mouseClick(p.button("Ricerca"), Qt::LeftButton);
    QSignalSpy ticks(timer1(p), &QTimer::timeout);
    QVERIFY(ticks.wait(3000));
    QVERIFY(timer1(p)->isActive()); // walking

    if (azione == u"Azzera") {
        p.action("Azzera1")->trigger();
    } else if (azione == u"Imposta") {
        p.whenModal([](QDialog* d) {
            QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("BtOk")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
        QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(2, 2));
    } else if (azione == u"Ricarica") {
        p.dialogs.files.enqueue(nome);
        p.action("Ricarica1")->trigger();
    } else {
        QVERIFY(p.dropFiles({nome}));
        QTRY_COMPARE(p.main->windowFilePath(), nome);
    }

    QVERIFY(!timer1(p)->isActive());
    QVERIFY(!tracciato(p)->isShown()); // the route belonged to the map that is gone
    QCOMPARE(timer1(p)->interval(), 1000);
    QVERIFY(p.button("Chiudi")->isEnabled());
    QCOMPARE(p.button("Ricerca")->isEnabled(), ricerca);
    QVERIFY(p.dialogs.messages.isEmpty());
    const QStringList mappa = celle(p);
    const QPoint carrello(p.m().ColCarrello, p.m().RigaCarrello);
    ticks.clear();
    QVERIFY(!ticks.wait(1100)); // longer than any interval of the walk
    QCOMPARE(celle(p), mappa);
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), carrello);
    QCOMPARE(p.grid()->cell(0, 0), QString());
    if (azione == u"Azzera")
        QCOMPARE(p.grid()->cell(2, 2), QString()); // nowhere a trolley or a pick mark
    if (azione == u"Imposta") {                    // one trolley, on its start, and no pick mark
        QStringList segnati;
        for (const QString& c : celle(p)) {
            if (c.contains(QStringLiteral("Carrello")) || c.contains(QStringLiteral("Prelievo")))
                segnati << c;
        }
        QCOMPARE(segnati.size(), 1);
        QCOMPARE(p.grid()->cell(2, 2), QStringLiteral("Carrello"));
    }
}

QTEST_MAIN(TestRiproduzione)
#include "tst_riproduzione.moc"

/*
 * Checks how records, trolley and exit get from the model into the map's cells, and what a reset
 * takes out of both. The tests write straight into the model of a fresh Programma, trigger
 * Ridisegna1 or Azzera1, and compare cells, fields and the messages shown. The map keeps its own
 * text: a redraw writes over cells but does not first empty the old ones, so model and map can
 * differ. Cells are addressed column first, whereas records are set up row first.
 */
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "programma.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QTest>

// Drawing the model into the map and resetting it.
class TestMappa : public QObject
{
    Q_OBJECT

private slots:
    void drawing_data();
    void drawing();
    void resetClearsWhatIsOnTheMapOnly();
    void resetEmptiesHeaderCellWrittenByRecord();
    void movedRecordsAreNotCleared();
    void negativeRowStopsTheOperation_data();
    void negativeRowStopsTheOperation();
    void longNameCutTo255();
    void impostaOpensOnRecordsFromElsewhere();
};

namespace {
// The record must already exist, since it is dereferenced unchecked. Numbers are narrowed to 16
// bits, so test values have to stay within -32768 to 32767. Note that riga comes before col.
void setRecord(Modello& m, int i, const QString& name, int pta, int riga, int col, int qta)
{
    TLocazione& l = *m.Locazioni[i];
    l.Articolo = name;
    l.Pta = qint16(pta);
    l.Riga = qint16(riga);
    l.Col = qint16(col);
    l.Qta = qint16(qta);
}
} // namespace

void TestMappa::drawing_data()
{
    // Records as "i:name:pta:riga:col:qta"; markers as "C:col:riga" / "U:col:riga"; then the
    // cell expected, with its text.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    // Record 1 has pta 1, row 3, column 4 and quantity 57, so its text is expected at column 4,
    // row 3.
    QTest::newRow("location text")
        << QStringList{"1:Filo 1:1:3:4:57"} << 4 << 3 << "Filo 1,pta 1 57 Kg.";
    QTest::newRow("negative numbers in the text")
        << QStringList{"2:A:-1:3:4:-5"} << 4 << 3 << "A,pta -1 -5 Kg.";
    // The empty second field survives the split as an empty name. Position, not name, decides
    // whether a record is drawn.
    QTest::newRow("unnamed record on the map is drawn")
        << QStringList{"3::0:5:5:0"} << 5 << 5 << ",pta 0 0 Kg.";
    // Record 7 is set up before record 2 and still shows, so the record number decides and not the
    // order of setup.
    QTest::newRow("higher location number shows")
        << QStringList{"7:Alto:1:4:3:1", "2:Basso:1:4:3:1"} << 3 << 4 << "Alto,pta 1 1 Kg.";
    QTest::newRow("record in header row over the number")
        << QStringList{"1:H:1:0:5:9"} << 5 << 0 << "H,pta 1 9 Kg.";
    // The record has row 4 but column 0, so the row header keeps its "4".
    QTest::newRow("column 0 is not on the map") << QStringList{"1:X:1:4:0:9"} << 0 << 4 << "4";
    QTest::newRow("trolley covers a location")
        << QStringList{"1:A:1:2:2:1", "C:2:2"} << 2 << 2 << "Carrello";
    QTest::newRow("trolley and exit on one cell show the exit")
        << QStringList{"C:6:6", "U:6:6"} << 6 << 6 << "Uscita";
    // The grid's last column is 20. Text written to column 21 can still be read back through
    // cell().
    QTest::newRow("cell beyond 20 stored, map unchanged")
        << QStringList{"1:Far:1:3:21:1"} << 21 << 3 << "Far,pta 1 1 Kg.";
}

void TestMappa::drawing()
{
    QFETCH(QStringList, setup);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);

    Programma p;
    Modello& m = p.m();
    for (const QString& item : setup) {
        // The colon separates the fields, so names in the table cannot contain one. Markers give
        // column then row, the reverse of records.
        const QStringList f = item.split(u':');
        if (f.at(0) == u"C") {
            m.ColCarrello = qint16(f.at(1).toInt());
            m.RigaCarrello = qint16(f.at(2).toInt());
        } else if (f.at(0) == u"U") {
            m.ColUscita = qint16(f.at(1).toInt());
            m.RigaUscita = qint16(f.at(2).toInt());
        } else {
            setRecord(m, f.at(0).toInt(), f.at(1), f.at(2).toInt(), f.at(3).toInt(),
                      f.at(4).toInt(), f.at(5).toInt());
        }
    }
    p.action("Ridisegna1")->trigger();
    QCOMPARE(p.grid()->cell(col, row), text);
    // A drawing that stops on an error reports it in a message, so an empty list shows that it ran
    // to its end.
    QVERIFY(p.dialogs.messages.isEmpty());
}

void TestMappa::resetClearsWhatIsOnTheMapOnly()
{
    Programma p;
    Modello& m = p.m();
    setRecord(m, 1, QStringLiteral("A"), 1, 3, 4, 5);
    setRecord(m, 2, QStringLiteral("B"), 2, 3, 4, 6);   // same cell as record 1
    setRecord(m, 3, QStringLiteral("Off"), 7, 8, 0, 9); // named, not on the map
    m.ColCarrello = m.RigaCarrello = 9;
    m.ColUscita = 10;
    m.RigaUscita = 11;
    m.ContaCombinazioni = 99;
    m.ContaPermutazioni = 9;
    m.TestoSotto = QStringLiteral("x");
    m.Passo = 7;
    p.lista->DstList()->addItem(QStringLiteral("A"));
    m.NumCombinazioni = 2;
    p.button("BtListacar")->setEnabled(true);
    p.button("Ricerca")->setEnabled(true);
    p.action("Ridisegna1")->trigger();
    // Written after the redraw and at a place no record or marker holds, this text shows that the
    // reset empties cells by the model's positions, not the whole grid.
    p.grid()->setCell(15, 15, QStringLiteral("left behind"));

    p.action("Azzera1")->trigger();

    for (int i : {1, 2}) {
        QVERIFY(m.Locazioni[i]->Articolo.isEmpty());
        QCOMPARE(m.Locazioni[i]->Col, 0);
        QCOMPARE(m.Locazioni[i]->Riga, 0);
        QCOMPARE(m.Locazioni[i]->Pta, 0);
        QCOMPARE(m.Locazioni[i]->Qta, 0);
    }
    // Record 3 has column 0, so the reset passes it over and its name and quantity stay.
    QCOMPARE(m.Locazioni[3]->Articolo.text(), QStringLiteral("Off"));
    QCOMPARE(m.Locazioni[3]->Qta, 9);
    QCOMPARE(p.grid()->cell(4, 3), QString());
    QCOMPARE(p.grid()->cell(9, 9), QString());
    QCOMPARE(p.grid()->cell(10, 11), QString());
    QCOMPARE(p.grid()->cell(15, 15), QStringLiteral("left behind"));
    QCOMPARE(m.ColCarrello, 0);
    QCOMPARE(m.RigaUscita, 0);
    QCOMPARE(m.ContaCombinazioni, 0);
    QCOMPARE(m.ContaPermutazioni, 0);
    QVERIFY(m.TestoSotto.isEmpty());
    // The step goes back to 1, not to 0 like the counters.
    QCOMPARE(m.Passo, 1);
    QCOMPARE(m.StatoGuida, 0);
    // The list and its number of combinations outlive the reset, and BtListacar stays enabled with
    // them; only Ricerca is switched off.
    QCOMPARE(p.lista->DstList()->count(), 1);
    QCOMPARE(m.NumCombinazioni, 2);
    QVERIFY(p.button("BtListacar")->isEnabled());
    QVERIFY(!p.button("Ricerca")->isEnabled());
    QCOMPARE(p.grid()->cell(0, 5), QStringLiteral("5"));
}

void TestMappa::resetEmptiesHeaderCellWrittenByRecord()
{
    Programma p;
    // Row 0 is the header row, so the text replaces the column number 5. A redraw draws records
    // and markers but does not write the header numbers again.
    setRecord(p.m(), 1, QStringLiteral("H"), 1, 0, 5, 1);
    p.action("Ridisegna1")->trigger();
    QCOMPARE(p.grid()->cell(5, 0), QStringLiteral("H,pta 1 1 Kg."));
    p.action("Azzera1")->trigger();
    QCOMPARE(p.grid()->cell(5, 0), QString());
    p.action("Ridisegna1")->trigger();
    QCOMPARE(p.grid()->cell(5, 0), QString()); // the number does not come back
}

void TestMappa::movedRecordsAreNotCleared()
{
    Programma p;
    setRecord(p.m(), 1, QStringLiteral("A"), 1, 2, 2, 1);
    p.action("Ridisegna1")->trigger();
    // Only the model moves. The next redraw writes the text at column 6 and leaves the copy at
    // column 2, which the reset then misses because it goes by the record's present position.
    p.m().Locazioni[1]->Col = 6;
    p.action("Ridisegna1")->trigger();
    QCOMPARE(p.grid()->cell(2, 2), QStringLiteral("A,pta 1 1 Kg."));
    p.action("Azzera1")->trigger();
    QCOMPARE(p.grid()->cell(6, 2), QString());
    QCOMPARE(p.grid()->cell(2, 2), QStringLiteral("A,pta 1 1 Kg."));
}

void TestMappa::negativeRowStopsTheOperation_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("redraw") << false;
    QTest::newRow("reset") << true;
}

void TestMappa::negativeRowStopsTheOperation()
{
    QFETCH(bool, reset);
    Programma p;
    Modello& m = p.m();
    setRecord(m, 1, QStringLiteral("A"), 1, 1, 1, 1);
    // Records are handled in ascending number, and the trolley after them. The bad row in record 2
    // therefore splits the work: record 1 is done, while record 3 and the trolley are not reached.
    setRecord(m, 2, QStringLiteral("Bad"), 1, -1, 2, 1);
    setRecord(m, 3, QStringLiteral("C"), 1, 3, 3, 1);
    m.ColCarrello = m.RigaCarrello = 5;
    if (reset) {
        p.grid()->setCell(3, 3, QStringLiteral("C,pta 1 1 Kg."));
        p.button("Ricerca")->setEnabled(true);
        p.action("Azzera1")->trigger();
        QVERIFY(m.Locazioni[1]->Articolo.isEmpty()); // cleared before the error
        QCOMPARE(m.Locazioni[2]->Articolo.text(), QStringLiteral("Bad")); // not cleared
        QCOMPARE(m.Locazioni[3]->Articolo.text(), QStringLiteral("C"));
        QCOMPARE(m.ColCarrello, 5);
        // Ricerca is still enabled because the error ends the reset before it gets to the buttons.
        QVERIFY(p.button("Ricerca")->isEnabled());
    } else {
        p.action("Ridisegna1")->trigger();
        QCOMPARE(p.grid()->cell(1, 1), QStringLiteral("A,pta 1 1 Kg."));
        QCOMPARE(p.grid()->cell(3, 3), QString());
        QCOMPARE(p.grid()->cell(5, 5), QString());
    }
    // Exactly one message: the first error ends the operation instead of being reported for each
    // later item.
    QCOMPARE(p.dialogs.texts(), QStringList{"List index out of bounds."});
    QCOMPARE(p.dialogs.messages.at(0).type, MessageType::Error);
}

void TestMappa::longNameCutTo255()
{
    Programma p;
    // The full text would be 250 + 13 = 263 characters. Cut to 255, it keeps the name and the 5
    // characters of ",pta " and loses "1 57 Kg.".
    setRecord(p.m(), 1, QString(250, u'n'), 1, 1, 1, 57);
    p.action("Ridisegna1")->trigger();
    QCOMPARE(p.grid()->cell(1, 1), QString(250, u'n') + QStringLiteral(",pta "));
}

void TestMappa::impostaOpensOnRecordsFromElsewhere()
{
    // A record with a negative row (from a file or an undo) is no warehouse the dialog set up:
    // "&Imposta Magazzino" resets nothing and opens on the records, and "Esci" leaves them.
    Programma p;
    setRecord(p.m(), 4, QStringLiteral("Bad"), 1, -2, 3, 1);
    QString riga4;
    // Registered before the click, because a modal dialog holds the click until it is closed; the
    // callback reads the cell and closes it.
    p.whenModal([&riga4](QDialog* d) {
        riga4 = d->findChild<StringGrid*>(QStringLiteral("StGr2"))->cell(3, 4);
        d->reject();
    });
    QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
    // The string starts empty, so this value also proves that the dialog opened and the callback
    // ran.
    QCOMPARE(riga4, QStringLiteral("-2"));
    QCOMPARE(p.dialogs.texts(), QStringList());
    QCOMPARE(p.m().Locazioni[4]->Riga, -2);
    QCOMPARE(p.m().StatoGuida, 0);
}

QTEST_MAIN(TestMappa)
#include "tst_mappa.moc"

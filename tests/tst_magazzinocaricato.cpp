/*
 * Drives the running program through its own actions and buttons, then compares the model, the map
 * and the pick list with what the warehouse file or the setup table held. Helpers build the file
 * text and read the map, and a scripted modal handler works inside the setup dialog. Each test
 * makes its own Programma, so only the temporary directory is a fixture member, renewed by init().
 * Answers go in first: file names are queued and modal handlers registered before the click or
 * action that uses them.
 */
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "programma.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

// A warehouse that came from a file: the setup dialog edits it instead of throwing it away, the
// pick list follows the records, a load shows its own warehouse alone, and a location off the
// floor is refused by the setup and reported by a load.
class TestMagazzinoCaricato : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, and before each data row of a data-driven one.
    void init();
    void setupOpensOnTheRecords();
    void setupEsciLeavesTheWarehouse();
    void pickListLosesArticlesNoRecordBears();
    void aLoadShowsItsWarehouseAlone();
    // Paired by its name with the slot below, which runs once for each row added here.
    void setupRefusesACellOffTheFloor_data();
    void setupRefusesACellOffTheFloor();

private:
    QString write(const QString& name, const QByteArray& content) const;
    void load(Programma& p, const QString& file) const;

    // Replacing the pointer deletes the previous directory together with the files the last test
    // wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Thirty locations "Art 1".."Art 30" on rows 1..30 of a 30 x 20 floor (column 1 + i % 7), a rack
// on (15, 2), trolley (20, 30), exit (20, 1), "Art 3" and "Art 30" picked.
QByteArray trenta()
{
    QByteArray s = "[Magazzino]\r\nRighe=30\r\nColonne=20\r\nColCarrello=20\r\nRigaCarrello=30\r\n"
                   "ColUscita=20\r\nRigaUscita=1\r\nScaffali2=..............#.....\r\n";
    // Worked through for i = 30: row 30, column 1 + 30 % 7 = 3, quantity 130. For i = 3 it is row
    // 3, column 4, quantity 103. Columns stay within 1..7, clear of the rack, the trolley and the
    // exit.
    for (int i = 1; i <= 30; ++i)
        s += QStringLiteral("Articolo%1=Art %1\r\nPta%1=1\r\nRiga%1=%1\r\nCol%1=%2\r\nQta%1=%3\r\n")
                 .arg(i)
                 .arg(1 + i % 7)
                 .arg(100 + i)
                 .toLatin1();
    s += "ListaPrelievo0=Art 3\r\nPartiteListaPrelievo0=1\r\n"
         "ListaPrelievo1=Art 30\r\nPartiteListaPrelievo1=1\r\n";
    return s;
}

// Every cell of the map that holds a text, header numbers aside, as "col,riga: text".
QStringList testiMappa(const Programma& p)
{
    QStringList celle;
    for (const StringGridModel::Cell& c : p.grid()->gridModel()->cells()) {
        if (c.col > 0 && c.row > 0)
            celle << QStringLiteral("%1,%2: %3").arg(c.col).arg(c.row).arg(c.text);
    }
    // Sorted as text, so a comparison doesn't depend on the order in which the grid keeps its
    // cells.
    celle.sort();
    return celle;
}

StringGrid* tabella(QDialog* d)
{
    return d->findChild<StringGrid*>(QStringLiteral("StGr2"));
}

void clickIn(QDialog* d, const char* name)
{
    QTest::mouseClick(d->findChild<QAbstractButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

} // namespace

void TestMagazzinoCaricato::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestMagazzinoCaricato::write(const QString& name, const QByteArray& content) const
{
    const QString file = m_dir->filePath(name);
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    // The local QFile closes as it goes out of scope, so the content is flushed before the caller
    // loads the path.
    return file;
}

void TestMagazzinoCaricato::load(Programma& p, const QString& file) const
{
    // The name has to be waiting before the trigger, since the action takes its file from this
    // queue; saving draws on the same one.
    p.dialogs.files.enqueue(file);
    p.action("Ricarica1")->trigger();
}

void TestMagazzinoCaricato::setupOpensOnTheRecords()
{
    Programma p;
    load(p, write(QStringLiteral("trenta.mag"), trenta()));
    QCOMPARE(p.dialogs.texts(), QStringList());

    int righe = 0;
    QStringList riga30;
    // Runs while the click on "Imposta" below is still in progress, so the locals captured by
    // reference are filled by the time that click returns.
    p.whenModal([&](QDialog* d) {
        StringGrid* t = tabella(d);
        // Row 0 is the header and is left out of the count.
        righe = t->rowCount() - 1;
        for (int col = 1; col <= 5; ++col)
            riga30 << t->cell(col, 30);
        t->setCell(5, 30, QStringLiteral("7")); // an edit, copied back by OK
        clickIn(d, "BtOk");
    });
    QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
    QCOMPARE(righe, 30);
    // Table columns 1 to 5 hold article, pta, row, column and quantity, in that order.
    QCOMPARE(riga30, (QStringList{"Art 30", "1", "30", "3", "130"}));
    QCOMPARE(p.dialogs.texts(), QStringList());

    const Modello& m = p.m();
    QCOMPARE(m.Locazioni[30]->Qta, 7);
    QCOMPARE(m.Locazioni[12]->Articolo.text(), QStringLiteral("Art 12"));
    QCOMPARE(QPoint(m.ColCarrello, m.RigaCarrello), QPoint(20, 30)); // the markers stay
    QCOMPARE(QPoint(m.ColUscita, m.RigaUscita), QPoint(20, 1));
    QVERIFY(m.pianta.scaffale(15, 2));
    QCOMPARE(p.lista->DstList()->count(), 2);
    // cell() takes the column first. The quantity reads 7 rather than 130, so the map was redrawn
    // from the edited record.
    QCOMPARE(p.grid()->cell(3, 30), QStringLiteral("Art 30,pta 1 7 Kg."));
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.main->modificato());
}

void TestMagazzinoCaricato::setupEsciLeavesTheWarehouse()
{
    Programma p;
    load(p, write(QStringLiteral("trenta.mag"), trenta()));
    // Taken before the dialog opens, to be compared cell by cell once it has been left.
    const QStringList mappa = testiMappa(p);
    p.whenModal([](QDialog* d) {
        tabella(d)->setCell(1, 4, QStringLiteral("cambiato"));
        clickIn(d, "BtEsci");
    });
    QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
    QCOMPARE(testiMappa(p), mappa);
    QCOMPARE(p.m().Locazioni[4]->Articolo.text(), QStringLiteral("Art 4"));
    QCOMPARE(p.m().numLocazioni(), 30);
    QCOMPARE(p.lista->DstList()->count(), 2);
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(!p.main->modificato());
    QVERIFY(!p.action("Annulla1")->isEnabled()); // nothing happened

    // The dialog's own table is back for a warehouse it sets up: after a reset, ten rows.
    p.action("Azzera1")->trigger();
    int righe = 0;
    p.whenModal([&righe](QDialog* d) {
        righe = tabella(d)->rowCount() - 1;
        clickIn(d, "BtEsci");
    });
    // Queued ahead of the click, so that a question about saving finds its answer ready.
    p.dialogs.saveAnswers.enqueue(SaveChoice::Discard);
    QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
    QCOMPARE(righe, 10);
}

void TestMagazzinoCaricato::pickListLosesArticlesNoRecordBears()
{
    Programma p;
    load(p, write(QStringLiteral("trenta.mag"), trenta()));
    p.whenModal([](QDialog* d) {
        tabella(d)->setCell(1, 30, QStringLiteral("Altro")); // "Art 30" is borne no more
        clickIn(d, "BtOk");
    });
    QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
    QListWidget* lista = p.lista->DstList();
    QCOMPARE(lista->count(), 1);
    QCOMPARE(lista->item(0)->text(), QStringLiteral("Art 3"));
    // The model's own count has to drop together with the widget's.
    QCOMPARE(p.m().NumCombinazioni, 1);
    QCOMPARE(p.label("Label1"),
             QStringLiteral("Tolto dalla lista di prelievo \"Art 30\": nessuna locazione lo porta "
                            "più."));
    QVERIFY(p.button("Ricerca")->isEnabled());

    // Every entry gone: nothing to search.
    p.whenModal([](QDialog* d) {
        // "Art 3" was the last entry left, and renaming its one location empties the list.
        tabella(d)->setCell(1, 3, QStringLiteral("Altro 3"));
        clickIn(d, "BtOk");
    });
    QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
    QCOMPARE(lista->count(), 0);
    QVERIFY(!p.button("Ricerca")->isEnabled());
}

void TestMagazzinoCaricato::aLoadShowsItsWarehouseAlone()
{
    // B names two locations, one of them on a cell where A had one, with a rack where another
    // of A's stood; the trolley walked in A is gone too.
    const QString a = write(QStringLiteral("a.mag"), trenta());
    const QString b =
        write(QStringLiteral("b.mag"),
              "[Magazzino]\r\nColCarrello=5\r\nRigaCarrello=5\r\nColUscita=6\r\nRigaUscita=6\r\n"
              "Articolo1=Dado\r\nPta1=2\r\nRiga1=1\r\nCol1=2\r\nQta1=9\r\n"
              "Articolo2=Vite\r\nPta2=1\r\nRiga2=5\r\nCol2=5\r\nQta2=4\r\n"
              "Scaffali3=...#................\r\n");
    Programma p;
    load(p, a);
    load(p, b);
    QCOMPARE(p.dialogs.texts(), QStringList());
    // Location 2 lies on the trolley's cell (5, 5), so the map shows "Carrello" there and the
    // location's text is held in TestoSotto, checked next.
    QCOMPARE(testiMappa(p), (QStringList{"2,1: Dado,pta 2 9 Kg.", "5,5: Carrello", "6,6: Uscita"}));
    QCOMPARE(p.m().TestoSotto.text(), QStringLiteral("Vite,pta 1 4 Kg."));
    QVERIFY(p.m().pianta.scaffale(4, 3)); // where A's "Art 3" stood
    // Holds whether the model drops A's surplus records or keeps them blank: with only two
    // locations the loop has no turns.
    for (int i = 3; i <= p.m().numLocazioni(); ++i)
        QVERIFY(*p.m().Locazioni[i] == TLocazione{});

    // The saved file is B again, rack included.
    const QString c = m_dir->filePath(QStringLiteral("c.mag"));
    p.dialogs.files.enqueue(c);
    p.action("Salva1")->trigger();
    QFile f(c);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray scritto = f.readAll();
    QVERIFY(scritto.contains("Scaffali3=...#................"));
    // As a prefix this catches "Articolo30" as well as "Articolo3".
    QVERIFY(!scritto.contains("Articolo3"));
    // A's file gave 30 rows; B names no size, and none may be carried over into the save.
    QVERIFY(!scritto.contains("Righe"));
}

void TestMagazzinoCaricato::setupRefusesACellOffTheFloor_data()
{
    QTest::addColumn<QString>("riga");
    QTest::addColumn<QString>("col");
    QTest::addColumn<QString>("messaggio");
    // Row 5 and "Bullone" are what the test types into the table; only the cell differs between
    // messages.
    const auto fuori = [](const char* cella) {
        return QStringLiteral("La riga 5 della tabella, \"Bullone\", è nella cella %1, fuori dal "
                              "magazzino, che ha 20 righe e 20 colonne.")
            .arg(QString::fromLatin1(cella));
    };
    QTest::newRow("beyond both edges") << "25"
                                       << "25" << fuori("riga 25, colonna 25");
    QTest::newRow("past the last column") << "3"
                                          << "21" << fuori("riga 3, colonna 21");
    QTest::newRow("the header row") << "0"
                                    << "4" << fuori("riga 0, colonna 4");
    QTest::newRow("a negative row") << "-2"
                                    << "4" << fuori("riga -2, colonna 4");
    // Accepted although row 25 is past the edge, because column 0 puts the location nowhere on the
    // map. Row 0 with a real column is refused, as above.
    QTest::newRow("column 0 is no cell of the map") << "25"
                                                    << "0" << QString();
    // Edges are inclusive: 20 passes where 21 is refused.
    QTest::newRow("the floor's last cell") << "20"
                                           << "20" << QString();
}

void TestMagazzinoCaricato::setupRefusesACellOffTheFloor()
{
    QFETCH(QString, riga);
    QFETCH(QString, col);
    QFETCH(QString, messaggio);
    Programma p;
    p.whenModal([&](QDialog* d) {
        StringGrid* t = tabella(d);
        t->setCell(1, 5, QStringLiteral("Bullone"));
        t->setCell(3, 5, riga);
        t->setCell(4, 5, col);
        clickIn(d, "BtOk");
    });
    QTest::mouseClick(p.button("Imposta"), Qt::LeftButton);
    const TLocazione& l = *p.m().Locazioni[5];
    // Expected in the refused cases too: the article is copied before the cell is checked.
    QCOMPARE(l.Articolo.text(), QStringLiteral("Bullone"));
    // An empty message marks a row whose cell is accepted, and its numbers must reach the record
    // as typed.
    if (messaggio.isEmpty()) {
        QCOMPARE(p.dialogs.texts(), QStringList());
        QCOMPARE(l.Riga, riga.toShort());
        QCOMPARE(l.Col, col.toShort());
        return;
    }
    QCOMPARE(p.dialogs.texts(), QStringList{messaggio});
    // The copy stops there: the row's cell and everything after it stay as they were.
    QCOMPARE(QPoint(l.Col, l.Riga), QPoint(0, 0));
    // Row 4 comes before the refused one and keeps its article; row 6 comes after and stays empty.
    QCOMPARE(p.m().Locazioni[4]->Articolo.text(), QStringLiteral("Filo 2"));
    QVERIFY(p.m().Locazioni[6]->Articolo.isEmpty());
}

// The class is declared in this source file, so its moc output is included below; without it the
// Q_OBJECT members would have no definitions.
QTEST_MAIN(TestMagazzinoCaricato)
#include "tst_magazzinocaricato.moc"

/*
 * Saves warehouse models with salvaMagazzino() through a ProfileFile and loads them with
 * caricaMagazzino() into another Modello, then compares the two or the bytes on disk. A save
 * reaches the disk with commit(), which therefore comes before any reading of the same name. Other
 * tests write the file by hand to see how missing, odd or out of range keys are read. A load fills
 * three things, the model, the pick list entries and, when asked, a list of notes; the tests put
 * old values into them first to show what gets replaced. creaLocazioni() must run before any
 * location is touched, and init() gives each test an empty directory.
 */
#include "core/file/magazzino.h"
#include "core/file/profilo.h"
#include "core/model/fuoripianta.h"
#include "core/text/apperror.h"
#include "support/magazzinoprova.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The warehouse file's mapping without a window: a model saved into a profile file and loaded
// into a fresh one, as a batch tool would.
class TestMagazzino : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTrip();
    void badLotCountKeepsWhatWasRead();
    void racksRoundTrip();
    void rackRowsAsWritten_data();
    void rackRowsAsWritten();

    // A warehouse of real size: a floor up to 60 x 60 and up to 200 locations.
    void largestWarehouseRoundTrip();
    void sizeKeysRead_data();
    void sizeKeysRead();
    void sizeAndLocationKeysWrittenOnlyWhenNeeded();
    void pickListOfTwoHundredArticles();
    void fileOfTenLocationsLoadsAlikeIntoALargerWarehouse();
    void whatASmallerFloorLeavesOut_data();
    void whatASmallerFloorLeavesOut();

private:
    QString scrivi(const QByteArray& testo) const;
    // Made anew by init(); assigning the new directory deletes the previous one with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMagazzino::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestMagazzino::roundTrip()
{
    Modello salvato;
    salvato.creaLocazioni();
    // In each lot the row stands before the column, while the markers below are given column
    // first: {9, 8} is column 9, row 8.
    scriviLotti(salvato, {{"Filo 1", 1, 2, 3}, {"Filo 2", 1, 4, 5}, {"Filo 1", 2, 6, 7}});
    salvato.Locazioni[2]->Qta = 42;
    const QStringList lista{QStringLiteral("Filo 2"), QStringLiteral("Filo 1")};
    // "Filo 2" has one location and "Filo 1" two, so the counts are 1 and 2 in the order of the
    // list, and the combinations 2.
    contaPartite(salvato, lista);
    posizionaMarcatori(salvato, {9, 8}, {0, 0}); // the exit is not placed

    const QString nome = m_dir->filePath(QStringLiteral("w.mag"));
    ProfileFile scritto(nome);
    salvaMagazzino(salvato, lista, scritto);
    QVERIFY(scritto.commit());

    Modello letto;
    letto.creaLocazioni();
    letto.ColUscita = 5; // a missing key places nothing
    // An entry from before, which the load has to replace: two entries are expected below, not
    // three.
    std::vector<VoceLista> voci{{QStringLiteral("vecchia"), 1}};
    caricaMagazzino(ProfileFile(nome), letto, voci);

    QCOMPARE(letto.ColCarrello, 9);
    QCOMPARE(letto.RigaCarrello, 8);
    QCOMPARE(letto.ColUscita, 0);
    for (int i = 1; i <= NumLocazioni; ++i) {
        const TLocazione& a = *salvato.Locazioni[i];
        const TLocazione& b = *letto.Locazioni[i];
        QCOMPARE(b.Articolo, a.Articolo);
        QCOMPARE(QList<int>({b.Pta, b.Riga, b.Col, b.Qta}),
                 QList<int>({a.Pta, a.Riga, a.Col, a.Qta}));
    }
    QCOMPARE(int(voci.size()), 2);
    QCOMPARE(voci[0].testo, lista[0]);
    QCOMPARE(voci[1].testo, lista[1]);
    // The count is optional because an entry can be in the list without one, as the next test
    // shows.
    QCOMPARE(voci[0].partite, std::optional<qint16>(1));
    QCOMPARE(voci[1].partite, std::optional<qint16>(2));
    // The entries count from 0, PartiteLista from 1: the count of voci[1] is in PartiteLista[2].
    QCOMPARE(letto.PartiteLista[2], 2);
    QCOMPARE(letto.NumCombinazioni, 2);
}

void TestMagazzino::badLotCountKeepsWhatWasRead()
{
    const QString nome = m_dir->filePath(QStringLiteral("w.mag"));
    QVERIFY(WritePrivateProfileString("Magazzino", "Articolo1", "A", nome));
    QVERIFY(WritePrivateProfileString("Magazzino", "Articolo3", "C", nome));
    QVERIFY(WritePrivateProfileString("Magazzino", "ListaPrelievo0", "A", nome));
    QVERIFY(WritePrivateProfileString("Magazzino", "ListaPrelievo1", "C", nome));
    QVERIFY(WritePrivateProfileString("Magazzino", "PartiteListaPrelievo1", "x", nome));

    Modello m;
    m.creaLocazioni();
    // An old name that a finished load would replace with "C"; finding it afterwards shows that
    // location 3 was not reached.
    m.Locazioni[3]->Articolo = QStringLiteral("prima");
    std::vector<VoceLista> voci;
    QVERIFY_THROWS_EXCEPTION(AppError, caricaMagazzino(ProfileFile(nome), m, voci));

    // Location 1 and entry 0 are read; entry 1 is appended without its count; location 3,
    // after the failure, is not read.
    QCOMPARE(m.Locazioni[1]->Articolo, ShortString("A"));
    // The load goes through locations and list entries side by side, not one after the other. The
    // bad count belongs to the second entry, so the third location comes after it and stays as it
    // was.
    QCOMPARE(m.Locazioni[3]->Articolo, ShortString("prima"));
    QCOMPARE(int(voci.size()), 2);
    QCOMPARE(voci[1].testo, QStringLiteral("C"));
    QVERIFY(!voci[1].partite);
    QCOMPARE(m.NumCombinazioni, 1);
}

namespace {

// Every record as one line, so that a failing comparison shows the record that differs.
QStringList records(const Modello& m)
{
    // The fields follow the number and the name in the order Pta, Riga, Col, Qta; sizeKeysRead()
    // relies on it.
    QStringList lines;
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        const TLocazione& l = *m.Locazioni[i];
        lines << QStringLiteral("%1: [%2] %3 %4 %5 %6")
                     .arg(i)
                     .arg(l.Articolo.text())
                     .arg(l.Pta)
                     .arg(l.Riga)
                     .arg(l.Col)
                     .arg(l.Qta);
    }
    return lines;
}

QByteArray fileBytes(const QString& name)
{
    QFile f(name);
    // The file is opened without text mode, so the CR LF line ends stay visible to the
    // comparisons. A file that cannot be read gives an empty array, in which no expected key is
    // found.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void TestMagazzino::largestWarehouseRoundTrip()
{
    // 60 x 60 with 200 locations, a pick list of 40 articles, racks kept apart.
    Modello salvato;
    salvato.creaLocazioni();
    // creaLocazioni() makes ten records; the rest must be there before the loop below writes to
    // them.
    salvato.dimensionaLocazioni(MaxLocazioni);
    QCOMPARE(salvato.numLocazioni(), MaxLocazioni);
    salvato.pianta.ridimensiona(60, 60);
    for (int i = 1; i <= MaxLocazioni; ++i) {
        TLocazione& l = *salvato.Locazioni[i];
        // Five locations in a row share an article: 1 to 5 give "Articolo 1", 200 gives (200 + 4)
        // / 5 = 40. Pta runs from 1 to 5 within each article, and Riga and Col stay within 1 to
        // 60, so nothing lies off the floor and no note is due. Location 10 has article 2 and Pta
        // 5, as checked in the bytes below.
        l.Articolo = QStringLiteral("Articolo %1").arg((i + 4) / 5);
        l.Pta = qint16((i - 1) % 5 + 1);
        l.Riga = qint16((i * 7) % 60 + 1);
        l.Col = qint16((i * 13) % 60 + 1);
        l.Qta = qint16(i);
    }
    QStringList lista;
    for (int a = 1; a <= 40; ++a) {
        lista << QStringLiteral("Articolo %1").arg(a);
        salvato.PartiteLista[a] = 5;
    }
    // Opposite corners: an exchange of column and row, or of the two markers, would show in the
    // comparison.
    posizionaMarcatori(salvato, {60, 1}, {1, 60});

    const QString nome = m_dir->filePath(QStringLiteral("grande.mag"));
    ProfileFile scritto(nome);
    salvaMagazzino(salvato, lista, scritto);
    QVERIFY(scritto.commit());
    const QByteArray bytes = fileBytes(nome);
    // The two size keys come ahead of the markers and locations.
    QVERIFY(bytes.startsWith("[Magazzino]\r\nRighe=60\r\nColonne=60\r\nColCarrello=60\r\n"));
    // Locations 1..10 under the keys a program that knows ten reads, the others after them.
    QVERIFY(bytes.contains("\r\nArticolo10=Articolo 2\r\nPta10=5\r\n"));
    QVERIFY(bytes.contains("\r\nArticolo200=Articolo 40\r\nPta200=5\r\nRiga200="));
    // List keys count from 0, so the fortieth article stands under 39.
    QVERIFY(bytes.contains("\r\nListaPrelievo39=Articolo 40\r\nPartiteListaPrelievo39=5\r\n"));

    Modello letto; // a fresh program: ten records, 20 x 20
    letto.creaLocazioni();
    std::vector<VoceLista> voci;
    QStringList avvisi;
    // The model still has ten records and the standard floor; the load itself must enlarge both to
    // what the file holds.
    caricaMagazzino(ProfileFile(nome), letto, voci, &avvisi);
    QCOMPARE(avvisi, QStringList());
    QCOMPARE(letto.pianta.righe(), 60);
    QCOMPARE(letto.pianta.colonne(), 60);
    QCOMPARE(records(letto), records(salvato));
    QCOMPARE(QPoint(letto.ColCarrello, letto.RigaCarrello), QPoint(60, 1));
    QCOMPARE(QPoint(letto.ColUscita, letto.RigaUscita), QPoint(1, 60));
    QCOMPARE(int(voci.size()), lista.size());
    for (int k = 0; k < lista.size(); ++k) {
        QCOMPARE(voci[std::size_t(k)].testo, lista.at(k));
        QCOMPARE(voci[std::size_t(k)].partite, std::optional<qint16>(5));
    }
    // These arrays count from 1, so a size of 200 makes the element of the last location a valid
    // one.
    QCOMPARE(letto.PartiteLista.size(), MaxLocazioni);
    QCOMPARE(letto.LuogoScelto.size(), MaxLocazioni); // the search's arrays grew with them
}

void TestMagazzino::sizeKeysRead_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QSize>("size"); // columns x rows
    QTest::addColumn<QStringList>("notes");

    // Builds the expected note from the value as written in the file, the key, the size used
    // instead and the word for that side.
    const auto nota = [](const char* valore, const char* chiave, int lato, const char* cosa) {
        return QStringLiteral("Il valore \"%1\" di %2 nel file non è un numero da 5 a 60: il "
                              "magazzino ha %3 %4")
            .arg(QString::fromUtf8(valore), QString::fromLatin1(chiave))
            .arg(lato)
            .arg(QString::fromLatin1(cosa));
    };
    QTest::newRow("no keys: 20 x 20") << QByteArray() << QSize(20, 20) << QStringList();
    QTest::newRow("rows and columns apart")
        << QByteArray("Righe=45\r\nColonne=12\r\n") << QSize(12, 45) << QStringList();
    // Hexadecimal numbers begin with "$": $3C is 3 * 16 + 12 = 60. Both limits are accepted as
    // they are, without a note.
    QTest::newRow("the limits themselves, hex as every number")
        << QByteArray("Righe=5\r\nColonne=$3C\r\n") << QSize(60, 5) << QStringList();
    QTest::newRow("one key alone, the other side standard")
        << QByteArray("Colonne=30\r\n") << QSize(30, 20) << QStringList();
    // A number outside the range goes to the nearer limit, here 60. A value that is no number goes
    // to the standard 20, as further rows show.
    QTest::newRow("above the largest: 60")
        << QByteArray("Righe=75\r\nColonne=40\r\n") << QSize(40, 60)
        << QStringList{nota("75", "Righe", 60, "righe")};
    // The file puts location 1 at column 9, row 2. On five columns it lies outside, which gives
    // the third note; on the floors of the other rows it fits.
    QTest::newRow("below the smallest, negative: 5")
        << QByteArray("Righe=3\r\nColonne=-4\r\n") << QSize(5, 5)
        << QStringList{nota("3", "Righe", 5, "righe"), nota("-4", "Colonne", 5, "colonne"),
                       QStringLiteral("La locazione \"Filo\" (locazione 1, riga 2, colonna 9) è "
                                      "fuori dal magazzino, che ha 5 righe e 5 colonne: è stata "
                                      "caricata com'è, ma nessun percorso la raggiunge")};
    // A key with an empty value counts as a wrong value and gets a note, unlike a missing key.
    QTest::newRow("no number, empty: 20")
        << QByteArray("Righe=trenta\r\nColonne=\r\n") << QSize(20, 20)
        << QStringList{nota("trenta", "Righe", 20, "righe"), nota("", "Colonne", 20, "colonne")};
    QTest::newRow("digits with text after them are no number")
        << QByteArray("Righe=30 righe\r\n") << QSize(20, 20)
        << QStringList{nota("30 righe", "Righe", 20, "righe")};
    QTest::newRow("beyond 32 bits") << QByteArray("Colonne=99999999999\r\n") << QSize(20, 20)
                                    << QStringList{nota("99999999999", "Colonne", 20, "colonne")};
}

void TestMagazzino::sizeKeysRead()
{
    QFETCH(QByteArray, keys);
    QFETCH(QSize, size);
    QFETCH(QStringList, notes);
    const QString nome = m_dir->filePath(QStringLiteral("w.mag"));
    QFile f(nome);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Magazzino]\r\n" + keys +
            "ColCarrello=3\r\nRigaCarrello=4\r\nArticolo1=Filo\r\nRiga1=2\r\nCol1=9\r\n"
            "ListaPrelievo0=Filo\r\n");
    f.close();

    Modello m;
    m.creaLocazioni();
    // No row expects 33, so a side the load failed to set would show.
    m.pianta.ridimensiona(33, 33); // what the load replaces
    std::vector<VoceLista> voci;
    QStringList avvisi;
    caricaMagazzino(ProfileFile(nome), m, voci, &avvisi);
    QCOMPARE(QSize(m.pianta.colonne(), m.pianta.righe()), size);
    QCOMPARE(avvisi, notes);
    // Nothing else of the file is lost.
    QCOMPARE(QPoint(m.ColCarrello, m.RigaCarrello), QPoint(3, 4));
    // Pta and Qta have no key in the file and read as 0.
    QCOMPARE(records(m).constFirst(), QStringLiteral("1: [Filo] 0 2 9 0"));
    QCOMPARE(int(voci.size()), 1);
}

void TestMagazzino::sizeAndLocationKeysWrittenOnlyWhenNeeded()
{
    const QString nome = m_dir->filePath(QStringLiteral("w.mag"));
    Modello m;
    m.creaLocazioni();
    m.dimensionaLocazioni(30);
    m.pianta.ridimensiona(20, 35);
    for (int i = 1; i <= 30; ++i)
        m.Locazioni[i]->Articolo = QStringLiteral("A%1").arg(i);
    QStringList lista;
    for (int k = 0; k < 12; ++k)
        lista << QStringLiteral("A%1").arg(k + 1);
    {
        // The block ends the life of this ProfileFile before the file is changed and saved again
        // below.
        ProfileFile file(nome);
        salvaMagazzino(m, lista, file);
        QVERIFY(file.commit());
    }
    QByteArray bytes = fileBytes(nome);
    QVERIFY(bytes.contains("\r\nRighe=20\r\nColonne=35\r\n")); // both, though one is 20
    QVERIFY(bytes.contains("Articolo30=") && bytes.contains("ListaPrelievo11="));

    // Back to 20 x 20, locations past the twelfth emptied (their records stay), a shorter
    // pick list: the keys of what is gone go, and a location past ten that is not named is not
    // written at all.
    m.pianta.ridimensiona(20, 20);
    for (int i = 13; i <= 30; ++i)
        m.Locazioni[i]->Articolo = QString();
    // Location 11 is emptied while 12 keeps its name, so the save must decide for each location by
    // itself and cannot stop at the first empty one.
    m.Locazioni[11]->Articolo = QString();
    // Keys no load reads, written by hand, are kept.
    QVERIFY(WritePrivateProfileString("Magazzino", "Articolo013", "a mano", nome));
    // Both keys resemble those of location 13, whose real keys are removed by the next save. The
    // number must match exactly, without a leading zero or letters after it, or these lines would
    // go too.
    QVERIFY(WritePrivateProfileString("Magazzino", "Articolo13b", "a mano", nome));
    {
        // Opened after the two writes above, so that the save starts from a file that holds them.
        ProfileFile file(nome);
        // Ten entries use the keys 0 to 9; the former entries 10 and 11 have to disappear.
        salvaMagazzino(m, lista.mid(0, 10), file);
        QVERIFY(file.commit());
    }
    bytes = fileBytes(nome);
    for (const char* gone : {"Righe", "Colonne", "Articolo11=", "Pta11=", "Articolo13=", "Qta30=",
                             "ListaPrelievo10", "PartiteListaPrelievo11"})
        QVERIFY2(!bytes.contains(gone), gone);
    QVERIFY(bytes.contains("\r\nArticolo12=A12\r\n"));
    QVERIFY(bytes.contains("\r\nListaPrelievo9=A10\r\n"));
    QVERIFY(bytes.contains("\r\nArticolo013=a mano\r\nArticolo13b=a mano\r\n"));
}

void TestMagazzino::pickListOfTwoHundredArticles()
{
    // Every location a warehouse can hold, each its own article, all on the pick list, every
    // second one with two lots: the keys run to ListaPrelievo199 and come back whole.
    const QString nome = m_dir->filePath(QStringLiteral("w.mag"));
    Modello m;
    m.creaLocazioni();
    m.dimensionaLocazioni(MaxLocazioni);
    QStringList lista;
    for (int i = 1; i <= MaxLocazioni; ++i) {
        m.Locazioni[i]->Articolo = QStringLiteral("A%1").arg(i);
        m.Locazioni[i]->Col = qint16(1 + i % 20);
        // Odd locations get two lots and even ones one, so entry 199, which is location 200, is
        // written with 1.
        m.PartiteLista[i] = qint16(1 + i % 2);
        lista << QStringLiteral("A%1").arg(i);
    }
    {
        ProfileFile file(nome);
        salvaMagazzino(m, lista, file);
        QVERIFY(file.commit());
    }
    const QByteArray bytes = fileBytes(nome);
    QVERIFY(bytes.contains("\r\nListaPrelievo199=A200\r\nPartiteListaPrelievo199=1\r\n"));
    // The last key is one below the number of entries.
    QVERIFY(!bytes.contains("ListaPrelievo200"));

    Modello letto;
    letto.creaLocazioni();
    std::vector<VoceLista> voci;
    caricaMagazzino(ProfileFile(nome), letto, voci);
    QCOMPARE(letto.numLocazioni(), MaxLocazioni);
    QCOMPARE(int(voci.size()), MaxLocazioni);
    for (int k = 0; k < MaxLocazioni; ++k) {
        QCOMPARE(voci[std::size_t(k)].testo, lista.at(k));
        QCOMPARE(letto.PartiteLista[k + 1], m.PartiteLista[k + 1]);
    }
}

void TestMagazzino::fileOfTenLocationsLoadsAlikeIntoALargerWarehouse()
{
    // A file that names no location past the tenth is read as a program that knows ten reads
    // it, whatever the warehouse held before: every record emptied, the pick list from its
    // first ten positions.
    const QString nome = m_dir->filePath(QStringLiteral("w.mag"));
    QFile f(nome);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two keys lie past what ten locations use. ListaPrelievo10 is the eleventh position, and
    // Pta11 without an Articolo11 does not name a location, so neither makes the load go further.
    f.write("[Magazzino]\r\nArticolo2=B\r\nListaPrelievo0=B\r\nListaPrelievo9=J\r\n"
            "ListaPrelievo10=K\r\nPta11=4\r\n");
    f.close();
    // Once with the standard ten records and once with more: the result must be the same, and old
    // names past the tenth must go as well.
    for (const int prima : {10, 25}) {
        Modello m;
        m.creaLocazioni();
        m.dimensionaLocazioni(prima);
        for (int i = 1; i <= prima; ++i)
            m.Locazioni[i]->Articolo = QStringLiteral("vecchio");
        std::vector<VoceLista> voci;
        caricaMagazzino(ProfileFile(nome), m, voci);
        QCOMPARE(m.numLocazioni(), prima); // records are never dropped
        for (int i = 1; i <= prima; ++i)
            QCOMPARE(m.Locazioni[i]->Articolo, ShortString(i == 2 ? "B" : ""));
        // Positions 1 to 8 are missing and leave no empty entries, so "B" and "J" become
        // neighbours; "K" is left out.
        QCOMPARE(int(voci.size()), 2);
        QCOMPARE(voci.back().testo, QStringLiteral("J"));
    }
}

void TestMagazzino::whatASmallerFloorLeavesOut_data()
{
    using Cosa = FuoriPianta::Cosa;
    QTest::addColumn<QSize>("to"); // columns x rows
    QTest::addColumn<QList<FuoriPianta>>("outside");

    // On a 30 x 30 floor: Filo at (25, 3), an unnamed location at (4, 28), a location already
    // off the floor at (40, 2), the trolley at (22, 22), the exit at (2, 2), a rack at (21, 5).
    QTest::newRow("a larger floor leaves nothing out") << QSize(60, 60) << QList<FuoriPianta>{};
    // Filo is in column 25 and the unnamed location in row 28: the last column and the last row
    // still belong to the floor.
    QTest::newRow("a floor that still holds them all") << QSize(25, 28) << QList<FuoriPianta>{};
    // With 21 columns the rack in column 21 stays inside, while Filo in column 25 and the trolley
    // in column 22 fall out.
    QTest::newRow("fewer columns")
        << QSize(21, 30)
        << QList<FuoriPianta>{{Cosa::Locazione, "Filo", 25, 3}, {Cosa::Carrello, {}, 22, 22}};
    // With 21 rows Filo in row 3 stays, while the unnamed location in row 28 and the trolley in
    // row 22 fall out.
    QTest::newRow("fewer rows") << QSize(30, 21)
                                << QList<FuoriPianta>{{Cosa::Locazione, {}, 4, 28},
                                                      {Cosa::Carrello, {}, 22, 22}};
    // The order counts: locations by number, then the trolley, then the rack. The exit at (2, 2)
    // still fits, and the location that was off the floor before is not named again.
    QTest::newRow("the smallest") << QSize(5, 5)
                                  << QList<FuoriPianta>{{Cosa::Locazione, "Filo", 25, 3},
                                                        {Cosa::Locazione, {}, 4, 28},
                                                        {Cosa::Carrello, {}, 22, 22},
                                                        {Cosa::Scaffale, {}, 21, 5}};
}

void TestMagazzino::whatASmallerFloorLeavesOut()
{
    QFETCH(QSize, to);
    QFETCH(QList<FuoriPianta>, outside);
    Modello m;
    m.creaLocazioni();
    m.pianta.ridimensiona(30, 30);
    // The numbers after each name are Pta, row and column, so {"Filo", 1, 3, 25} lies at column
    // 25, row 3.
    scriviLotti(m, {{"Filo", 1, 3, 25}, {"", 0, 28, 4}, {"Lontano", 1, 2, 40}});
    posizionaMarcatori(m, {22, 22}, {2, 2});
    m.pianta.setScaffale(21, 5, true);
    // The rows are passed first here, whereas the QSize holds columns by rows.
    QCOMPARE(fuoriPianta(m, to.height(), to.width()), outside);
}

// Writes the text byte for byte under one fixed name, so a second call replaces the first file. It
// returns a value and so cannot use QVERIFY; when the write fails it ends the program.
QString TestMagazzino::scrivi(const QByteArray& testo) const
{
    const QString nome = m_dir->filePath(QStringLiteral("a-mano.mag"));
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(testo) != testo.size())
        qFatal("cannot write %s", qPrintable(nome));
    return nome;
}

void TestMagazzino::racksRoundTrip()
{
    Modello salvato;
    salvato.creaLocazioni();
    // Each point is a column and a row: three racks in row 2 and one at column 7 of row 20.
    for (const QPoint c : {QPoint(1, 2), QPoint(2, 2), QPoint(20, 2), QPoint(7, 20)})
        salvato.pianta.setScaffale(c.x(), c.y(), true);
    // An earlier save into the same file had racks on rows 3 and 20 as well.
    const QString nome = scrivi("[Magazzino]\r\nScaffali3=#...................\r\n"
                                "Scaffali20=###.................\r\nAltro=1\r\n");
    ProfileFile scritto(nome);
    salvaMagazzino(salvato, {}, scritto);
    QVERIFY(scritto.commit());
    // Row 3 has no rack any more, so its key is removed. Row 20 is rewritten where it stood, the
    // foreign key Altro is kept, and the new row 2 is added at the end. Each character is one
    // column, so column 7 is the seventh.
    QCOMPARE(QString::fromUtf8(scritto.content()),
             QStringLiteral("[Magazzino]\r\nScaffali20=......#.............\r\nAltro=1\r\n"
                            "Scaffali2=##.................#\r\n"));

    Modello letto;
    letto.creaLocazioni();
    letto.pianta.setScaffale(9, 9, true); // the file's racks replace the ones in memory
    std::vector<VoceLista> voci;
    QStringList avvisi;
    caricaMagazzino(ProfileFile(nome), letto, voci, &avvisi);
    QVERIFY(letto.pianta == salvato.pianta);
    QCOMPARE(avvisi, QStringList());

    // A file of today, without racks, loads with none.
    caricaMagazzino(ProfileFile(scrivi("[Magazzino]\r\nArticolo1=A\r\n")), letto, voci);
    // The racks of the load before are still in the model when the second file is read, so their
    // absence must clear them.
    QVERIFY(!letto.pianta.haScaffali());
}

void TestMagazzino::rackRowsAsWritten_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<QList<QPoint>>("scaffali");
    QTest::addColumn<QStringList>("nonValide");
    // The one location lies at column 2, row 4; the rows about a rack under a location depend on
    // that.
    const QByteArray testa = "[Magazzino]\r\nArticolo1=Filo\r\nRiga1=4\r\nCol1=2\r\n";
    QTest::newRow("a row as the save writes it") << testa + "Scaffali4=#...................\r\n"
                                                 << QList<QPoint>{{1, 4}} << QStringList{};
    QTest::newRow("keys in any letter case, values in quotes")
        << testa + "scaffali5=\"...................#\"\r\n"
        << QList<QPoint>{{20, 5}} << QStringList{};
    // The second and third characters are racks and are kept; the row is still named in a note
    // because it does not cover all 20 columns.
    QTest::newRow("too short: the racks it has")
        << testa + "Scaffali6=.##\r\n"
        << QList<QPoint>{{2, 6}, {3, 6}} << QStringList{"Scaffali6"};
    // Nineteen free cells and three racks make 22 characters: the first rack falls on column 20,
    // the other two have no column.
    QTest::newRow("too long: the racks that fit")
        << testa + "Scaffali7=...................###\r\n"
        << QList<QPoint>{{20, 7}} << QStringList{"Scaffali7"};
    // An empty value is a row of the wrong length, so Scaffali9 is named in the note too.
    QTest::newRow("other characters are free cells")
        << testa + "Scaffali8=#X#o................\r\nScaffali9=\r\n"
        << QList<QPoint>{{1, 8}, {3, 8}} << QStringList{"Scaffali8", "Scaffali9"};
    QTest::newRow("a row beyond the floor") << testa + "Scaffali21=####################\r\n"
                                            << QList<QPoint>{} << QStringList{"Scaffali21"};
    // The row has racks in columns 2 and 3. The one in column 2 would stand on the location and
    // gives way without a note, since the key itself is valid.
    QTest::newRow("a rack under a location is freed")
        << testa + "Scaffali4=.##.................\r\n"
        << QList<QPoint>{{3, 4}} << QStringList{};
    // The count "x" makes the load throw, yet the rack on the location must be gone by then.
    QTest::newRow("also when a lot count ends the load")
        << testa + "Scaffali4=.##.................\r\nListaPrelievo0=Filo\r\n"
                   "PartiteListaPrelievo0=x\r\n"
        << QList<QPoint>{{3, 4}} << QStringList{};
}

void TestMagazzino::rackRowsAsWritten()
{
    QFETCH(QByteArray, testo);
    QFETCH(QList<QPoint>, scaffali);
    QFETCH(QStringList, nonValide);
    Modello m;
    m.creaLocazioni();
    std::vector<VoceLista> voci;
    QStringList avvisi;
    // In the row with the bad lot count the load throws; the checks below then look at what was
    // read up to that point.
    try {
        caricaMagazzino(ProfileFile(scrivi(testo)), m, voci, &avvisi);
    } catch (const AppError&) {
    }
    // Collected row by row and within a row by column, so the expected points must be listed in
    // that order.
    QList<QPoint> letti;
    for (int r = 1; r <= m.pianta.righe(); ++r) {
        for (int c = 1; c <= m.pianta.colonne(); ++c) {
            if (m.pianta.scaffale(c, r))
                letti << QPoint(c, r);
        }
    }
    QCOMPARE(letti, scaffali);
    // One note names every key that was not valid.
    QCOMPARE(avvisi.size(), nonValide.isEmpty() ? 0 : 1);
    // The quotes are part of what is looked for, so that a key is not found inside a longer one.
    for (const QString& chiave : nonValide)
        QVERIFY2(avvisi.front().contains(u'"' + chiave + u'"'), qPrintable(avvisi.front()));
    QCOMPARE(m.Locazioni[1]->Articolo, ShortString("Filo")); // nothing else of the file is lost
}

// Runs with a QCoreApplication alone, so nothing called from these tests may create a widget.
QTEST_GUILESS_MAIN(TestMagazzino)
#include "tst_magazzino.moc"

#include "core/file/magazzino.h"
#include "core/file/profilo.h"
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

private:
    QString scrivi(const QByteArray& testo) const;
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
    scriviLotti(salvato, {{"Filo 1", 1, 2, 3}, {"Filo 2", 1, 4, 5}, {"Filo 1", 2, 6, 7}});
    salvato.Locazioni[2]->Qta = 42;
    const QStringList lista{QStringLiteral("Filo 2"), QStringLiteral("Filo 1")};
    contaPartite(salvato, lista);
    posizionaMarcatori(salvato, {9, 8}, {0, 0}); // the exit is not placed

    const QString nome = m_dir->filePath(QStringLiteral("w.mag"));
    ProfileFile scritto(nome);
    salvaMagazzino(salvato, lista, scritto);
    QVERIFY(scritto.commit());

    Modello letto;
    letto.creaLocazioni();
    letto.ColUscita = 5; // a missing key places nothing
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
    QCOMPARE(voci[0].partite, std::optional<qint16>(1));
    QCOMPARE(voci[1].partite, std::optional<qint16>(2));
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
    m.Locazioni[3]->Articolo = QStringLiteral("prima");
    std::vector<VoceLista> voci;
    QVERIFY_THROWS_EXCEPTION(AppError, caricaMagazzino(ProfileFile(nome), m, voci));

    // Location 1 and entry 0 are read; entry 1 is appended without its count; location 3,
    // after the failure, is not read.
    QCOMPARE(m.Locazioni[1]->Articolo, ShortString("A"));
    QCOMPARE(m.Locazioni[3]->Articolo, ShortString("prima"));
    QCOMPARE(int(voci.size()), 2);
    QCOMPARE(voci[1].testo, QStringLiteral("C"));
    QVERIFY(!voci[1].partite);
    QCOMPARE(m.NumCombinazioni, 1);
}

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
    for (const QPoint c : {QPoint(1, 2), QPoint(2, 2), QPoint(20, 2), QPoint(7, 20)})
        salvato.pianta.setScaffale(c.x(), c.y(), true);
    // An earlier save into the same file had racks on rows 3 and 20 as well.
    const QString nome = scrivi("[Magazzino]\r\nScaffali3=#...................\r\n"
                                "Scaffali20=###.................\r\nAltro=1\r\n");
    ProfileFile scritto(nome);
    salvaMagazzino(salvato, {}, scritto);
    QVERIFY(scritto.commit());
    QCOMPARE(QString::fromUtf8(scritto.content()),
             QStringLiteral("[Magazzino]\r\nScaffali20=......#.............\r\nAltro=1\r\n"
                            "Scaffali2=##.................#\r\n"));

    Modello letto;
    letto.creaLocazioni();
    letto.pianta.setScaffale(9, 9, true); // the file's racks replace the ones in memory
    std::vector<VoceLista> voci;
    QStringList nonValide;
    caricaMagazzino(ProfileFile(nome), letto, voci, &nonValide);
    QVERIFY(letto.pianta == salvato.pianta);
    QVERIFY(nonValide.isEmpty());

    // A file of today, without racks, loads with none.
    caricaMagazzino(ProfileFile(scrivi("[Magazzino]\r\nArticolo1=A\r\n")), letto, voci);
    QVERIFY(!letto.pianta.haScaffali());
}

void TestMagazzino::rackRowsAsWritten_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<QList<QPoint>>("scaffali");
    QTest::addColumn<QStringList>("nonValide");
    const QByteArray testa = "[Magazzino]\r\nArticolo1=Filo\r\nRiga1=4\r\nCol1=2\r\n";
    QTest::newRow("a row as the save writes it") << testa + "Scaffali4=#...................\r\n"
                                                 << QList<QPoint>{{1, 4}} << QStringList{};
    QTest::newRow("keys in any letter case, values in quotes")
        << testa + "scaffali5=\"...................#\"\r\n"
        << QList<QPoint>{{20, 5}} << QStringList{};
    QTest::newRow("too short: the racks it has")
        << testa + "Scaffali6=.##\r\n"
        << QList<QPoint>{{2, 6}, {3, 6}} << QStringList{"Scaffali6"};
    QTest::newRow("too long: the racks that fit")
        << testa + "Scaffali7=...................###\r\n"
        << QList<QPoint>{{20, 7}} << QStringList{"Scaffali7"};
    QTest::newRow("other characters are free cells")
        << testa + "Scaffali8=#X#o................\r\nScaffali9=\r\n"
        << QList<QPoint>{{1, 8}, {3, 8}} << QStringList{"Scaffali8", "Scaffali9"};
    QTest::newRow("a row beyond the floor") << testa + "Scaffali21=####################\r\n"
                                            << QList<QPoint>{} << QStringList{"Scaffali21"};
    QTest::newRow("a rack under a location is freed")
        << testa + "Scaffali4=.##.................\r\n"
        << QList<QPoint>{{3, 4}} << QStringList{};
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
    QStringList chiavi;
    try {
        caricaMagazzino(ProfileFile(scrivi(testo)), m, voci, &chiavi);
    } catch (const AppError&) {
    }
    QList<QPoint> letti;
    for (int r = 1; r <= m.pianta.righe(); ++r) {
        for (int c = 1; c <= m.pianta.colonne(); ++c) {
            if (m.pianta.scaffale(c, r))
                letti << QPoint(c, r);
        }
    }
    QCOMPARE(letti, scaffali);
    QCOMPARE(chiavi, nonValide);
    QCOMPARE(m.Locazioni[1]->Articolo, ShortString("Filo")); // nothing else of the file is lost
}

QTEST_GUILESS_MAIN(TestMagazzino)
#include "tst_magazzino.moc"

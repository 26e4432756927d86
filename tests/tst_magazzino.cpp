#include "core/file/magazzino.h"
#include "core/file/profilo.h"
#include "core/text/apperror.h"
#include "support/magazzinoprova.h"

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

private:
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

QTEST_GUILESS_MAIN(TestMagazzino)
#include "tst_magazzino.moc"

#include "app/Comune/errorreport.h"
#include "core/model/modello.h"
#include "core/text/apptitle.h"
#include "programma.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// Hostile warehouse files: each one is loaded with "Ricarica" into a fresh program, then
// "&Ricerca" is clicked when the guidance enables it and the walk is played to its end. Every
// file either loads or is refused with one clear message, and what follows stays sound: no
// crash, no endless walk, no flood of messages, and "&Ricerca" usable again at the end.
class TestFiliOstili : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void hostileFile_data();
    void hostileFile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// What "&Ricerca" does after the load.
enum class Ricerca {
    Disabilitata,   // the guidance left it disabled: a marker is missing or the pick list is empty
    Rifiutata,      // one error message explains why there is nothing to search
    LottoMancante,  // the pick list names a lot no location bears: one message, no walk
    Percorso,       // a route is found and the walk ends on the exit
    NessunPercorso, // every route is longer than the 30000 cells a search starts from: none is
                    // taken, nothing is walked, and nothing is shown but the counts
    FuoriPianta,    // a lot or a marker lies off the floor: one warning names it, no route
};
Q_DECLARE_METATYPE(Ricerca)

namespace {

using Chiavi = QList<QPair<QByteArray, QByteArray>>;

// A small sound warehouse: trolley (2, 2), exit (9, 9), "Filo" at row 3, column 5, picked once.
Chiavi base()
{
    return {{"ColCarrello", "2"},
            {"RigaCarrello", "2"},
            {"ColUscita", "9"},
            {"RigaUscita", "9"},
            {"Articolo1", "Filo"},
            {"Pta1", "1"},
            {"Riga1", "3"},
            {"Col1", "5"},
            {"Qta1", "10"},
            {"ListaPrelievo0", "Filo"},
            {"PartiteListaPrelievo0", "1"}};
}

Chiavi con(Chiavi chiavi, const QByteArray& chiave, const QByteArray& valore)
{
    for (auto& kv : chiavi) {
        if (kv.first == chiave) {
            kv.second = valore;
            return chiavi;
        }
    }
    chiavi.append({chiave, valore});
    return chiavi;
}

QByteArray sezione(const Chiavi& chiavi)
{
    QByteArray testo = "[Magazzino]\r\n";
    for (const auto& [chiave, valore] : chiavi)
        testo += chiave + '=' + valore + "\r\n";
    return testo;
}

QByteArray sezione()
{
    return sezione(base());
}

// Bytes with no structure at all, the same on every run.
QByteArray binario(int size)
{
    QByteArray bytes(size, '\0');
    quint32 x = 2463534242u;
    for (char& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = char(x & 0xFF);
    }
    return bytes;
}

QByteArray molteSezioni(int quante, const QByteArray& nome)
{
    QByteArray testo;
    for (int i = 0; i < quante; ++i)
        testo += '[' + nome + (nome == "Magazzino" ? QByteArray() : QByteArray::number(i)) +
                 "]\r\nArticolo1=Altro\r\nListaPrelievo0=Altro\r\n";
    return testo;
}

} // namespace

void TestFiliOstili::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFiliOstili::hostileFile_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("erroreCarico"); // the load's one message, or empty for none
    QTest::addColumn<QString>("articolo1");    // location 1's article after the load
    QTest::addColumn<int>("voci");             // pick-list entries after the load
    QTest::addColumn<Ricerca>("ricerca");
    QTest::addColumn<QString>("parola"); // in the search's or the walk's message

    const QString nessuno;
    const QString filo = QStringLiteral("Filo");
    const QString fuori = QStringLiteral("List index out of bounds.");

    // Size and shape of the file.
    QByteArray grande = "[Altro]\r\n";
    for (int i = 0; grande.size() < 4 * 1024 * 1024; ++i)
        grande += "Chiave" + QByteArray::number(i) + "=un valore qualunque, ripetuto\r\n";
    QTest::newRow("several megabytes before the section")
        << grande + sezione() << nessuno << filo << 1 << Ricerca::Percorso << nessuno;
    QTest::newRow("binary file reads as an empty warehouse")
        << binario(256 * 1024) << nessuno << nessuno << 0 << Ricerca::Disabilitata << nessuno;
    QTest::newRow("binary garbage after the section is no part of it")
        << sezione() + binario(64 * 1024) << nessuno << filo << 1 << Ricerca::Percorso << nessuno;
    QTest::newRow("NUL byte before the section")
        << QByteArray("\0\0\0\r\n", 5) + sezione() << nessuno << filo << 1 << Ricerca::Percorso
        << nessuno;
    const QByteArray conNul("Fi\0lo", 5);
    QTest::newRow("NUL byte inside the names")
        << sezione(con(con(base(), "Articolo1", conNul), "ListaPrelievo0", conNul)) << nessuno
        << QString::fromLatin1(conNul) << 1 << Ricerca::Percorso << nessuno;
    QTest::newRow("very long lines") << "; " + QByteArray(1'000'000, 'x') + "\r\n" +
                                            sezione(con(base(), "Nota", QByteArray(1'000'000, 'y')))
                                     << nessuno << filo << 1 << Ricerca::Percorso << nessuno;
    const QByteArray lungo(10'000, 'L');
    QTest::newRow("value of 10000 characters is cut like its pick-list entry")
        << sezione(con(con(base(), "Articolo1", lungo), "ListaPrelievo0", lungo)) << nessuno
        << QString(255, u'L') << 1 << Ricerca::Percorso << nessuno;
    QTest::newRow("ten thousand sections before it")
        << molteSezioni(10'000, "S") + sezione() << nessuno << filo << 1 << Ricerca::Percorso
        << nessuno;
    QTest::newRow("ten thousand sections of the same name: the first counts")
        << sezione() + molteSezioni(9'999, "Magazzino") << nessuno << filo << 1 << Ricerca::Percorso
        << nessuno;

    // Lot counts.
    const auto partite = [](const QByteArray& v) {
        return sezione(con(base(), "PartiteListaPrelievo0", v));
    };
    QTest::newRow("lot count 0 would divide by zero")
        << partite("0") << nessuno << filo << 1 << Ricerca::Rifiutata << "partite";
    QTest::newRow("lot count -1 would never end")
        << partite("-1") << nessuno << filo << 1 << Ricerca::Rifiutata << "partite";
    QTest::newRow("lot count 32767: the exact search takes the one lot there is")
        << partite("32767") << nessuno << filo << 1 << Ricerca::Percorso << nessuno;
    QTest::newRow("lot count 32768 wraps to -32768")
        << partite("32768") << nessuno << filo << 1 << Ricerca::Rifiutata << "partite";
    QTest::newRow("lot count that is no number stops the load")
        << partite("tre") << "'tre' is not a valid integer value." << filo << 1
        << Ricerca::Disabilitata << nessuno;

    // Rows and columns of a location.
    const auto cella = [](const QByteArray& chiave, const QByteArray& v) {
        return sezione(con(base(), chiave, v));
    };
    // A location drawn off the floor loads as it is, and the load says so; no walk reaches it.
    const auto fuoriDal = [](int riga, int col) {
        return QStringLiteral("La locazione \"Filo\" (locazione 1, riga %1, colonna %2) è fuori "
                              "dal magazzino, che ha 20 righe e 20 colonne: è stata caricata "
                              "com'è, ma nessun percorso la raggiunge.")
            .arg(riga)
            .arg(col);
    };
    const QString nessunPassaggio = QStringLiteral("fuori dalla pianta");
    QTest::newRow("location row -1 is refused by the map")
        << cella("Riga1", "-1") << fuori << filo << 1 << Ricerca::Disabilitata << nessuno;
    QTest::newRow("location column -1: not on the map, and no walk reaches it")
        << cella("Col1", "-1") << nessuno << filo << 1 << Ricerca::FuoriPianta << nessunPassaggio;
    QTest::newRow("location row 0, the header row") << cella("Riga1", "0") << fuoriDal(0, 5) << filo
                                                    << 1 << Ricerca::FuoriPianta << nessunPassaggio;
    QTest::newRow("location column 0, the header column")
        << cella("Col1", "0") << nessuno << filo << 1 << Ricerca::FuoriPianta << nessunPassaggio;
    QTest::newRow("location row 21, past the map")
        << cella("Riga1", "21") << fuoriDal(21, 5) << filo << 1 << Ricerca::FuoriPianta
        << nessunPassaggio;
    QTest::newRow("location column 21, past the map")
        << cella("Col1", "21") << fuoriDal(3, 21) << filo << 1 << Ricerca::FuoriPianta
        << nessunPassaggio;
    QTest::newRow("location row 32767") << cella("Riga1", "32767") << fuoriDal(32767, 5) << filo
                                        << 1 << Ricerca::FuoriPianta << nessunPassaggio;
    QTest::newRow("location column 32767") << cella("Col1", "32767") << fuoriDal(3, 32767) << filo
                                           << 1 << Ricerca::FuoriPianta << nessunPassaggio;

    // Rows and columns of the markers.
    QTest::newRow("exit row -1 is refused by the map")
        << cella("RigaUscita", "-1") << fuori << filo << 1 << Ricerca::Disabilitata << nessuno;
    QTest::newRow("trolley column -1 leaves it not placed")
        << cella("ColCarrello", "-1") << nessuno << filo << 1 << Ricerca::Disabilitata << nessuno;
    QTest::newRow("exit column 0 leaves it not placed")
        << cella("ColUscita", "0") << nessuno << filo << 1 << Ricerca::Disabilitata << nessuno;
    QTest::newRow("trolley row 0, the header row") << cella("RigaCarrello", "0") << nessuno << filo
                                                   << 1 << Ricerca::FuoriPianta << nessunPassaggio;
    QTest::newRow("exit column 21, past the map")
        << cella("ColUscita", "21") << nessuno << filo << 1 << Ricerca::FuoriPianta
        << QStringLiteral("l'uscita (riga 9, colonna 21, fuori dalla pianta)");
    QTest::newRow("exit row 32767") << cella("RigaUscita", "32767") << nessuno << filo << 1
                                    << Ricerca::FuoriPianta << nessunPassaggio;

    // The pick list.
    QTest::newRow("pick list naming no record")
        << sezione(con(base(), "ListaPrelievo0", "Nessuno")) << nessuno << filo << 1
        << Ricerca::LottoMancante << "Errore: Articolo :0) Nessuno Numero partita1";
    Chiavi dieci = base();
    for (int k = 1; k < 10; ++k)
        dieci.append({"ListaPrelievo" + QByteArray::number(k), "Filo"});
    QTest::newRow("the same name ten times, one lot: 10! routes over one cell")
        << sezione(dieci) << nessuno << filo << 10 << Ricerca::Percorso << nessuno;
    for (int k = 0; k < 10; ++k)
        dieci.append({"PartiteListaPrelievo" + QByteArray::number(k), "2"});
    QTest::newRow("the same name ten times, two lots each: the exact search, one lot")
        << sezione(dieci) << nessuno << filo << 10 << Ricerca::Percorso << nessuno;
}

void TestFiliOstili::hostileFile()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, erroreCarico);
    QFETCH(QString, articolo1);
    QFETCH(int, voci);
    QFETCH(Ricerca, ricerca);
    QFETCH(QString, parola);

    const QString file = m_dir->filePath(QStringLiteral("ostile.mag"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(contenuto), contenuto.size());
    }
    Programma p;
    p.dialogs.files.enqueue(file);
    p.action("Ricarica1")->trigger();

    if (erroreCarico.isEmpty()) {
        QCOMPARE(p.dialogs.texts(), QStringList());
    } else {
        QCOMPARE(p.dialogs.texts(), QStringList{erroreCarico});
        QCOMPARE(p.dialogs.messages.first().caption, ApplicationTitle.left(63));
    }
    QCOMPARE(p.m().Locazioni[1]->Articolo.text(), articolo1);
    QCOMPARE(p.lista->DstList()->count(), voci);
    for (int i = 1; i <= NumLocazioni; ++i)
        QVERIFY(p.m().Locazioni[i]->Articolo.text().size() <= 255);
    for (int k = 0; k < voci; ++k)
        QVERIFY(p.lista->DstList()->item(k)->text().size() <= 255);

    QAbstractButton* cerca = p.button("Ricerca");
    QCOMPARE(cerca->isEnabled(), ricerca != Ricerca::Disabilitata);
    if (ricerca == Ricerca::Disabilitata)
        return;

    p.dialogs.messages.clear();
    QTest::mouseClick(cerca, Qt::LeftButton);
    auto* timer = p.main->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QCOMPARE(timer->isActive(), ricerca == Ricerca::Percorso);

    // The walk, tick by tick as Timer1 would run it, with a bound far above the longest one.
    int tick = 0;
    for (; timer->isActive() && tick < 200'000; ++tick)
        guarded([&] { p.main->Timer1Timer(); });
    QVERIFY2(!timer->isActive(), "the walk did not end");

    if (ricerca == Ricerca::NessunPercorso) {
        QCOMPARE(p.dialogs.texts(), QStringList());
        QCOMPARE(p.label("Label1"), QString());
        QVERIFY(p.label("Label2").startsWith(QStringLiteral(" Considerate 1 Combinazioni,")));
    } else if (ricerca == Ricerca::Percorso) {
        QCOMPARE(p.dialogs.texts(), QStringList());
        // The route's text, whole or cut at 255 characters; past the exhaustive search's
        // limits after the line on what is proven of the length.
        static const QRegularExpression linea(QStringLiteral("^Lunghezza: [^\r]*\r\n"));
        const QString testo = p.label("Label1").remove(linea);
        QVERIFY2(testo.endsWith(QStringLiteral(" case")) || testo.size() == 255,
                 qPrintable(p.label("Label1")));
        QCOMPARE(p.m().ColCarrello, p.m().ColUscita);
        QCOMPARE(p.m().RigaCarrello, p.m().RigaUscita);
    } else {
        QCOMPARE(p.dialogs.messages.size(), 1);
        QVERIFY2(p.dialogs.messages.first().text.contains(parola),
                 qPrintable(p.dialogs.messages.first().text));
        QCOMPARE(p.dialogs.messages.first().type,
                 ricerca == Ricerca::FuoriPianta ? MessageType::Warning : MessageType::Error);
    }
    QVERIFY(cerca->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
}

QTEST_MAIN(TestFiliOstili)
#include "tst_filiostili.moc"

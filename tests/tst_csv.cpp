/*
 * Feeds byte strings and files to the CSV reader, hands its table to the location and pick list
 * importers, and compares the outcome as text with the expected one. Two formatters turn accepted
 * and refused rows into one-line strings, so a failing comparison shows the whole result at once.
 * The importers take the table that leggiCsv or leggiFileCsv returns, so a refusal by the reader
 * has to travel through them. Other tests go the opposite way, from a model or a route to bytes,
 * and one of these reads the bytes back. The example file is also compared with its copies in the
 * guides.
 */
#include "core/csv/csv.h"
#include "core/csv/locazionicsv.h"
#include "core/model/modello.h"
#include "core/model/pianta.h"
#include "core/route/pickroute.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// CSV files of locations and pick lists, as spreadsheets on either system write them.
class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the _data suffix before its partner and then runs the partner
    // once per row, so the two names must stay paired.
    void reader_data();
    void reader();
    void refusedWhole_data();
    void refusedWhole();
    void locations_data();
    void locations();
    void exportReadsBackUnchanged();
    void exampleFile();
    void exampleShownInTheGuides();
    void boundedFiles();
    void pickList_data();
    void pickList();
    void route();
};

namespace {

// The records as one text: "line:field|field" per record, records joined by " / ".
QString mostra(const TabellaCsv& t)
{
    QStringList righe;
    for (const RecordCsv& r : t.record)
        righe << QString::number(r.linea) + u':' + r.campi.join(u'|');
    return righe.join(QStringLiteral(" / "));
}

QString mostra(const ImportazioneLocazioni& imp)
{
    QStringList righe;
    for (const LocazioneCsv& b : imp.buone) {
        const TLocazione& L = b.locazione;
        righe << QStringLiteral("%1:%2,%3,%4,%5,%6")
                     .arg(b.linea)
                     .arg(L.Articolo.text())
                     .arg(L.Pta)
                     .arg(L.Riga)
                     .arg(L.Col)
                     .arg(L.Qta);
    }
    return righe.join(QStringLiteral(" / "));
}

// Shows the refused rows as "line:reason". An empty string means that nothing was refused, which
// is how the round trip and the example file check for it.
QString scarti(const ImportazioneLocazioni& imp)
{
    QStringList righe;
    for (const ScartoCsv& s : imp.scartate)
        righe << QString::number(s.linea) + u':' + s.motivo;
    return righe.join(QStringLiteral(" / "));
}

// Takes the bytes as written, without converting them, but stops at the first NUL. Rows with zeros
// in their data must use the QByteArray constructor that takes a length.
QByteArray latin(const char* text)
{
    return QByteArray(text);
}

} // namespace

// The separator and encoding columns hold what leggiCsv worked out by itself; the test passes it
// nothing but the bytes.
void TestCsv::reader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("encoding");

    QTest::newRow("semicolon, CR LF") << latin("a;b;c\r\nd;e;f\r\n") << "1:a|b|c / 2:d|e|f"
                                      << ";"
                                      << "UTF-8";
    QTest::newRow("comma, LF, no last line end") << latin("a,b\nc,d") << "1:a|b / 2:c|d"
                                                 << ","
                                                 << "UTF-8";
    // Two tabs against one semicolon on the first line: the tab wins and "c;x" stays a single
    // field.
    QTest::newRow("tab") << latin("a\tb\tc;x\nc\td") << "1:a|b|c;x / 2:c|d"
                         << "\t"
                         << "UTF-8";
    QTest::newRow("old Mac CR") << latin("a;b\rc;d\r") << "1:a|b / 2:c|d"
                                << ";"
                                << "UTF-8";
    // Four commas against two semicolons, so the decimal commas split too and "1,5;2,5" falls
    // apart into "1", "5;2" and "5".
    QTest::newRow("more commas than semicolons") << latin("1,5;2,5;3,5,x\n") << "1:1|5;2|5;3|5|x"
                                                 << ","
                                                 << "UTF-8";
    QTest::newRow("a tie goes to the semicolon") << latin("a;b,c\n") << "1:a|b,c"
                                                 << ";"
                                                 << "UTF-8";
    // With no separator to count, the reader still reports the semicolon, the same choice as in a
    // tie.
    QTest::newRow("one column") << latin("Dado\nVite\n") << "1:Dado / 2:Vite"
                                << ";"
                                << "UTF-8";
    QTest::newRow("quoted separator and doubled quote")
        << latin("\"a;b\";\"say \"\"hi\"\"\";c\n") << "1:a;b|say \"hi\"|c"
        << ";"
        << "UTF-8";
    // Counting the quoted part would give three commas against one semicolon and the wrong
    // separator.
    QTest::newRow("separators inside quotes do not count")
        << latin("\"a,b,c,d\";e\n") << "1:a,b,c,d|e"
        << ";"
        << "UTF-8";
    QTest::newRow("line break inside quotes, next record's line")
        << latin("\"two\r\nlines\";x\r\ny;z\r\n") << "1:two\r\nlines|x / 3:y|z"
        << ";"
        << "UTF-8";
    QTest::newRow("empty quoted field at the end") << latin("a;\"\"\n") << "1:a|"
                                                   << ";"
                                                   << "UTF-8";
    // A quote opens a quoted field only as its first character; further in, as in the inches of
    // 12", it is plain text.
    QTest::newRow("stray quote inside a field is a character")
        << latin("12\";4\"x\n") << "1:12\"|4\"x"
        << ";"
        << "UTF-8";
    QTest::newRow("text after a closing quote is kept") << latin("\"ab\"cd;e\n") << "1:abcd|e"
                                                        << ";"
                                                        << "UTF-8";
    QTest::newRow("blank records are skipped, lines still counted")
        << latin("a;b\n\n;\n ; \nc;d\n") << "1:a|b / 5:c|d"
        << ";"
        << "UTF-8";
    QTest::newRow("blanks inside fields are kept") << latin(" a ;b\n") << "1: a |b"
                                                   << ";"
                                                   << "UTF-8";
    // The literal is split after the BOM because a hex escape takes in every hex digit that
    // follows: "\xBFCaff" would be read as one escape. Other literals here are split for the same
    // reason.
    QTest::newRow("UTF-8 with BOM") << latin("\xEF\xBB\xBF"
                                             "Caff\xC3\xA8;1\n")
                                    << QStringLiteral("1:Caffè|1") << ";"
                                    << "UTF-8";
    QTest::newRow("a second BOM, of a file put after another") << latin("a;b\r\n\xEF\xBB\xBF"
                                                                        "c;d\r\n")
                                                               << "1:a|b / 2:c|d"
                                                               << ";"
                                                               << "UTF-8";
    QTest::newRow("UTF-8 without BOM")
        << latin("Caff\xC3\xA8;\xE2\x82\xAC\n") << QStringLiteral("1:Caffè|€") << ";"
        << "UTF-8";
    // 0xE8 followed by a semicolon is no valid UTF-8 sequence, which makes the reader fall back to
    // Windows-1252, where 0x80 is the euro sign and 0x93 and 0x94 are curly quotes.
    QTest::newRow("Windows-1252: not valid UTF-8")
        << latin("Caff\xE8;\x80;\x93x\x94\r\n") << QStringLiteral("1:Caffè|€|“x”") << ";"
        << "Windows-1252";
    // The length is given because the text holds zero bytes: 2 for the BOM and 4 characters of 2
    // bytes make 10.
    QTest::newRow("UTF-16 little-endian with BOM, tabs") << QByteArray("\xFF\xFE"
                                                                       "a\0\t\0\xE8\0\n\0",
                                                                       10)
                                                         << QStringLiteral("1:a|è") << "\t"
                                                         << "UTF-16";
}

// The error is compared first, so an unexpected refusal shows up with its own message and not as a
// puzzling difference in the records.
void TestCsv::reader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, records);
    QFETCH(QString, separator);
    QFETCH(QString, encoding);
    const TabellaCsv t = leggiCsv(bytes);
    QCOMPARE(t.errore, QString());
    QCOMPARE(mostra(t), records);
    QCOMPARE(QString(t.separatore), separator);
    QCOMPARE(t.codifica, encoding);
}

void TestCsv::refusedWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << QByteArray() << "il file è vuoto";
    // Blank records are skipped before the file is judged, so one that holds nothing else counts
    // as empty.
    QTest::newRow("only a BOM and line ends")
        << latin("\xEF\xBB\xBF\r\n\r\n;;\r\n") << "il file è vuoto";
    QTest::newRow("binary with NUL")
        << QByteArray("PK\3\4\0\0\x14\0", 8) << "non è un file di testo (contiene byte nulli)";
    // There is no NUL in these bytes, so they pass the check of the row above and reach the one
    // for control characters.
    QTest::newRow("control characters") << latin("\x7F"
                                                 "ELF\x02\x01\x01")
                                        << "non è un file di testo (contiene caratteri di "
                                           "controllo)";
    // The message gives the line where the quote opens, 2, and not the end of the file, where the
    // reader finds out that it is missing.
    QTest::newRow("quote never closed")
        << latin("a;b\n\"c;d\ne;f\n") << "le virgolette aperte alla riga 2 non si chiudono";
    // 99,999 separators make 100,000 fields, far beyond the limit of 1000 that the message names.
    QTest::newRow("a line of 100,000 fields") << QByteArray(99999, ';') + "\n"
                                              << "la riga 1 ha più di 1000 campi";
    QTest::newRow("too many records")
        << QByteArray("a\n").repeated(10001) << "il file ha più di 10000 righe";
    // One byte over 2 MB. The size is rounded up to 2049 KB; rounded down, the message would call
    // 2048 KB too large against a limit of 2048 KB.
    QTest::newRow("too large") << QByteArray(2 * 1024 * 1024 + 1, 'a')
                               << "il file è troppo grande: 2049 KB, al massimo 2048 KB";
}

// A refusal leaves no records behind, even where good ones came before the fault, as "a;b" does in
// the unclosed quote row.
void TestCsv::refusedWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const TabellaCsv t = leggiCsv(bytes);
    QCOMPARE(t.errore, error);
    QVERIFY(t.record.isEmpty());
}

// Two kinds of failure are kept apart: "refused" lists single rows that were left out while the
// others are taken, "error" is the reason why the file as a whole gives nothing.
void TestCsv::locations_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("error");

    QTest::newRow("the export's header")
        << latin("Articolo;Partita;Riga;Colonna;Kg\r\nFilo 1;1;2;3;57\r\n") << "2:Filo 1,1,2,3,57"
        << ""
        << "";
    // Without a header the fields go by position: article, lot, row, column, quantity. The first
    // line is then data, and a quantity of 0 is accepted.
    QTest::newRow("no header, in order")
        << latin("Filo 1;1;2;3;57\nFilo 2;2;4;5;0\n") << "1:Filo 1,1,2,3,57 / 2:Filo 2,2,4,5,0"
        << ""
        << "";
    // Columns are found by name: 7 is the quantity, 3 the column and 2 the row. The unknown column
    // is ignored, so its "x" is not refused as a bad number.
    QTest::newRow("header in another order, case and accents aside")
        << latin("kg,COLONNA,riga,Quantit\xC3\xA0 no,articolo,partita\n7,3,2,x,Dado,4\n")
        << "2:Dado,4,2,3,7"
        << ""
        << "";
    QTest::newRow("the setup table's own headers, extra column ignored")
        << latin("Articolo\tPta\tRiga\tCol.\tQta [Kg]\tNote\nVite\t1\t5\t6\t9\tnuova\n")
        << "2:Vite,1,5,6,9"
        << ""
        << "";
    // The lot counts up separately for each article: A gets 1 and then 2, B gets 1 in between. The
    // quantity column is missing as well and becomes 0.
    QTest::newRow("no Partita column: lots numbered per article")
        << latin("Articolo;Riga;Colonna\nA;1;1\nB;2;2\nA;3;3\n")
        << "2:A,1,1,1,0 / 3:B,1,2,2,0 / 4:A,2,3,3,0"
        << ""
        << "";
    QTest::newRow("blanks around numbers, a leading plus")
        << latin("A; 1 ;+2;3 ;4\n") << "1:A,1,2,3,4"
        << ""
        << "";
    // Blanks around an article belong to its name, while those around a number are dropped, as the
    // row above shows.
    QTest::newRow("article kept with its blanks and quotes")
        << latin("\" Dado \";1;1;1;1\n\"Vite \"\"M6\"\"\";1;2;2;1\n")
        << "1: Dado ,1,1,1,1 / 2:Vite \"M6\",1,2,2,1"
        << ""
        << "";
    // Each row after the first has one fault, so that each reason appears by itself. 32767 is the
    // largest qint16, the type the numbers are stored in; 40000 would not fit.
    QTest::newRow("every kind of bad row")
        << latin("Articolo;Partita;Riga;Colonna;Kg\n"
                 "A;1;1;1;5\n"
                 "B;x;1;1;5\n"
                 "C;1;1;1;12,5\n"
                 "D;1;21;1;5\n"
                 "E;1;1;0;5\n"
                 ";1;2;2;5\n"
                 "G;1;2\n"
                 "H;1;;1;5\n"
                 "I;-1;1;1;5\n"
                 "J;1;1;1;40000\n")
        << "2:A,1,1,1,5"
        << "3:Partita \"x\" non è un numero intero da 0 a 32767 / "
           "4:Kg \"12,5\" non è un numero intero da 0 a 32767 / "
           "5:la cella (riga 21, colonna 1) è fuori dal magazzino di 20 × 20 / "
           "6:la cella (riga 1, colonna 0) è fuori dal magazzino di 20 × 20 / "
           "7:manca l'articolo / "
           "8:ha 3 campi, l'intestazione 5 / "
           "9:manca il numero di Riga / "
           "10:Partita \"-1\" non è un numero intero da 0 a 32767 / "
           "11:Kg \"40000\" non è un numero intero da 0 a 32767"
        << "";
    {
        // Builds 202 rows, of which row 150 lies outside the warehouse. Rows 1 to 201 without it
        // are exactly 200 locations, so row 202 is the first with no room left. The "taken" text
        // stays empty because locations() compares just the count for a result this long.
        QByteArray molte;
        for (int i = 1; i <= MaxLocazioni + 2; ++i)
            molte += "A" + QByteArray::number(i) + ";1;1;1;1\n";
        molte.replace("A150;1;1;1;1", "A150;1;1;99;1"); // a refused row leaves room for one more
        QTest::newRow("more than 200 locations")
            << molte << ""
            << "150:la cella (riga 1, colonna 99) è fuori dal magazzino di 20 × 20 / "
               "202:il magazzino ha già 200 locazioni, il massimo"
            << "";
    }
    QTest::newRow("no header, too few fields")
        << latin("A;1;1;1\n") << ""
        << "1:ha 4 campi invece di 5 (Articolo, Partita, Riga, Colonna, Kg)"
        << "";
    QTest::newRow("header only") << latin("Articolo;Partita;Riga;Colonna;Kg\r\n") << ""
                                 << ""
                                 << "il file ha l'intestazione ma nessuna locazione";
    // Colonna is required, whereas the files without Partita or Kg above are accepted. The whole
    // file is refused, with no list of rows.
    QTest::newRow("header without a needed column")
        << latin("Articolo;Partita;Riga;Kg\nA;1;1;1\n") << ""
        << ""
        << "l'intestazione non ha la colonna \"Colonna\"";
    QTest::newRow("the reader's refusal") << QByteArray() << ""
                                          << ""
                                          << "il file è vuoto";
}

void TestCsv::locations()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, taken);
    QFETCH(QString, refused);
    QFETCH(QString, error);
    // The cells are checked against the plan passed in; the default one is the 20 × 20 warehouse
    // that the messages mention.
    const ImportazioneLocazioni imp = leggiLocazioniCsv(leggiCsv(bytes), Pianta());
    QCOMPARE(imp.errore, error);
    if (imp.buone.size() <= 10)
        QCOMPARE(mostra(imp), taken);
    else
        QCOMPARE(imp.buone.size(), MaxLocazioni);
    QCOMPARE(scarti(imp), refused);
    // Rows taken and rows refused must add up to the rows counted, so that none is dropped without
    // a word. A file refused as a whole is left out of this check.
    if (error.isEmpty())
        QCOMPARE(imp.righe, imp.buone.size() + imp.scartate.size());
}

// Writes a full set of awkward locations and reads it back, so writer and reader must agree on
// quoting, encoding, header and order.
void TestCsv::exportReadsBackUnchanged()
{
    Modello m;
    m.creaLocazioni();
    m.dimensionaLocazioni(MaxLocazioni);
    // Rows go up to 60 and columns beyond 20, so the default plan would refuse many of them. The
    // same enlarged plan is passed to the import below.
    m.pianta.ridimensiona(60, 60);
    // Separator and quotes, a leading blank, a line break, and a euro sign with a comma: text that
    // would be damaged without quoting, with trimming, or in a wrong encoding.
    const QStringList nomi{QStringLiteral("Caffè; \"Moka\""), QStringLiteral(" Dado"),
                           QStringLiteral("Vite\r\nM6"), QStringLiteral("€ 1,5"),
                           QStringLiteral("Riga")};
    for (int i = 1; i <= MaxLocazioni; ++i) {
        TLocazione& L = *m.Locazioni[i];
        L.Articolo = nomi[i % nomi.size()] + QString::number(i / 7);
        L.Pta = qint16(i % 3);
        L.Riga = qint16(1 + i % 60);
        L.Col = qint16(1 + (i * 7) % 60);
        // The largest value is 200 × 150 = 30000, still within a qint16.
        L.Qta = qint16(i * 150);
    }
    const QByteArray bytes = scriviCsv(righeLocazioni(m));
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                             "Articolo;Partita;Riga;Colonna;Kg\r\n"));
    // A line break inside an article must not gain a second CR. Such breaks add line feeds of
    // their own, so the count is a minimum: one header and 200 records.
    QVERIFY(!bytes.contains("\r\r") && bytes.count('\n') >= MaxLocazioni + 1);

    const ImportazioneLocazioni imp = leggiLocazioniCsv(leggiCsv(bytes), m.pianta);
    QCOMPARE(imp.errore, QString());
    QCOMPARE(scarti(imp), QString());
    QCOMPARE(imp.buone.size(), MaxLocazioni);
    for (int i = 1; i <= MaxLocazioni; ++i) {
        const TLocazione& a = *m.Locazioni[i];
        // The model's locations count from 1 and the imported list from 0; the file's order ties
        // them together.
        const TLocazione& b = imp.buone[i - 1].locazione;
        QCOMPARE(b.Articolo, a.Articolo);
        QCOMPARE((QList<int>{b.Pta, b.Riga, b.Col, b.Qta}),
                 (QList<int>{a.Pta, a.Riga, a.Col, a.Qta}));
    }
}

void TestCsv::exampleFile()
{
    // QUARVENTO_SOURCE must be a string literal, since it is joined to the path at compile time.
    const ImportazioneLocazioni imp = leggiLocazioniCsv(
        leggiFileCsv(QStringLiteral(QUARVENTO_SOURCE "/data/esempio-locazioni.csv")), Pianta());
    QCOMPARE(imp.errore, QString());
    QCOMPARE(scarti(imp), QString());
    QVERIFY(imp.intestazione);
    QCOMPARE(mostra(imp),
             QStringLiteral("2:Filo 1,1,1,1,57 / 3:Filo 1,2,2,2,12 / 4:Caffè in grani,1,5,5,20 / "
                            "5:Vite \"M6\",1,3,8,4 / 6:Vite \"M6\",2,9,9,7"));
}

namespace {

// Gives an empty string when the file can't be opened; the comparisons that follow then fail and
// show it.
QString leggiTesto(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The lines of text from the one after the line start to the one before the line end.
QString tra(const QString& text, const QString& start, const QString& end)
{
    // The start text has to end its line and the end text has to fill one. In "S\nx\nE\n", with S
    // and E as marks, a is 0 and b is 3, so two characters from position 2 are returned: "x" with
    // its line end. A missing mark gives an empty string.
    const qsizetype a = text.indexOf(start + u'\n');
    const qsizetype b = text.indexOf(u'\n' + end + u'\n', a);
    return a < 0 || b < 0 ? QString() : text.mid(a + start.size() + 1, b - a - start.size());
}

} // namespace

void TestCsv::exampleShownInTheGuides()
{
    QString file = leggiTesto(QStringLiteral(QUARVENTO_SOURCE "/data/esempio-locazioni.csv"));
    // The guides are compared as text with plain LF line ends, so the BOM and the CRs of the CSV
    // file are taken out first.
    file.remove(QChar(0xFEFF)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QVERIFY(file.startsWith(QStringLiteral("Articolo;")));
    const QString readme = leggiTesto(QStringLiteral(QUARVENTO_SOURCE "/README.md"));
    // The search starts at the mention of the file, so an earlier csv block in the guide can't be
    // taken for the example.
    QCOMPARE(tra(readme.mid(readme.indexOf(QStringLiteral("`data/esempio-locazioni.csv`"))),
                 QStringLiteral("```csv"), QStringLiteral("```")),
             file);
    const QString man = leggiTesto(QStringLiteral(QUARVENTO_SOURCE "/data/quarvento.1"));
    // The manual page marks the place with a roff comment and puts the text between .nf and .fi,
    // which keep its lines as they are. The è is written as a roff escape there and is turned back
    // before comparing.
    QCOMPARE(tra(man.mid(man.indexOf(QStringLiteral(".\\\" data/esempio-locazioni.csv"))),
                 QStringLiteral(".nf"), QStringLiteral(".fi"))
                 .replace(QStringLiteral("\\(`e"), QStringLiteral("è")),
             file);
}

void TestCsv::boundedFiles()
{
    QTemporaryDir dir;
    const QString grande = dir.filePath(QStringLiteral("grande.csv"));
    {
        QFile f(grande);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Sets the size without writing any data. The block closes the file before leggiFileCsv
        // opens it.
        QVERIFY(f.resize(50 * 1024 * 1024)); // 50 MB that nobody needs to read
    }
    QCOMPARE(leggiFileCsv(grande).errore,
             QStringLiteral("il file è troppo grande: 51200 KB, al massimo 2048 KB"));
    QCOMPARE(leggiFileCsv(dir.filePath(QStringLiteral("non c'è.csv"))).errore,
             QStringLiteral("il file non esiste"));
    QCOMPARE(leggiFileCsv(dir.path()).errore, QStringLiteral("è una cartella, non un file"));
}

void TestCsv::pickList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("articles");
    QTest::addColumn<QString>("error");

    QTest::newRow("one column, no header")
        << latin("Filo 3\nFilo 1\n") << QStringList{"Filo 3", "Filo 1"} << "";
    // The article is found by its heading although it is the second column. The row with a lot
    // count but no article is passed over, and " Dado" keeps its blank.
    QTest::newRow("headed Articolo with lot counts")
        << latin("Partite;Articolo\r\n2;Filo 3\r\n1;\r\n1; Dado\r\n")
        << QStringList{"Filo 3", " Dado"} << "";
    // Without a header the first column is the article. The comparison covers the articles and
    // their order, not the lot counts.
    QTest::newRow("article and lots, no header")
        << latin("Filo 2,2\nFilo 5,1\n") << QStringList{"Filo 2", "Filo 5"} << "";
    QTest::newRow("header only") << latin("Articolo\n") << QStringList{}
                                 << "il file non nomina nessun articolo";
    QTest::newRow("binary") << QByteArray("\0\1\2", 3) << QStringList{}
                            << "non è un file di testo (contiene byte nulli)";
}

void TestCsv::pickList()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, articles);
    QFETCH(QString, error);
    const ImportazioneLista imp = leggiListaCsv(leggiCsv(bytes));
    QCOMPARE(imp.errore, error);
    QCOMPARE(imp.articoli, articles);
}

// The expected total is taken from length() in the byte comparison, so the last line pins its
// value: 2 cells to the first stop, 3 + 1 to the second, 4 to the exit. The total's record has two
// fields, not six.
void TestCsv::route()
{
    PickRoute r;
    r.trolley = {1, 1};
    r.exit = {5, 1};
    r.stops = {{QStringLiteral("Filo 1"), 2, 1, 3, 48}, {QStringLiteral("Vite; M6"), 1, 4, 4, 2}};
    QCOMPARE(scriviCsv(righePercorso(r)), QByteArray("\xEF\xBB\xBF"
                                                     "Tappa;Articolo;Partita;Riga;Colonna;Kg\r\n"
                                                     "1;Filo 1;2;1;3;48\r\n"
                                                     "2;\"Vite; M6\";1;4;4;2\r\n"
                                                     "Lunghezza;") +
                                              QByteArray::number(r.length()) + "\r\n");
    QCOMPARE(r.length(), 2 + 4 + 4);
}

// No widgets are used, so the program runs without a GUI application. The moc include after it is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"

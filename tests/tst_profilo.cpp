/*
 * Pins how INI files are read and saved, down to single bytes, and what happens when a save cannot
 * go through. Tests use either the one-call functions, which take a path each time, or
 * ProfileFile, which gathers changes until commit(). Most tests write raw content with put(), make
 * a change and compare the result with bytes() or a fresh read. The later ones bring in ownership,
 * symbolic links, helper processes, lock files and a tiny mounted file system. Several also list
 * the folder afterwards, so that a leftover lock or temporary file fails the test.
 */
#include "core/file/filesystem.h"
#include "core/file/profilo.h"
#include "support/filefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// The profile layer on real files in a temporary folder. Files are written as raw bytes so that
// line ends, marks and encodings are exactly what a row says.
class TestProfilo : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows cannot
    // see one another's files.
    void init();

    void readString_data();
    void readString();
    void readInt_data();
    void readInt();
    void readCutsToBufferSize_data();
    void readCutsToBufferSize();
    void missingFileGivesDefaults();

    void write_data();
    void write();
    void writtenValueReadsBack_data();
    void writtenValueReadsBack();
    void invalidNamesRefused();
    void batchEqualsKeyByKey();

    void readOnlyFileReportedAndKept();
    void missingFolderReported();
    void unreadableFileNeverOverwritten();
    void permissionsKept();
    void ownerAndGroupKept();
    void symbolicLinksFollowedToTheFile();

    void windows1252SaveReadsBackAsWritten_data();
    void windows1252SaveReadsBackAsWritten();

    void commitWritesOnTheFreshestBytes();
    void twoProcessesLoseNoUpdate();
    void lockOfAKilledSaveTakenOver();
    void abandonedLockTakenOverAtOnce_data();
    void abandonedLockTakenOverAtOnce();
    void fullFileSystemKeepsTheOldFile();

private:
    // Needs init() to have run, since m_dir is null until then. The name may contain a subfolder,
    // which the caller has to create first.
    QString path(const QString& name = QStringLiteral("w.ini")) const
    {
        return m_dir->filePath(name);
    }
    void put(const QByteArray& bytes, const QString& name = QStringLiteral("w.ini")) const;
    QByteArray bytes(const QString& name = QStringLiteral("w.ini")) const;

    // Owns the current folder; replacing the pointer deletes the previous folder with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestProfilo::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// WriteOnly empties an existing file first, and without the Text flag no line end is translated.
// The QFile destructor closes the file, so the content is on disk when the helper returns. A
// failed check here leaves only this helper, and the calling test goes on.
void TestProfilo::put(const QByteArray& content, const QString& name) const
{
    QFile f(path(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), content.size());
}

// A file that cannot be opened gives a marker instead of an empty array, so an absent file and an
// empty one compare differently.
QByteArray TestProfilo::bytes(const QString& name) const
{
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A missing key reads as this default, so a row can tell "missing" from any real value.
static const QString Missing = QStringLiteral("<default>");

void TestProfilo::readString_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString M = QStringLiteral("Magazzino");
    const QString A = QStringLiteral("Articolo1");
    QTest::newRow("plain") << QByteArray("[Magazzino]\r\nArticolo1=Filo\r\n") << M << A << "Filo";
    QTest::newRow("section name case ignored")
        << QByteArray("[MAGAZZINO]\r\nArticolo1=Filo\r\n") << M << A << "Filo";
    QTest::newRow("key name case ignored")
        << QByteArray("[Magazzino]\r\nARTICOLO1=Filo\r\n") << M << A << "Filo";
    QTest::newRow("blanks around section name ignored")
        << QByteArray("  [ \tMagazzino  ]  \r\nArticolo1=Filo\r\n") << M << A << "Filo";
    QTest::newRow("blanks around key and value ignored")
        << QByteArray("[Magazzino]\r\n \t Articolo1 \t=  Filo 1 \t\r\n") << M << A << "Filo 1";
    QTest::newRow("double quotes removed")
        << QByteArray("[Magazzino]\r\nArticolo1=\" Filo \"\r\n") << M << A << " Filo ";
    QTest::newRow("single quotes removed")
        << QByteArray("[Magazzino]\r\nArticolo1='Filo'\r\n") << M << A << "Filo";
    // Of the two quotes on either side, the outer pair goes and the inner pair stays, which is
    // what lets a quoted text be stored inside one more pair.
    QTest::newRow("only one pair of quotes removed")
        << QByteArray("[Magazzino]\r\nArticolo1=\"\"Filo\"\"\r\n") << M << A << "\"Filo\"";
    QTest::newRow("mismatched quotes kept")
        << QByteArray("[Magazzino]\r\nArticolo1=\"Filo'\r\n") << M << A << "\"Filo'";
    // Removing a pair takes two characters; a single quote cannot be both the opening and the
    // closing one.
    QTest::newRow("a lone quote kept")
        << QByteArray("[Magazzino]\r\nArticolo1=\"\r\n") << M << A << "\"";
    QTest::newRow("equals signs in the value kept")
        << QByteArray("[Magazzino]\r\nArticolo1=a=b\r\n") << M << A << "a=b";
    QTest::newRow("empty value is present, not missing")
        << QByteArray("[Magazzino]\r\nArticolo1=\r\n") << M << A << "";
    QTest::newRow("comment line holds no key")
        << QByteArray("[Magazzino]\r\n;Articolo1=Filo\r\n") << M << A << Missing;
    QTest::newRow("indented comment holds no key")
        << QByteArray("[Magazzino]\r\n  ;Articolo1=Filo\r\nArticolo1=Vite\r\n") << M << A << "Vite";
    QTest::newRow("first of duplicate keys read")
        << QByteArray("[Magazzino]\r\nArticolo1=Filo\r\narticolo1=Vite\r\n") << M << A << "Filo";
    QTest::newRow("first of duplicate sections read")
        << QByteArray("[Magazzino]\r\nArticolo1=Filo\r\n[magazzino]\r\nArticolo1=Vite\r\n") << M
        << A << "Filo";
    // The search stops with the first section of that name, even when the key is not in it.
    // Merging duplicate sections would return Vite here.
    QTest::newRow("key only in second duplicate section is missing")
        << QByteArray("[Magazzino]\r\nPta1=1\r\n[Magazzino]\r\nArticolo1=Vite\r\n") << M << A
        << Missing;
    QTest::newRow("LF line ends") << QByteArray("[Magazzino]\nPta1=3\nArticolo1=Filo\n") << M << A
                                  << "Filo";
    QTest::newRow("lone CR line ends")
        << QByteArray("[Magazzino]\rPta1=3\rArticolo1=Filo\r") << M << A << "Filo";
    QTest::newRow("mixed line ends, last without one")
        << QByteArray("[Altro]\rX=1\n[Magazzino]\r\nArticolo1=Filo") << M << A << "Filo";
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Magazzino]\r\nArticolo1=Caff\xC3\xA8\r\n") << M << A
        << QString::fromUtf8("Caffè");
    QTest::newRow("UTF-8 without byte-order mark")
        << QByteArray("[Magazzino]\r\nArticolo1=\xE2\x82\xAC 5\r\n") << M << A
        << QString::fromUtf8("€ 5");
    // The byte E8 followed by a blank is not valid UTF-8, so the whole file is decoded as
    // Windows-1252: E8 is è, 80 is €, 93 and 94 are the curly quotes.
    QTest::newRow("Windows-1252 when not UTF-8")
        << QByteArray("[Magazzino]\r\nArticolo1=Caff\xE8 \x80 \x93x\x94\r\n") << M << A
        << QString::fromUtf8("Caffè € “x”");
    // C3 opens a two-byte UTF-8 sequence, but the file ends before the second byte. The text is
    // therefore not UTF-8, and C3 alone is Ã in Windows-1252.
    QTest::newRow("UTF-8 cut inside the last character is Windows-1252")
        << QByteArray("[Magazzino]\r\nArticolo1=Caff\xC3") << M << A << QString::fromUtf8("CaffÃ");
    // The mark alone does not settle the encoding: the body is still tested, and the final E8
    // makes it Windows-1252. The mark must not become part of the first line, or the header would
    // not be recognised.
    QTest::newRow("mark kept apart from a Windows-1252 body")
        << QByteArray("\xEF\xBB\xBF[Magazzino]\r\nArticolo1=Caff\xE8") << M << A
        << QString::fromUtf8("Caffè");
    QTest::newRow("missing section")
        << QByteArray("[Altro]\r\nArticolo1=Filo\r\n") << M << A << Missing;
    QTest::newRow("missing key") << QByteArray("[Magazzino]\r\nArticolo2=Filo\r\n") << M << A
                                 << Missing;
    QTest::newRow("key before any section belongs to none")
        << QByteArray("Articolo1=Filo\r\n[Magazzino]\r\n") << M << A << Missing;
    QTest::newRow("section ends at the next header")
        << QByteArray("[Magazzino]\r\nPta1=1\r\n[Altro]\r\nArticolo1=Filo\r\n") << M << A
        << Missing;
    QTest::newRow("text after the closing bracket ignored")
        << QByteArray("[Magazzino] ; il magazzino\r\nArticolo1=Filo\r\n") << M << A << "Filo";
    // The broken line does not end the section already open, so the key after it still belongs to
    // Magazzino.
    QTest::newRow("bracket without close is no header")
        << QByteArray("[Magazzino]\r\n[Magazzino\r\nArticolo1=Filo\r\n") << M << A << "Filo";
    QTest::newRow("empty file") << QByteArray() << M << A << Missing;
}

// A size of 256 is far above the length of these values, so cutting plays no part here.
void TestProfilo::readString()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    put(file);
    QCOMPARE(GetPrivateProfileString(section, key, Missing, 256, path()), expected);
}

void TestProfilo::readInt_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain number") << QByteArray("Qta1=57") << 57;
    QTest::newRow("negative number") << QByteArray("Qta1=-12") << -12;
    QTest::newRow("plus sign") << QByteArray("Qta1=+12") << 12;
    QTest::newRow("leading digits of 12abc") << QByteArray("Qta1=12abc") << 12;
    // The default of 99 stands for a missing key; a key that is present but holds no digits counts
    // as 0.
    QTest::newRow("no digits reads 0, not the default") << QByteArray("Qta1=abc") << 0;
    QTest::newRow("empty value reads 0, not the default") << QByteArray("Qta1=") << 0;
    QTest::newRow("blanks around ignored") << QByteArray("Qta1 =  42  ") << 42;
    QTest::newRow("quoted number") << QByteArray("Qta1=\"15\"") << 15;
    QTest::newRow("blank after sign stops") << QByteArray("Qta1=- 5") << 0;
    // Reading stops at the first character that is not a digit: 0x1A gives the 0 before the x,
    // while $1A has no digit at its start and gives 0 as well.
    QTest::newRow("hex prefix not read") << QByteArray("Qta1=0x1A") << 0;
    QTest::newRow("dollar hex not read") << QByteArray("Qta1=$1A") << 0;
    QTest::newRow("missing key gives the default") << QByteArray("Pta1=5") << 99;
}

// The default of 99 is not the expected number of any row where Qta1 exists, so a default returned
// by mistake shows up.
void TestProfilo::readInt()
{
    QFETCH(QByteArray, line);
    QFETCH(int, expected);
    put("[Magazzino]\r\n" + line + "\r\n");
    QCOMPARE(GetPrivateProfileInt(QStringLiteral("Magazzino"), QStringLiteral("Qta1"), 99, path()),
             expected);
}

void TestProfilo::readCutsToBufferSize_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("expected");

    const QString long300 = QString(300, u'x');
    // The size counts a closing null as a C buffer would, so a size of 80 leaves room for 79
    // characters.
    QTest::newRow("buffer of 80 keeps 79") << long300 << 80 << QString(79, u'x');
    QTest::newRow("buffer of 256 keeps 255") << long300 << 256 << QString(255, u'x');
    QTest::newRow("short value whole") << QStringLiteral("Filo") << 80 << QStringLiteral("Filo");
    // The value is five UTF-16 units: a, a, the two halves of one symbol, b. Size 4 allows three
    // units, which would end between the halves; the expected text keeps the whole symbol, four
    // units, and drops only the b.
    QTest::newRow("surrogate pair never split")
        << (QString(2, u'a') + QString::fromUtf8("\xF0\x9F\x93\xA6") + QStringLiteral("b")) << 4
        << (QString(2, u'a') + QString::fromUtf8("\xF0\x9F\x93\xA6"));
}

// Articolo1 is in the file and Articolo2 is not, so one row tests the cut on a stored value and on
// a default.
void TestProfilo::readCutsToBufferSize()
{
    QFETCH(QString, value);
    QFETCH(int, size);
    QFETCH(QString, expected);
    put("[Magazzino]\r\nArticolo1=" + value.toUtf8() + "\r\n");
    const QString M = QStringLiteral("Magazzino");
    QCOMPARE(GetPrivateProfileString(M, QStringLiteral("Articolo1"), {}, size, path()), expected);
    // The default is cut the same way.
    QCOMPARE(GetPrivateProfileString(M, QStringLiteral("Articolo2"), value, size, path()),
             expected);
}

void TestProfilo::missingFileGivesDefaults()
{
    const QString none = path(QStringLiteral("nessuno.mag"));
    const QString M = QStringLiteral("Magazzino");
    QCOMPARE(GetPrivateProfileInt(M, QStringLiteral("ColCarrello"), 7, none), 7);
    // A default comes back as given: the single blank survives, although unquoted blanks around a
    // stored value are dropped.
    QCOMPARE(GetPrivateProfileString(M, QStringLiteral("Articolo1"), QStringLiteral(" "), 80, none),
             QStringLiteral(" "));
    // Removing a key from a file that does not exist counts as success, because the key is already
    // absent.
    QVERIFY(DeletePrivateProfileKey(M, QStringLiteral("Articolo1"), none));
    QVERIFY2(!QFile::exists(none), "a removal must not create the file");
}

// One write or removal on a file given as raw bytes, compared byte for byte afterwards.
void TestProfilo::write_data()
{
    QTest::addColumn<QByteArray>("before"); // "<missing>": no file at all
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // "<remove>": remove the key instead
    QTest::addColumn<QByteArray>("after");

    const QString rm = QStringLiteral("<remove>");
    // With no existing line ends to go by, a new file gets CR LF, and it starts without a
    // byte-order mark.
    QTest::newRow("missing file created with CR LF")
        << QByteArray("<missing>") << "Pta1"
        << "5" << QByteArray("[Magazzino]\r\nPta1=5\r\n");
    // Everything up to the start of the old value stays, including the file's own spelling Pta1
    // and the blanks around the equals sign. The blanks after the old value go with it, and the LF
    // stays.
    QTest::newRow("existing key changed in place, rest untouched")
        << QByteArray("; nota\n[Magazzino]\nPta1 =  1  \nQta1=2\n\n[Altro]\nPta1=9\n") << "pta1"
        << "57" << QByteArray("; nota\n[Magazzino]\nPta1 =  57\nQta1=2\n\n[Altro]\nPta1=9\n");
    QTest::newRow("new key after the section's last key, before its comments")
        << QByteArray("[Magazzino]\r\nQta1=2\r\n; fine\r\n\r\n[Altro]\r\nX=1\r\n") << "Pta1"
        << "5" << QByteArray("[Magazzino]\r\nQta1=2\r\nPta1=5\r\n; fine\r\n\r\n[Altro]\r\nX=1\r\n");
    // The added line ends in CR LF although the rest of the file uses LF; existing lines are not
    // converted.
    QTest::newRow("new key in a section without keys goes after the header")
        << QByteArray("[Magazzino]\n\n[Altro]\nX=1\n") << "Pta1"
        << "5" << QByteArray("[Magazzino]\nPta1=5\r\n\n[Altro]\nX=1\n");
    QTest::newRow("new key after a last line without line end")
        << QByteArray("[Magazzino]\nQta1=2") << "Pta1"
        << "5" << QByteArray("[Magazzino]\nQta1=2\r\nPta1=5\r\n");
    QTest::newRow("missing section appended after a blank line")
        << QByteArray("[Altro]\nX=1\n") << "Pta1"
        << "5" << QByteArray("[Altro]\nX=1\n\r\n[Magazzino]\r\nPta1=5\r\n");
    // Two line ends are added before the header: the first finishes X=1, which had none, and the
    // second makes the blank line.
    QTest::newRow("missing section after a last line without line end")
        << QByteArray("[Altro]\nX=1") << "Pta1"
        << "5" << QByteArray("[Altro]\nX=1\r\n\r\n[Magazzino]\r\nPta1=5\r\n");
    QTest::newRow("no second blank line before an appended section")
        << QByteArray("[Altro]\r\n\r\n") << "Pta1"
        << "5" << QByteArray("[Altro]\r\n\r\n[Magazzino]\r\nPta1=5\r\n");
    QTest::newRow("same key in another section and before any section untouched")
        << QByteArray("Pta1=0\r\n[Altro]\r\nPta1=1\r\n[Magazzino]\r\nQta1=2\r\n") << "Pta1"
        << "5" << QByteArray("Pta1=0\r\n[Altro]\r\nPta1=1\r\n[Magazzino]\r\nQta1=2\r\nPta1=5\r\n");
    // Writing changes the same entry that reading finds, the first key in the first section.
    // Changing a later duplicate would leave the old value visible to the next read.
    QTest::newRow("first of duplicate sections and keys written")
        << QByteArray("[Magazzino]\nPta1=1\nPta1=2\n[Magazzino]\nPta1=3\n") << "Pta1"
        << "5" << QByteArray("[Magazzino]\nPta1=5\nPta1=2\n[Magazzino]\nPta1=3\n");
    QTest::newRow("lone CR line ends kept") << QByteArray("[Magazzino]\rPta1=1\rQta1=2\r") << "Qta1"
                                            << "3" << QByteArray("[Magazzino]\rPta1=1\rQta1=3\r");
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBF[Magazzino]\r\nPta1=1\r\n") << "Pta1"
        << "2" << QByteArray("\xEF\xBB\xBF[Magazzino]\r\nPta1=2\r\n");
    // Both è and € exist in Windows-1252, so the new value is stored as E8 and 80 and the bytes in
    // the other section stay valid.
    QTest::newRow("Windows-1252 file keeps its encoding and its other bytes")
        << QByteArray("[Altro]\r\nX=Caff\xE8 \x80\r\n") << "Articolo1"
        << QString::fromUtf8("Caffè €")
        << QByteArray(
               "[Altro]\r\nX=Caff\xE8 \x80\r\n\r\n[Magazzino]\r\nArticolo1=Caff\xE8 \x80\r\n");
    // Ł has no Windows-1252 byte, so the whole file changes encoding, and the old è goes from E8
    // to C3 A8. Mixing the two encodings would make one of the values unreadable. The expected
    // literal is split before the d because a C++ hex escape takes in as many hex digits as
    // follow, and B3d would be read as one number.
    QTest::newRow("Windows-1252 file given a letter beyond it becomes UTF-8")
        << QByteArray("[Altro]\r\nX=Caff\xE8\r\n") << "Articolo1" << QString::fromUtf8("Łódź")
        << QByteArray("[Altro]\r\nX=Caff\xC3\xA8\r\n\r\n[Magazzino]\r\nArticolo1=\xC5\x81\xC3\xB3"
                      "d\xC5\xBA\r\n");
    // A read drops blanks around an unquoted value, so quotes are the way to keep them.
    QTest::newRow("value with blanks at its ends quoted")
        << QByteArray("<missing>") << "Articolo1"
        << " Filo " << QByteArray("[Magazzino]\r\nArticolo1=\" Filo \"\r\n");
    // A read removes one pair of quotes; the extra outer pair is the one it removes, and the
    // value's own quotes survive.
    QTest::newRow("value wrapped in quotes quoted again")
        << QByteArray("<missing>") << "Articolo1"
        << "'Filo'" << QByteArray("[Magazzino]\r\nArticolo1=\"'Filo'\"\r\n");
    // CR LF together becomes one blank, and a lone LF or CR becomes one blank each. Written
    // unchanged, the text after the break would be read as a real ColCarrello key.
    QTest::newRow("line break in a value cannot add a key")
        << QByteArray("<missing>") << "Articolo1"
        << "Filo\r\nColCarrello=9\nx\ry"
        << QByteArray("[Magazzino]\r\nArticolo1=Filo ColCarrello=9 x y\r\n");
    QTest::newRow("removal takes the line and nothing else")
        << QByteArray("[Magazzino]\r\nPta1=1\r\n; nota\r\nQta1=2\r\n[Altro]\r\nQta1=3\r\n")
        << "QTA1" << rm << QByteArray("[Magazzino]\r\nPta1=1\r\n; nota\r\n[Altro]\r\nQta1=3\r\n");
    // Removing just the first duplicate would uncover the second, and the key would still read as
    // present. The later section is invisible to reads and stays as it is.
    QTest::newRow("removal takes every duplicate in the first section only")
        << QByteArray("[Magazzino]\nQta1=1\nPta1=0\nQta1=2\n[Magazzino]\nQta1=3\n") << "Qta1" << rm
        << QByteArray("[Magazzino]\nPta1=0\n[Magazzino]\nQta1=3\n");
    // The line before keeps its own LF, so the file now ends with a line end that it did not have
    // at its end before.
    QTest::newRow("removal of a last line without line end")
        << QByteArray("[Magazzino]\nPta1=1\nQta1=2") << "Qta1" << rm
        << QByteArray("[Magazzino]\nPta1=1\n");
    // Not even a missing final line end is supplied when there is nothing to remove.
    QTest::newRow("removal of a missing key changes nothing")
        << QByteArray("[Magazzino]\nPta1=1") << "Qta1" << rm << QByteArray("[Magazzino]\nPta1=1");
    QTest::newRow("removal keeps a Windows-1252 file as it is")
        << QByteArray("[Altro]\r\nX=Caff\xE8\r\n") << "Qta1" << rm
        << QByteArray("[Altro]\r\nX=Caff\xE8\r\n");
}

// The "<missing>" row skips put(), so the save has to create the file in the empty folder. Markers
// in the data choose between writing and removing; both go through Magazzino.
void TestProfilo::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    if (before != "<missing>")
        put(before);
    const QString M = QStringLiteral("Magazzino");
    QString error;
    const bool ok = value == QStringLiteral("<remove>")
                        ? DeletePrivateProfileKey(M, key, path(), &error)
                        : WritePrivateProfileString(M, key, value, path(), &error);
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(bytes(), after);
}

void TestProfilo::writtenValueReadsBack_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << QStringLiteral("Filo 1");
    // The null QString compares equal to an empty one, while Missing would differ, so this row
    // proves that the key was stored.
    QTest::newRow("empty") << QString();
    QTest::newRow("leading blank") << QStringLiteral(" Filo");
    QTest::newRow("trailing tab") << QStringLiteral("Filo\t");
    QTest::newRow("only blanks") << QStringLiteral("   ");
    QTest::newRow("wrapped in double quotes") << QStringLiteral("\"Filo\"");
    QTest::newRow("wrapped in single quotes") << QStringLiteral("'Filo'");
    QTest::newRow("a lone quote") << QStringLiteral("\"");
    QTest::newRow("equals sign") << QStringLiteral("a=b");
    // A semicolon or bracket matters at the start of a line; here the key name and equals sign
    // come before it.
    QTest::newRow("starts like a comment") << QStringLiteral(";Filo");
    QTest::newRow("looks like a header") << QStringLiteral("[Altro]");
    QTest::newRow("accents and euro") << QString::fromUtf8("Caffè € 1");
    // The longest value that the reading size of 256 returns uncut.
    QTest::newRow("255 characters") << QString(255, u'z');
}

// Articolo1 already exists and goes through replacement, Articolo2 does not and goes through
// insertion; both paths must quote and encode the value in a way that reads back the same.
void TestProfilo::writtenValueReadsBack()
{
    QFETCH(QString, value);
    const QString M = QStringLiteral("Magazzino");
    put("[Magazzino]\r\nArticolo1=vecchio\r\n");
    QVERIFY(WritePrivateProfileString(M, QStringLiteral("Articolo1"), value, path()));
    QVERIFY(WritePrivateProfileString(M, QStringLiteral("Articolo2"), value, path()));
    QCOMPARE(GetPrivateProfileString(M, QStringLiteral("Articolo1"), Missing, 256, path()), value);
    QCOMPARE(GetPrivateProfileString(M, QStringLiteral("Articolo2"), Missing, 256, path()), value);
}

// Such names could not be found again after saving: a=b would read as key a, a blank trims to
// nothing, ;x is a comment, a line break splits the key in two, and Mag] closes the header early.
// A refused change leaves nothing pending, so the commit succeeds and the bytes stay the same.
void TestProfilo::invalidNamesRefused()
{
    put("[Magazzino]\r\nPta1=1\r\n");
    const QByteArray before = bytes();
    ProfileFile f(path());
    QVERIFY(!f.setValue(QStringLiteral("Magazzino"), QStringLiteral("a=b"), QStringLiteral("1")));
    QVERIFY(!f.setValue(QStringLiteral("Magazzino"), QStringLiteral(" "), QStringLiteral("1")));
    QVERIFY(!f.setValue(QStringLiteral("Magazzino"), QStringLiteral(";x"), QStringLiteral("1")));
    QVERIFY(!f.setValue(QStringLiteral("Magazzino"), QStringLiteral("a\nb"), QStringLiteral("1")));
    QVERIFY(!f.setValue(QStringLiteral("Mag]"), QStringLiteral("Pta1"), QStringLiteral("1")));
    QVERIFY(f.commit());
    QCOMPARE(bytes(), before);
}

// Changes collected in one ProfileFile and written once give the file that the same calls,
// each reading and writing the file, give.
void TestProfilo::batchEqualsKeyByKey()
{
    // LF line ends, a blank line inside and no final line end make differences in layout visible
    // as well as differences in values.
    const QByteArray start("; magazzino di prova\n[Magazzino]\nColCarrello=4\nArticolo1=Filo\n"
                           "Pta1=1\n\n[Altro]\nX=1");
    const QString M = QStringLiteral("Magazzino");
    struct Op
    {
        const char* key;
        const char* value; // nullptr: removal
    };
    // The order matters: pta1 comes last and must replace the 2 set just before under the spelling
    // Pta1. RigaCarrello and ListaPrelievo0 are new and must land in this order behind the
    // section's last key. Removing the absent Articolo2 must change nothing.
    const Op ops[] = {{"ColCarrello", nullptr},
                      {"RigaCarrello", "3"},
                      {"Articolo1", " Vite "},
                      {"Pta1", "2"},
                      {"Articolo2", nullptr},
                      {"ListaPrelievo0", "Vite"},
                      {"pta1", "7"}};

    put(start, QStringLiteral("a.ini"));
    put(start, QStringLiteral("b.ini"));
    ProfileFile batch(path(QStringLiteral("a.ini")));
    for (const Op& op : ops) {
        const QString key = QString::fromLatin1(op.key);
        if (op.value) {
            QVERIFY(batch.setValue(M, key, QString::fromLatin1(op.value)));
            QVERIFY(WritePrivateProfileString(M, key, QString::fromLatin1(op.value),
                                              path(QStringLiteral("b.ini"))));
        } else {
            batch.remove(M, key);
            QVERIFY(DeletePrivateProfileKey(M, key, path(QStringLiteral("b.ini"))));
        }
    }
    QCOMPARE(bytes(QStringLiteral("a.ini")), start); // nothing written before the commit
    QVERIFY(batch.commit());
    QCOMPARE(bytes(QStringLiteral("a.ini")), bytes(QStringLiteral("b.ini")));
    // Comparing the two files alone would miss a mistake common to both ways, so the result is
    // also spelled out. Existing lines keep LF, the two added ones end in CR LF, and the last line
    // still has no line end.
    QCOMPARE(bytes(QStringLiteral("a.ini")),
             QByteArray("; magazzino di prova\n[Magazzino]\nArticolo1=\" Vite \"\nPta1=7\n"
                        "RigaCarrello=3\r\nListaPrelievo0=Vite\r\n\n[Altro]\nX=1"));
}

// The folder itself stays writable, so the refusal has to come from the file's own permission
// bits.
void TestProfilo::readOnlyFileReportedAndKept()
{
    const QByteArray before("[Magazzino]\r\nPta1=1\r\n");
    put(before);
    QVERIFY(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QString error;
    QVERIFY(!WritePrivateProfileString(QStringLiteral("Magazzino"), QStringLiteral("Pta1"),
                                       QStringLiteral("2"), path(), &error));
    QCOMPARE(error, QStringLiteral("il file è di sola lettura"));
    QCOMPARE(bytes(), before);
    // Hidden files are listed too, so a leftover with a name that starts with a dot would be
    // noticed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"w.ini"});
}

void TestProfilo::missingFolderReported()
{
    const QString target = path(QStringLiteral("manca/w.ini"));
    QString error;
    QVERIFY(!WritePrivateProfileString(QStringLiteral("Magazzino"), QStringLiteral("Pta1"),
                                       QStringLiteral("2"), target, &error));
    // The message holds the folder's path, which changes with each run, so only the fixed text at
    // both ends is compared.
    QVERIFY2(error.startsWith(QStringLiteral("la cartella ")) && error.endsWith(" non esiste"),
             qPrintable(error));
    QVERIFY(!QFile::exists(target));
}

void TestProfilo::unreadableFileNeverOverwritten()
{
    // A folder in place of the file cannot be read; a write must not replace what it holds.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("w.ini")));
    ProfileFile f(path());
    // Something exists at the path yet cannot be read. Keeping these two states apart matters:
    // taken for a missing file, it would be a candidate for creation.
    QVERIFY(f.exists());
    QVERIFY(!f.readable());
    QVERIFY(!f.value(QStringLiteral("Magazzino"), QStringLiteral("Pta1")));
    QString error;
    QVERIFY(!WritePrivateProfileString(QStringLiteral("Magazzino"), QStringLiteral("Pta1"),
                                       QStringLiteral("2"), path(), &error));
    QCOMPARE(error, QStringLiteral("è una cartella, non un file"));
    QVERIFY(QFileInfo(path()).isDir());
}

void TestProfilo::permissionsKept()
{
    put("[Magazzino]\r\nPta1=1\r\n");
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(path(), perms));
    QVERIFY(WritePrivateProfileString(QStringLiteral("Magazzino"), QStringLiteral("Pta1"),
                                      QStringLiteral("2"), path()));
    QCOMPARE(bytes(), QByteArray("[Magazzino]\r\nPta1=2\r\n"));
    // Qt reports the rights of the current user in the User flags besides those of the owner. They
    // were not part of what was set, so they are masked out before comparing.
    QCOMPARE(QFile::permissions(path()) &
                 ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             perms);
}

void TestProfilo::ownerAndGroupKept()
{
    if (!AsOrdinaryUser::isRoot())
        QSKIP("only the administrator may give a file to another user and group");
    put("[Magazzino]\r\nPta1=1\r\n");
    // The test runs as root here, so a file newly created in place of the old one would belong to
    // root unless the save restores user and group.
    QCOMPARE(::chown(QFile::encodeName(path()).constData(), AsOrdinaryUser::Nobody, 100), 0);
    QVERIFY(WritePrivateProfileString(QStringLiteral("Magazzino"), QStringLiteral("Pta1"),
                                      QStringLiteral("2"), path()));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path()).constData(), &st), 0);
    QCOMPARE(st.st_uid, AsOrdinaryUser::Nobody);
    QCOMPARE(st.st_gid, gid_t(100));
    QCOMPARE(bytes(), QByteArray("[Magazzino]\r\nPta1=2\r\n"));
}

// A save through a symbolic link (or a chain of them) replaces the file it leads to and keeps
// the links; one that leads nowhere creates the file there.
void TestProfilo::symbolicLinksFollowedToTheFile()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("altrove")));
    put("[Magazzino]\r\nPta1=1\r\n", QStringLiteral("altrove/vero.ini"));
    // Link targets are relative to the folder that holds the link. The chain runs from secondo.ini
    // to primo.ini to altrove/vero.ini, while vuoto.ini points at a file that does not exist yet.
    QVERIFY(QFile::link(QStringLiteral("altrove/vero.ini"), path(QStringLiteral("primo.ini"))));
    QVERIFY(QFile::link(QStringLiteral("primo.ini"), path(QStringLiteral("secondo.ini"))));
    QVERIFY(QFile::link(QStringLiteral("altrove/nuovo.ini"), path(QStringLiteral("vuoto.ini"))));
    const QString M = QStringLiteral("Magazzino");

    QVERIFY(WritePrivateProfileString(M, QStringLiteral("Pta1"), QStringLiteral("2"),
                                      path(QStringLiteral("secondo.ini"))));
    QCOMPARE(bytes(QStringLiteral("altrove/vero.ini")), QByteArray("[Magazzino]\r\nPta1=2\r\n"));
    QVERIFY(QFileInfo(path(QStringLiteral("secondo.ini"))).isSymLink());
    QVERIFY(QFileInfo(path(QStringLiteral("primo.ini"))).isSymLink());

    QVERIFY(WritePrivateProfileString(M, QStringLiteral("Pta1"), QStringLiteral("3"),
                                      path(QStringLiteral("vuoto.ini"))));
    QCOMPARE(bytes(QStringLiteral("altrove/nuovo.ini")), QByteArray("[Magazzino]\r\nPta1=3\r\n"));
    QVERIFY(QFileInfo(path(QStringLiteral("vuoto.ini"))).isSymLink());
    // The folder of the real files must hold just those two, with no lock or temporary file left
    // beside them.
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("altrove"))).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"nuovo.ini", "vero.ini"}));
}

// A file of the older program, in Windows-1252, given a new value and saved: whatever the value,
// it reads back as written. A save in Windows-1252 whose bytes would read as UTF-8 is written in
// UTF-8 instead; a file that stays Windows-1252 keeps its other bytes.
void TestProfilo::windows1252SaveReadsBackAsWritten_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("value");

    // Windows-1252's only byte-sized letters outside ASCII sit in the warehouse's own key.
    const QByteArray own("[Magazzino]\r\nArticolo1=Caff\xE8\r\n");
    // ... or also in a section the save leaves alone.
    const QByteArray other("[Altro]\r\nX=Caff\xE8\r\n[Magazzino]\r\nArticolo1=Vite\r\n");
    // In Windows-1252 the letters Ã¨ are the bytes C3 A8, which are also valid UTF-8 for è. With
    // the old E8 replaced, nothing else in the file would rule UTF-8 out, and the value would read
    // back as Caffè; the save therefore has to switch to UTF-8.
    QTest::newRow("CaffÃ¨ where only the own key was Windows-1252")
        << own << QString::fromUtf8("CaffÃ¨");
    // Here the E8 before a line end in the other section keeps the file from being valid UTF-8, so
    // the same bytes C3 A8 are read correctly as two letters.
    QTest::newRow("CaffÃ¨ beside another section in Windows-1252")
        << other << QString::fromUtf8("CaffÃ¨");
    QTest::newRow("a value that is Windows-1252 only") << own << QString::fromUtf8("Caffè");

    // Random texts over the whole of Windows-1252 (a value cannot hold a line break).
    QString alphabet;
    // Gives the 253 byte values from 1 to 255 without CR and LF.
    const QByteArray all = [] {
        QByteArray bytes;
        for (int b = 1; b < 256; ++b)
            if (b != '\r' && b != '\n')
                bytes += char(b);
        return bytes;
    }();
    // The characters those bytes stand for, read through the profile layer itself.
    {
        // A folder of its own is needed because Qt Test runs a data function before the init() of
        // its rows.
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("t.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The 01 bytes at both ends shield the text from trimming and quote removal, and are cut
        // off again after reading. The high bytes in sequence are not valid UTF-8, so the file is
        // decoded as Windows-1252.
        f.write("[S]\r\nK=\x01" + all + "\x01\r\n");
        f.close();
        alphabet = ProfileFile(f.fileName()).value(u"S", u"K")->sliced(1).chopped(1);
    }
    // One character per byte is required; a byte dropped or expanded in decoding would show here.
    QCOMPARE(alphabet.size(), all.size());
    const quint32 seed = QRandomGenerator::global()->generate();
    // The seed is part of the row name, so a failing random text can be produced again.
    QRandomGenerator random(seed);
    for (int row = 0; row < 40; ++row) {
        QString value;
        // The upper bound is excluded, so texts have 1 to 29 characters. Even rows use the file
        // with one section, odd rows the one with two.
        const int length = random.bounded(1, 30);
        for (int i = 0; i < length; ++i)
            value += alphabet.at(random.bounded(int(alphabet.size())));
        QTest::addRow("random text %d (seed %u)", row, seed) << (row % 2 ? other : own) << value;
    }
}

void TestProfilo::windows1252SaveReadsBackAsWritten()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, value);
    put(before);
    QVERIFY(WritePrivateProfileString(QStringLiteral("Magazzino"), QStringLiteral("Articolo1"),
                                      value, path()));
    QCOMPARE(GetPrivateProfileString(QStringLiteral("Magazzino"), QStringLiteral("Articolo1"),
                                     Missing, 256, path()),
             value);
    // The E8 in front of CR cannot be UTF-8, and every value used with this file fits
    // Windows-1252, so no change of encoding is due. In the other file no Altro section exists,
    // and the value must not have created one.
    if (before.startsWith("[Altro]")) // still Windows-1252: its bytes untouched
        QVERIFY(bytes().startsWith("[Altro]\r\nX=Caff\xE8\r\n"));
    else
        QCOMPARE(GetPrivateProfileString(QStringLiteral("Altro"), QStringLiteral("X"), Missing, 256,
                                         path()),
                 Missing);
}

// Another program's change made between a save's read and its write is kept.
void TestProfilo::commitWritesOnTheFreshestBytes()
{
    put("[Magazzino]\r\nPta1=1\r\n[Altro]\r\nX=1\r\n");
    ProfileFile file(path());
    QVERIFY(file.setValue(u"Magazzino", u"Pta1", QStringLiteral("2")));
    // Qta1 is not in the file at this moment. The removal must still be remembered, because the
    // key appears before the commit and has to go then.
    file.remove(u"Magazzino", u"Qta1");
    // Meanwhile, another program:
    put("; cambiato\r\n[Magazzino]\r\nPta1=1\r\nQta1=7\r\n[Altro]\r\nX=2\r\nY=3\r\n");
    // The two changes are applied to the file as it is now: Pta1 becomes 2 and Qta1 disappears,
    // while the new comment, X=2 and Y=3 stay. Writing out the content read earlier would undo
    // them.
    QVERIFY(file.commit());
    QCOMPARE(bytes(),
             QByteArray("; cambiato\r\n[Magazzino]\r\nPta1=2\r\n[Altro]\r\nX=2\r\nY=3\r\n"));
}

// Two programs saving into one file at the same time, each into its own section, key after
// key: every key of both is there at the end.
void TestProfilo::twoProcessesLoseNoUpdate()
{
    constexpr int Saves = 150;
    put("[Comune]\r\nX=1\r\n");
    QProcess a, b;
    // Both helpers are started before either is waited for, so their saves overlap. The helper
    // gets the file, its section name and the number of saves.
    for (auto [process, section] : {std::pair{&a, "A"}, std::pair{&b, "B"}}) {
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(QUARVENTO_PROFILEHELPER),
                       {QStringLiteral("write"), path(), QString::fromLatin1(section),
                        QString::number(Saves)});
    }
    for (QProcess* process : {&a, &b}) {
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
    }
    // The file is read once, after both helpers have ended. Section A and section B must each hold
    // K0 to K149 with the number as value; a save based on stale content would have dropped some
    // of the other's keys. The original Comune section must survive as well.
    const ProfileFile file(path());
    QCOMPARE(file.value(u"Comune", u"X"), std::optional<QString>(QStringLiteral("1")));
    for (const char16_t* section : {u"A", u"B"}) {
        for (int i = 0; i < Saves; ++i)
            QCOMPARE(file.value(section, QStringLiteral("K%1").arg(i)),
                     std::optional<QString>(QString::number(i)));
    }
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"w.ini"});
}

// A save killed while it held the lock leaves the lock file behind; the next save takes it
// over instead of waiting for a process that is gone.
void TestProfilo::lockOfAKilledSaveTakenOver()
{
    put("[Magazzino]\r\nPta1=1\r\n");
    QProcess holder;
    holder.start(QStringLiteral(QUARVENTO_PROFILEHELPER), {QStringLiteral("hold"), path()});
    // The helper's first output is the signal that it is in place; trying earlier could succeed
    // before the lock is taken.
    QVERIFY(holder.waitForReadyRead(10000));
    QString error;
    QVERIFY(!WritePrivateProfileString(QStringLiteral("Magazzino"), QStringLiteral("Pta1"),
                                       QStringLiteral("2"), path(), &error));
    QVERIFY2(error.startsWith(QStringLiteral("un altro programma sta salvando lo stesso file")),
             qPrintable(error));
    // On Unix this is SIGKILL, which gives the helper no chance to clean up. Its lock file stays,
    // as the check below confirms, while the save must still notice that its holder is gone.
    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(QFile::exists(FileReplacement::lockName(path())));

    QVERIFY2(WritePrivateProfileString(QStringLiteral("Magazzino"), QStringLiteral("Pta1"),
                                       QStringLiteral("2"), path(), &error),
             qPrintable(error));
    QCOMPARE(bytes(), QByteArray("[Magazzino]\r\nPta1=2\r\n"));
    // The save that took the lock over also has to clear the dead holder's file away.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"w.ini"});
}

void TestProfilo::abandonedLockTakenOverAtOnce_data()
{
    QTest::addColumn<QByteArray>("lock"); // the lock file's content
    QTest::addColumn<bool>("held");       // and a holder of its lock, running
    QTest::addColumn<QString>("error");   // empty: saved
    // Names this very process, which is running. In the row without a holder, a check based on the
    // process number alone would wrongly report the file as busy.
    const QByteArray ours = lockOwnerContent();
    const QString busy = QStringLiteral("un altro programma sta salvando lo stesso file (%1, "
                                        "processo %2); riprovare tra poco");
    QTest::newRow("empty: its program was killed before it wrote its name")
        << QByteArray() << false << QString();
    QTest::newRow("unreadable") << QByteArray("\x01\x02 garbage\n") << false << QString();
    // The lines are process number, program name and host name. The number lies far above the
    // highest that Linux assigns, 4194304, so no running process can have it.
    QTest::newRow("a process that ended")
        << "2147480000\nquarvento\n" + lockHostName().toUtf8() + "\n"
        << false << QString();
    QTest::newRow("a running process that no longer holds it: its lock is the system's")
        << ours << false << QString();
    QTest::newRow("held, named")
        << ours << true
        << busy.arg(QCoreApplication::applicationName()).arg(QCoreApplication::applicationPid());
    // With no content to name the holder, the message falls back to a question mark and process 0;
    // the held lock still blocks the save.
    QTest::newRow("held, still empty")
        << QByteArray() << true << busy.arg(QStringLiteral("?")).arg(0);
}

// A lock file that nobody holds does not keep a save waiting: no wait at all is given here.
void TestProfilo::abandonedLockTakenOverAtOnce()
{
    QFETCH(QByteArray, lock);
    QFETCH(bool, held);
    QFETCH(QString, error);
    put("[Magazzino]\r\nPta1=1\r\n");
    put(lock, QStringLiteral("w.ini.lock"));
    FileLock holder;
    // The holder lives in the same process as the save, so the lock has to exclude a second taker
    // there too, not just another process.
    if (held)
        QCOMPARE(holder.take(FileReplacement::lockName(path())), FileLock::Result::Taken);

    ProfileFile file(path());
    QVERIFY(file.setValue(u"Magazzino", u"Pta1", QStringLiteral("2")));
    // An empty expected error means that the save must succeed; otherwise commit() must fail at
    // once, with the old value still in the file.
    QCOMPARE(file.commit(0), error.isEmpty());
    QCOMPARE(file.errorString(), error);
    QCOMPARE(bytes(), QByteArray(error.isEmpty() ? "[Magazzino]\r\nPta1=2\r\n"
                                                 : "[Magazzino]\r\nPta1=1\r\n"));
    // Releasing gives up the lock but leaves its file, which is why the rows with a holder expect
    // w.ini.lock to remain.
    holder.release();
    // A save that ends takes its lock file away.
    const QStringList left =
        error.isEmpty() ? QStringList{"w.ini"} : QStringList{"w.ini", "w.ini.lock"};
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), left);
}

// On a real file system with no room for the new file: the old one stays whole, a new one is
// not left empty, and the message says the disk is full.
void TestProfilo::fullFileSystemKeepsTheOldFile()
{
    const QString disk = m_dir->filePath(QStringLiteral("disco"));
    QVERIFY(QDir().mkpath(disk));
    // The test for root comes first, so an ordinary user never tries to mount. Either failure
    // skips the test.
    if (!AsOrdinaryUser::isRoot() ||
        ::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("a small file system cannot be mounted here (only root may, where the system "
              "allows it); the failing-write tests cover the same paths");
    // Qt Test checks return from the function when they fail, so the unmount is tied to leaving
    // the scope. The folder also has to be unmounted before m_dir can delete it.
    const auto unmount = qScopeGuard([&disk] { ::umount(QFile::encodeName(disk).constData()); });

    // 40 KB of the 64 KB hold the old file: there is no room for a second copy of it.
    const QByteArray earlier =
        "[Magazzino]\r\nArticolo1=Filo\r\n[Altro]\r\n" + QByteArray(40 * 1024, 'x') + "\r\n";
    put(earlier, QStringLiteral("disco/w.ini"));
    const QString file = disk + QStringLiteral("/w.ini");
    QString error;
    QVERIFY(!WritePrivateProfileString(QStringLiteral("Magazzino"), QStringLiteral("Articolo1"),
                                       QStringLiteral("Vite"), file, &error));
    QCOMPARE(error, QStringLiteral("la scrittura non è riuscita: il disco è pieno"));
    QCOMPARE(bytes(QStringLiteral("disco/w.ini")), earlier);

    // Filled to the brim: a new file is not left behind empty.
    {
        // Unbuffered writes report a full disk at once, where a buffer would first accept the
        // block. The loop ends at the first write that does not take the full 4096 bytes, and the
        // inner scope closes the file before the next save.
        QFile filler(disk + QStringLiteral("/riempitivo"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'y');
        while (filler.write(block) == block.size()) {
        }
    }
    const QString added = disk + QStringLiteral("/nuovo.ini");
    QVERIFY(!WritePrivateProfileString(QStringLiteral("Magazzino"), QStringLiteral("Articolo1"),
                                       QString(5000, u'v'), added, &error));
    // The first save failed while writing its content; this one reports that nothing can be
    // written in the folder, and gives the same cause in brackets.
    QCOMPARE(
        error,
        QStringLiteral("non si può scrivere nella cartella \"%1\" (il disco è pieno)").arg(disk));
    // Neither nuovo.ini nor a lock or temporary file may remain, even though the disk was full
    // when the save gave up.
    QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"riempitivo", "w.ini"}));
}

// A QCoreApplication is enough: it supplies the program name and process number used in the lock
// rows, and the tests run without a display.
QTEST_GUILESS_MAIN(TestProfilo)
#include "tst_profilo.moc"

/*
 * Drives saving and loading of a warehouse from the menu action down to the bytes on disk. A test
 * builds a Programma first, then fills the global model and the pick list in Lista_F, queues a
 * file name for the scripted dialog and triggers the action. Afterwards it compares the file, the
 * model, the widgets and the recorded messages. The failure tests also make system calls fail,
 * change permissions and the current user, or let a second process hold the lock; they undo this
 * before looking at the results. Files live in a temporary folder that is replaced before each
 * test function and data row.
 */
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "core/text/apptitle.h"
#include "filefaults.h"
#include "programma.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// "Salva" and "Ricarica" through the popup menu's actions, with scripted file dialogs and real
// files in a temporary folder.
class TestFileMagazzino : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void saveWritesTheSection();
    void roundTripRestoresTheWarehouse();
    void markersNotPlacedAreNotSaved();
    void staleKeysRemovedOnSavingAgain();
    void otherContentKeptByteForByte();
    void emptyWarehouseSavedAsItsHeader();
    // Qt Test pairs a function with its "_data" twin by name and runs it once for each row, so the
    // two have to be renamed together.
    void failedSaveReportedAndFileKept_data();
    void failedSaveReportedAndFileKept();

    void missingFileEmptiesTheWarehouse();
    void locationWithoutArticleIsEmpty();
    void pickListEntries_data();
    void pickListEntries();
    void conversionErrorStopsTheLoad();
    void unreadableFileLeavesTheWarehouse_data();
    void unreadableFileLeavesTheWarehouse();

    void cancelledDialogsChangeNothing();
    void dialogsOfferTheSettingsAndTheLastName();

private:
    // Only builds the name and creates nothing, so it serves equally for files that are meant to
    // be missing.
    QString path(const QString& name = QStringLiteral("prova.mag")) const
    {
        return m_dir->filePath(name);
    }
    static void save(Programma& p, const QString& file);
    static void load(Programma& p, const QString& file);
    static void put(const QString& file, const QByteArray& content);
    static QByteArray bytes(const QString& file);
    QStringList listing() const;

    // Owns the folder: giving it a new value deletes the previous folder with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Row comes before column here, while the grid is asked for the column first: the location set
// with riga 2 and col 5 is read back as cell(5, 2). The index i counts from 1.
void setLocation(int i, const QString& article, qint16 pta, qint16 riga, qint16 col, qint16 qta)
{
    TLocazione& l = *modello().Locazioni[i];
    l.Articolo = article;
    l.Pta = pta;
    l.Riga = riga;
    l.Col = col;
    l.Qta = qta;
}

// The pick list as the pick-list dialog leaves it: entries with their counts, the model's
// counts and their product.
void setPickList(const QStringList& names, const QList<qint16>& counts)
{
    QListWidget* list = Lista_F->DstList();
    list->clear();
    Modello& m = modello();
    // The product starts from 1, so an empty pick list leaves 1 and not 0.
    m.NumCombinazioni = 1;
    for (qsizetype k = 0; k < names.size(); ++k) {
        auto* item = new QListWidgetItem(names.at(k), list);
        // The count travels with the list item as well as in the model, and a load has to restore
        // both.
        item->setData(Qt::UserRole, counts.at(k));
        // List rows count from 0 and PartiteLista from 1, so the entry in row 0 has its count in
        // PartiteLista[1]. Counts past the end of the new list are left as they were.
        m.PartiteLista[int(k) + 1] = counts.at(k);
        m.NumCombinazioni = qint16(m.NumCombinazioni * counts.at(k));
    }
}

// A small warehouse: trolley, exit, three lots of two articles, both picked.
void smallWarehouse()
{
    // Locations 1, 4 and 6 leave gaps in the numbering, and one quantity is negative, so that
    // skipped locations and the sign are both put to the test.
    Modello& m = modello();
    m.ColCarrello = 3;
    m.RigaCarrello = 4;
    m.ColUscita = 20;
    m.RigaUscita = 1;
    setLocation(1, QStringLiteral("Filo 1"), 1, 2, 5, 57);
    setLocation(4, QStringLiteral("Vite"), 2, 7, 8, -3);
    setLocation(6, QStringLiteral("Filo 1"), 2, 9, 10, 12);
    // The counts agree with the lots above: "Vite" lies in location 4 alone, "Filo 1" in 1 and 6,
    // which makes 1 * 2 = 2 combinations.
    setPickList({QStringLiteral("Vite"), QStringLiteral("Filo 1")}, {1, 2});
}

QStringList pickTexts()
{
    QStringList texts;
    for (int k = 0; k < Lista_F->DstList()->count(); ++k)
        texts << Lista_F->DstList()->item(k)->text();
    return texts;
}

QList<int> pickCounts()
{
    QList<int> counts;
    for (int k = 0; k < Lista_F->DstList()->count(); ++k)
        counts << Lista_F->DstList()->item(k)->data(Qt::UserRole).toInt();
    return counts;
}

// What a save keeps and a load restores, one line per item, so that a failing comparison shows
// the item that differs. An unnamed location is only "empty": its numbers are not saved.
QStringList warehouseState()
{
    const Modello& m = modello();
    QStringList state;
    state << QStringLiteral("carrello %1,%2 uscita %3,%4")
                 .arg(m.ColCarrello)
                 .arg(m.RigaCarrello)
                 .arg(m.ColUscita)
                 .arg(m.RigaUscita);
    for (int i = 1; i <= NumLocazioni; ++i) {
        const TLocazione& l = *m.Locazioni[i];
        // The brackets make blanks at the ends of an article visible when a comparison fails.
        state << (l.Articolo.isEmpty() ? QStringLiteral("%1: vuota").arg(i)
                                       : QStringLiteral("%1: [%2] %3 %4 %5 %6")
                                             .arg(i)
                                             .arg(l.Articolo.text())
                                             .arg(l.Pta)
                                             .arg(l.Riga)
                                             .arg(l.Col)
                                             .arg(l.Qta));
    }
    const QStringList texts = pickTexts();
    const QList<int> counts = pickCounts();
    // Puts the count held by the list item beside the one in the model, so a load that restores
    // only one of them is caught. Counts in PartiteLista beyond the listed entries are not
    // compared.
    for (qsizetype k = 0; k < texts.size(); ++k)
        state << QStringLiteral("voce %1: [%2] partite %3, PartiteLista %4")
                     .arg(k)
                     .arg(texts.at(k))
                     .arg(counts.at(k))
                     .arg(m.PartiteLista[int(k) + 1]);
    state << QStringLiteral("combinazioni %1").arg(m.NumCombinazioni);
    return state;
}

// Overwrites everything a load replaces, so a round trip shows what the load brought back.
void scramble()
{
    Modello& m = modello();
    m.ColCarrello = m.RigaCarrello = m.ColUscita = m.RigaUscita = 15;
    // Locations without an article get one too: if the load failed to empty them, they would show
    // as "[altro]" where "vuota" is expected.
    for (int i = 1; i <= NumLocazioni; ++i)
        setLocation(i, QStringLiteral("altro"), 9, 9, 9, 9);
    setPickList({QStringLiteral("altro")}, {7});
    // setPickList() has just left 7 here; 99 fits neither that list nor a saved one, so a product
    // the load did not work out again stands out.
    m.NumCombinazioni = 99;
}

} // namespace

// Qt Test calls this before each test function and each data row, so no row finds files left by
// the one before.
void TestFileMagazzino::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The name has to be in the queue before the action is triggered, because the dialog opens and
// takes its answer during trigger(). The save is over when this returns, so callers can look at
// the file at once.
void TestFileMagazzino::save(Programma& p, const QString& file)
{
    p.dialogs.files.enqueue(file);
    p.action("Salva1")->trigger();
}

void TestFileMagazzino::load(Programma& p, const QString& file)
{
    p.dialogs.files.enqueue(file);
    p.action("Ricarica1")->trigger();
}

// Writes the bytes as given, without translating line ends, and replaces what the file held. The
// QFile closes at the end of the scope, so the content is in place when a save or load follows. A
// failed check returns from this helper only: the test is marked as failed, but its caller goes
// on.
void TestFileMagazzino::put(const QString& file, const QByteArray& content)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), content.size());
}

// A file that cannot be opened gives "<missing>" and not an empty array, so it cannot be mistaken
// for an existing file of no bytes.
QByteArray TestFileMagazzino::bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every name in the test folder, hidden ones and those in subfolders included.
QStringList TestFileMagazzino::listing() const
{
    QStringList names;
    // QDir::System is what makes named pipes such as coda.mag appear in the list.
    QDirIterator it(m_dir->path(),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(m_dir->path()).relativeFilePath(it.next());
    // The iterator promises no order; without sorting, two listings of the same folder could
    // compare as different.
    names.sort();
    return names;
}

void TestFileMagazzino::saveWritesTheSection()
{
    Programma p;
    smallWarehouse();
    const QStringList before = warehouseState();
    save(p, path());
    QCOMPARE(p.dialogs.messages.size(), 0);
    // Location keys are numbered from 1 and pick-list keys from 0. The unnamed locations, such as
    // 2, 3 and 5, write no key at all, not even their numbers.
    QCOMPARE(bytes(path()),
             QByteArray("[Magazzino]\r\n"
                        "ColCarrello=3\r\nRigaCarrello=4\r\n"
                        "ColUscita=20\r\nRigaUscita=1\r\n"
                        "Articolo1=Filo 1\r\nPta1=1\r\nRiga1=2\r\nCol1=5\r\nQta1=57\r\n"
                        "Articolo4=Vite\r\nPta4=2\r\nRiga4=7\r\nCol4=8\r\nQta4=-3\r\n"
                        "Articolo6=Filo 1\r\nPta6=2\r\nRiga6=9\r\nCol6=10\r\n"
                        "Qta6=12\r\n"
                        "ListaPrelievo0=Vite\r\nPartiteListaPrelievo0=1\r\n"
                        "ListaPrelievo1=Filo 1\r\nPartiteListaPrelievo1=2\r\n"));
    QCOMPARE(warehouseState(), before);        // saving changes nothing in memory
    QCOMPARE(p.grid()->cell(3, 4), QString()); // nor on the screen
}

void TestFileMagazzino::roundTripRestoresTheWarehouse()
{
    Programma p;
    smallWarehouse();
    // Texts the older file format could not carry: long, with blanks at the ends, accented.
    setLocation(9, QString(200, u'L'), 3, 20, 20, 1);
    setLocation(8, QStringLiteral(" Dado"), 5, 6, 7, 8);
    setLocation(10, QString::fromUtf8("Caffè € "), 4, 1, 1, 2);
    setLocation(7, QStringLiteral(" Bullone "), 1, 4, 4, 3);
    // Each awkward text is also put in the pick list, since entries are written under keys of
    // their own and have to survive there too.
    setPickList({QStringLiteral("Vite"), QStringLiteral("Filo 1"), QString(200, u'L'),
                 QStringLiteral(" Dado"), QString::fromUtf8("Caffè € "),
                 QStringLiteral(" Bullone ")},
                {1, 2, 1, 1, 1, 1});
    const QStringList saved = warehouseState();

    // A path far beyond 79 characters.
    const QString folder = m_dir->filePath(QString(60, u'c') + u'/' + QString(60, u'd'));
    // The folders must exist beforehand: a save into a missing folder is refused, as the row
    // "missing folder" below expects.
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/magazzino con nome lungo.mag");
    save(p, file);

    scramble();
    // Neither this text nor LuogoScelto is in the file. They are given values here to show that a
    // load clears the first and leaves the second alone.
    modello().TestoSotto = QStringLiteral("coperto");
    modello().LuogoScelto[1] = 7;
    load(p, file);

    QCOMPARE(p.dialogs.messages.size(), 0);
    QCOMPARE(warehouseState(), saved);
    // The six counts multiply to 1 * 2 * 1 * 1 * 1 * 1 = 2, worked out again from the entries that
    // were read, as no key holds the product.
    QCOMPARE(modello().NumCombinazioni, 2);
    QCOMPARE(modello().TestoSotto, ShortString()); // the trolley's cell holds no location
    QCOMPARE(modello().LuogoScelto[1], 7);
    // The map is redrawn and, with markers and a pick list, the search is ready.
    QCOMPARE(p.grid()->cell(3, 4), QStringLiteral("Carrello"));
    QCOMPARE(p.grid()->cell(20, 1), QStringLiteral("Uscita"));
    // Location 1 has col 5 and riga 2; its cell joins the article, the pta and the quantity.
    QCOMPARE(p.grid()->cell(5, 2), QStringLiteral("Filo 1,pta 1 57 Kg."));
    QCOMPARE(modello().StatoGuida, 5);
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("BtListacar")->isEnabled());
}

void TestFileMagazzino::markersNotPlacedAreNotSaved()
{
    Programma p;
    smallWarehouse();
    // Zero and negative numbers both count as not placed: the trolley tries the zeros, the exit's
    // row a negative number.
    modello().ColCarrello = 0;
    modello().RigaCarrello = 0;
    modello().RigaUscita = -2; // each number is tested on its own
    save(p, path());
    const QByteArray file = bytes(path());
    // The bare word covers the column key and the row key at once.
    QVERIFY(!file.contains("Carrello"));
    QVERIFY(!file.contains("RigaUscita"));
    QVERIFY(file.contains("ColUscita=20\r\n"));

    // Memory gets values other than 0 before the load, so the zeros found afterwards can only come
    // from the missing keys. RigaUscita still holds -2 for the same reason.
    modello().ColCarrello = 5;
    modello().RigaCarrello = 5;
    load(p, path());
    QCOMPARE(modello().ColCarrello, 0);
    QCOMPARE(modello().RigaCarrello, 0);
    QCOMPARE(modello().RigaUscita, 0);
    QCOMPARE(modello().StatoGuida, 4); // not ready without the trolley
    QVERIFY(!p.button("Ricerca")->isEnabled());
}

void TestFileMagazzino::staleKeysRemovedOnSavingAgain()
{
    Programma p;
    smallWarehouse();
    setPickList({QStringLiteral("Vite"), QStringLiteral("Filo 1"), QStringLiteral("Dado")},
                {1, 2, 1});
    // The third lot and the third pick-list entry exist only in the first save, so that the second
    // one has keys to remove.
    setLocation(7, QStringLiteral("Dado"), 1, 3, 3, 1);
    save(p, path());

    // Then the warehouse shrinks: a location emptied, a marker removed, a shorter pick list.
    setLocation(7, QString(), 1, 3, 3, 1);
    modello().ColUscita = 0;
    modello().RigaUscita = 0;
    setPickList({QStringLiteral("Vite"), QStringLiteral("Filo 1")}, {1, 2});
    // Location 7 keeps its numbers in memory but has lost its article, so the state calls it
    // "vuota", which is also what the load gives back.
    const QStringList saved = warehouseState();
    save(p, path());

    const QByteArray file = bytes(path());
    // The search is for plain pieces of text: "Uscita" stands for both exit keys, and "Dado" for
    // the article as well as the pick-list entry.
    for (const char* stale : {"Articolo7", "Pta7", "Riga7", "Col7=", "Qta7", "Uscita",
                              "ListaPrelievo2", "PartiteListaPrelievo2", "Dado"})
        QVERIFY2(!file.contains(stale), stale);

    scramble();
    load(p, path());
    QCOMPARE(pickTexts(), (QStringList{"Vite", "Filo 1"}));
    QCOMPARE(warehouseState(), saved);
}

void TestFileMagazzino::otherContentKeptByteForByte()
{
    Programma p;
    // An existing initialisation file: LF line ends, comments, other sections around an older
    // warehouse with a key of its own and stale keys.
    put(path(QStringLiteral("impianto.ini")),
        "; impianto\n[Generale]\nNome=Deposito Nord\nArticolo1=non toccare\n\n"
        "[Magazzino]\nNota = a mano\nColCarrello=9\nArticolo2=Vecchio\nPta2=1\n"
        "ListaPrelievo5=Vecchio\n; fine magazzino\n\n[Altro]\r\nX=1");
    modello().ColCarrello = 2;
    modello().RigaCarrello = 3;
    setLocation(1, QStringLiteral("Filo"), 1, 1, 1, 1);
    setPickList({QStringLiteral("Filo")}, {1});
    save(p, path(QStringLiteral("impianto.ini")));
    QCOMPARE(p.dialogs.messages.size(), 0);
    // ColCarrello is changed where it stands and keeps its LF, while new keys end in CRLF and go
    // in before the section's closing comment. Articolo2, Pta2 and ListaPrelievo5 are gone because
    // the warehouse no longer has them. "Nota", the Articolo1 of another section and the last line
    // without a line end come through untouched.
    QCOMPARE(bytes(path(QStringLiteral("impianto.ini"))),
             QByteArray("; impianto\n[Generale]\nNome=Deposito Nord\nArticolo1=non toccare\n\n"
                        "[Magazzino]\nNota = a mano\nColCarrello=2\n"
                        "RigaCarrello=3\r\nArticolo1=Filo\r\nPta1=1\r\nRiga1=1\r\nCol1=1\r\n"
                        "Qta1=1\r\nListaPrelievo0=Filo\r\nPartiteListaPrelievo0=1\r\n"
                        "; fine magazzino\n\n[Altro]\r\nX=1"));
}

void TestFileMagazzino::emptyWarehouseSavedAsItsHeader()
{
    Programma p;
    // A newly built Programma has no marker, article or pick-list entry to write, yet the section
    // header is still saved.
    save(p, path());
    QCOMPARE(p.dialogs.texts(), QStringList());
    QCOMPARE(bytes(path()), QByteArray("[Magazzino]\r\n"));

    // Filled again first, so that the emptiness checked below is the work of the load.
    smallWarehouse();
    load(p, path());
    QCOMPARE(p.dialogs.texts(), QStringList());
    QCOMPARE(modello().ColCarrello, 0);
    QCOMPARE(modello().Locazioni[1]->Articolo, ShortString());
    QCOMPARE(Lista_F->DstList()->count(), 0);
}

// Every way a save can fail, through "Salva": the message names the real cause, the old file
// stays byte for byte, and nothing is left beside it (no temporary file, no lock).
void TestFileMagazzino::failedSaveReportedAndFileKept_data()
{
    // The test turns the fault's name into action: the number after "write:" is the position where
    // writing fails, and names ending in "folder" make the save run as an ordinary user.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("target"); // in the test folder, which holds prova.mag
    QTest::addColumn<QString>("reason"); // %1: the test folder, %2: the other process's id
    QTest::addColumn<bool>("existed");   // the message says the file there was not changed

    const QString full = QStringLiteral("la scrittura non è riuscita: il disco è pieno");
    QTest::newRow("disk full at the first byte") << "write:0"
                                                 << "prova.mag" << full << true;
    QTest::newRow("disk full in the middle") << "write:100"
                                             << "prova.mag" << full << true;
    // The position of the last byte depends on what the save writes, so the row only says "last"
    // and the test works it out.
    QTest::newRow("quota reached at the last byte") << "quota:last"
                                                    << "prova.mag" << full << true;
    QTest::newRow("flush fails")
        << "fsync"
        << "prova.mag"
        << "la scrittura non è riuscita: errore di lettura o scrittura sul disco" << true;
    QTest::newRow("rename fails") << "rename"
                                  << "prova.mag"
                                  << "il file non si può sostituire: il file è in uso" << true;
    QTest::newRow("read-only file") << "read-only file"
                                    << "prova.mag"
                                    << "il file è di sola lettura" << true;
    QTest::newRow("read-only folder")
        << "read-only folder"
        << "prova.mag"
        << "non si può scrivere nella cartella \"%1\" (permesso negato)" << true;
    QTest::newRow("missing folder") << ""
                                    << "manca/prova.mag"
                                    << "la cartella \"%1/manca\" non esiste" << false;
    // The file in this folder does exist, but the save cannot find that out, so the message must
    // not claim that an existing file was left unchanged.
    QTest::newRow("unreachable folder")
        << "unreachable folder"
        << "chiusa/prova.mag"
        << "non si può sapere se il file esiste: una cartella del percorso non è accessibile "
           "(permesso negato)"
        << false;
    // Something with this name is already there, even if it is no regular file, so the message
    // ends with the line about the existing file. The next row, a folder, is treated alike.
    QTest::newRow("named pipe") << "fifo"
                                << "coda.mag"
                                << "è una pipe con nome, non un file" << true;
    QTest::newRow("folder in place of the file") << ""
                                                 << "cartella.mag"
                                                 << "è una cartella, non un file" << true;
    // The process id is known only once the helper runs, so "%2" stays in the text until then.
    QTest::newRow("file locked by another process's save")
        << "lock"
        << "prova.mag"
        << "un altro programma sta salvando lo stesso file (quarvento_profilehelper, processo "
           "%2); riprovare tra poco"
        << true;
}

void TestFileMagazzino::failedSaveReportedAndFileKept()
{
    QFETCH(QString, fault);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QFETCH(bool, existed);
    const QString folder = m_dir->path();
    const QByteArray earlier("[Magazzino]\r\nColCarrello=9\r\nArticolo2=Vecchio\r\n");
    // The file, the pipe and both folders are made for every row, so that each row can also show
    // that the things it does not aim at are left alone.
    put(path(), earlier);
    QVERIFY(QDir(folder).mkdir(QStringLiteral("cartella.mag")));
    QVERIFY(QDir(folder).mkdir(QStringLiteral("chiusa")));
    put(path(QStringLiteral("chiusa/prova.mag")), earlier);
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("coda.mag"))).constData(), 0644), 0);

    Programma p;
    smallWarehouse();
    qint64 newSize = 0; // the size of the file the save writes
    {
        // A trial save over the same old content, with the same warehouse, gives the size the real
        // save will reach. It has to come before the faults are set up, and the copy is removed so
        // that the listing below does not include it.
        put(path(QStringLiteral("copia.mag")), earlier);
        save(p, path(QStringLiteral("copia.mag")));
        newSize = bytes(path(QStringLiteral("copia.mag"))).size();
        QVERIFY(QFile::remove(path(QStringLiteral("copia.mag"))));
    }
    // Taken once the folder is complete and before any fault: whatever the failed save leaves
    // behind appears as a difference from this list.
    const QStringList before = listing();

    FailingFileSystem calls;
    if (fault.startsWith(QStringLiteral("write:"))) {
        calls.writeError = ENOSPC;
        // "write:" is six characters long, so "write:100" gives 100.
        calls.failAt = fault.sliced(6).toLongLong();
    } else if (fault == QStringLiteral("quota:last")) {
        calls.writeError = EDQUOT;
        // Positions count from 0: a file of 300 bytes would fail at 299, with all the others
        // already written.
        calls.failAt = newSize - 1;
    }
    calls.fsyncError = fault == QStringLiteral("fsync") ? EIO : 0;
    calls.renameError = fault == QStringLiteral("rename") ? EBUSY : 0;
    // This row keeps the current user, so the refusal is expected even from root, whom the
    // permission bits would not stop.
    if (fault == QStringLiteral("read-only file"))
        QVERIFY(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    QProcess other;
    if (fault == QStringLiteral("lock")) {
        other.start(QStringLiteral(QUARVENTO_PROFILEHELPER), {QStringLiteral("hold"), path()});
        // The save must not start until the helper says it holds the lock; otherwise the two would
        // race and the save could succeed.
        QVERIFY(other.waitForReadyRead(10000));
        QCOMPARE(other.readLine(), QByteArray("locked\n"));
        reason.replace(QStringLiteral("%2"), QString::number(other.processId()));
    }

    // Permissions bind an ordinary user only: as root the save runs as "nobody".
    const bool ordinaryUser = fault.endsWith(QStringLiteral("folder"));
    const QString closed =
        fault == QStringLiteral("read-only folder") ? folder : path(QStringLiteral("chiusa"));
    if (ordinaryUser) {
        QVERIFY(AsOrdinaryUser::prepare(folder));
        // With 0555 the folder can be entered and read, but no file can be created in it. With
        // 0600 it lacks the search permission, so nothing inside can be reached, not even to ask
        // whether it exists.
        const auto mode = fault == QStringLiteral("read-only folder") ? 0555 : 0600;
        QCOMPARE(::chmod(QFile::encodeName(closed).constData(), mode_t(mode)), 0);
    }
    {
        // The scope ends the change of user before the permissions are put back and the results
        // are read.
        std::optional<AsOrdinaryUser> user;
        if (ordinaryUser) {
            user.emplace();
            if (!user->ok()) {
                // QSKIP leaves the function at once, so the former user and the folder's
                // permissions are restored first; a closed folder could keep the temporary folder
                // from being deleted.
                user.reset();
                QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0700), 0);
                QSKIP("as root, and the user \"nobody\" cannot be taken on: root passes every "
                      "permission check");
            }
        }
        save(p, path(target));
    }
    // The folder has to be open again before the checks: bytes() would otherwise report
    // "<missing>", and listing() would lack its contents.
    if (ordinaryUser)
        QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0700), 0);
    // Closing the helper's input is how it is told to finish. It has to be gone before the listing
    // is compared, so that nothing of its own is still in the folder.
    if (other.state() != QProcess::NotRunning) {
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(10000));
    }

    // The "%1" inside the reason is filled by replace() beforehand, because arg() with two values
    // does not look for markers in the text it has just inserted.
    QString text = QStringLiteral("Il magazzino non è stato salvato nel file \"%1\": %2.")
                       .arg(path(target), reason.replace(QStringLiteral("%1"), folder));
    if (existed)
        text += QStringLiteral("\r\nIl file già esistente non è stato modificato.");
    QCOMPARE(p.dialogs.texts(), QStringList{text});
    const auto& message = p.dialogs.messages.constFirst();
    QCOMPARE(message.type, MessageType::Error);
    QCOMPARE(message.buttons, MessageButtons{MessageButton::Ok});
    // Checked in each row, whichever file was the target: the old warehouse must be intact in both
    // places.
    QCOMPARE(bytes(path()), earlier);
    QCOMPARE(bytes(path(QStringLiteral("chiusa/prova.mag"))), earlier);
    QCOMPARE(listing(), before);
}

void TestFileMagazzino::missingFileEmptiesTheWarehouse()
{
    Programma p;
    smallWarehouse();
    load(p, path(QStringLiteral("nessuno.mag")));
    QCOMPARE(p.dialogs.messages.size(), 0);
    const Modello& m = modello();
    QCOMPARE(m.ColCarrello, 0);
    QCOMPARE(m.RigaCarrello, 0);
    QCOMPARE(m.ColUscita, 0);
    QCOMPARE(m.RigaUscita, 0);
    for (int i = 1; i <= NumLocazioni; ++i)
        QVERIFY(m.Locazioni[i]->Articolo.isEmpty());
    // warehouseState() would show just "vuota" here, so the numbers are checked directly. They
    // were 8 and -3.
    QCOMPARE(m.Locazioni[4]->Col, 0); // a load replaces the whole warehouse
    QCOMPARE(m.Locazioni[4]->Qta, 0);
    QCOMPARE(Lista_F->DstList()->count(), 0);
    QCOMPARE(m.NumCombinazioni, 1);
    // The second entry of the small warehouse had count 2; with no entry read, nothing writes over
    // it.
    QCOMPARE(m.PartiteLista[2], 2); // counts of entries not read stay
    QCOMPARE(m.StatoGuida, 4);
    QVERIFY(!QFile::exists(path(QStringLiteral("nessuno.mag"))));
    // A new file, and the red text says so: a mistyped name shows.
    QCOMPARE(p.label("Label1"),
             QStringLiteral("Nuovo file: nessuno.mag\r\nnon esiste ancora: \"Salva\" lo crea."));
}

void TestFileMagazzino::locationWithoutArticleIsEmpty()
{
    Programma p;
    // These numbers differ from those in the file, so the result tells apart three cases: old
    // values kept, values read without an article, and values cleared.
    setLocation(3, QStringLiteral("Dado"), 4, 5, 6, 7);
    // "12abc" reads as 12, and Riga2 and Col2 have no key. Location numbers are read leniently,
    // unlike the pick-list counts, where a text that is no number stops the load.
    put(path(), "[Magazzino]\r\nPta3=1\r\nRiga3=1\r\nCol3=1\r\nQta3=1\r\n"
                "Articolo2=Vite\r\nPta2=12abc\r\nQta2=-4\r\n");
    load(p, path());
    const TLocazione& l3 = *modello().Locazioni[3];
    QCOMPARE(l3.Articolo, ShortString());
    QCOMPARE((QList<qint16>{l3.Pta, l3.Riga, l3.Col, l3.Qta}), (QList<qint16>{0, 0, 0, 0}));
    const TLocazione& l2 = *modello().Locazioni[2];
    QCOMPARE(l2.Articolo, ShortString("Vite"));
    // Missing numbers of a named location read 0; text after the digits is ignored.
    QCOMPARE((QList<qint16>{l2.Pta, l2.Riga, l2.Col, l2.Qta}), (QList<qint16>{12, 0, 0, -4}));
}

void TestFileMagazzino::pickListEntries_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("combinazioni");

    QTest::newRow("entry without its count has 1")
        << QByteArray("ListaPrelievo0=Filo\r\n") << QStringList{"Filo"} << QList<int>{1} << 1;
    // The count 3 of the dropped entry 0 goes with it: only "Dado" remains, in first place, and
    // the product is 2 and not 6.
    QTest::newRow("empty and control-character entries not loaded")
        << QByteArray("ListaPrelievo0=\r\nPartiteListaPrelievo0=3\r\nListaPrelievo1=\"\"\r\n"
                      "ListaPrelievo2=\x01Vite\r\nListaPrelievo3=Dado\r\n"
                      "PartiteListaPrelievo3=2\r\n")
        << QStringList{"Dado"} << QList<int>{2} << 2;
    // Either kind of quote is taken off and what lies between is kept. A tab at the start is
    // accepted here, while the \x01 of the row above makes the entry drop out.
    QTest::newRow("entries in quotes loaded with their blanks")
        << QByteArray("ListaPrelievo0=\" Filo\"\r\nPartiteListaPrelievo0=2\r\n"
                      "ListaPrelievo1=' Vite '\r\nListaPrelievo2=\"\tDado\"\r\n")
        << QStringList{" Filo", " Vite ", "\tDado"} << QList<int>{2, 1, 1} << 2;
    QTest::newRow("ten entries all loaded, suffix 10 never read")
        << QByteArray("ListaPrelievo0=a\r\nListaPrelievo1=b\r\nListaPrelievo2=c\r\n"
                      "ListaPrelievo3=d\r\nListaPrelievo4=e\r\nListaPrelievo5=f\r\n"
                      "ListaPrelievo6=g\r\nListaPrelievo7=h\r\nListaPrelievo8=i\r\n"
                      "ListaPrelievo9=j\r\nPartiteListaPrelievo9=2\r\nListaPrelievo10=k\r\n")
        << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}
        << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 2} << 2;
    // Keys 1 and 4 fill list rows 0 and 1, with their counts in PartiteLista[1] and [2], and 3 * 2
    // = 6.
    QTest::newRow("gap in the keys: each entry keeps its own count")
        << QByteArray("ListaPrelievo1=Filo\r\nPartiteListaPrelievo1=3\r\n"
                      "ListaPrelievo4=Vite\r\nPartiteListaPrelievo4=2\r\n")
        << QStringList{"Filo", "Vite"} << QList<int>{3, 2} << 6;
    // "$3" is hexadecimal for 3, and the blanks before the 2 are allowed, so the product is again
    // 6.
    QTest::newRow("counts in the strict conversion, hex and blanks")
        << QByteArray("ListaPrelievo0=Filo\r\nPartiteListaPrelievo0=$3\r\n"
                      "ListaPrelievo1=Vite\r\nPartiteListaPrelievo1=\"  2\"\r\n")
        << QStringList{"Filo", "Vite"} << QList<int>{3, 2} << 6;
    // Counts below 1 are neither refused nor raised to 1, and 0 * -2 gives a product of 0.
    QTest::newRow("hand-edited counts stored as read")
        << QByteArray("ListaPrelievo0=Filo\r\nPartiteListaPrelievo0=0\r\n"
                      "ListaPrelievo1=Vite\r\nPartiteListaPrelievo1=-2\r\n")
        << QStringList{"Filo", "Vite"} << QList<int>{0, -2} << 0;
    // 300 * 300 = 90000 does not fit in 16 bits; 90000 - 65536 = 24464 is what remains.
    QTest::newRow("product keeps its low 16 bits")
        << QByteArray("ListaPrelievo0=Filo\r\nPartiteListaPrelievo0=300\r\n"
                      "ListaPrelievo1=Vite\r\nPartiteListaPrelievo1=300\r\n")
        << QStringList{"Filo", "Vite"} << QList<int>{300, 300} << int(qint16(90000 & 0xFFFF));
    QTest::newRow("text past 79 characters kept up to 255")
        << ("ListaPrelievo0=" + QByteArray(300, 'x') + "\r\n") << QStringList{QString(255, u'x')}
        << QList<int>{1} << 1;
}

void TestFileMagazzino::pickListEntries()
{
    QFETCH(QByteArray, keys);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, counts);
    QFETCH(int, combinazioni);
    Programma p;
    // The columns alone are enough for both markers to count as placed, which the StatoGuida of 5
    // at the end depends on.
    put(path(), "[Magazzino]\r\nColCarrello=1\r\nColUscita=2\r\n" + keys);
    load(p, path());
    QCOMPARE(p.dialogs.messages.size(), 0);
    QCOMPARE(pickTexts(), texts);
    QCOMPARE(pickCounts(), counts);
    for (qsizetype j = 1; j <= counts.size(); ++j)
        QCOMPARE(int(modello().PartiteLista[int(j)]), counts.at(j - 1));
    QCOMPARE(int(modello().NumCombinazioni), combinazioni);
    QCOMPARE(modello().StatoGuida, 5);
}

void TestFileMagazzino::conversionErrorStopsTheLoad()
{
    Programma p;
    setLocation(2, QStringLiteral("prima"), 1, 1, 1, 1);
    setLocation(3, QStringLiteral("resta"), 8, 8, 8, 8);
    // A value the file does not contain, to show that the failing count never reaches the model.
    modello().PartiteLista[2] = 5;
    // The second pick-list count is empty and cannot be converted. The checks below show that
    // locations and entries are read by turns: location 2 is in when entry 1 fails, but location 3
    // is not, although its key stands earlier in the file.
    put(path(), "[Magazzino]\r\nColCarrello=4\r\nRigaCarrello=4\r\nColUscita=6\r\nRigaUscita=6\r\n"
                "Articolo1=Filo\r\nCol1=2\r\nRiga1=2\r\nArticolo2=Vite\r\nCol2=3\r\nRiga2=3\r\n"
                "Articolo3=Dado\r\nListaPrelievo0=Filo\r\nPartiteListaPrelievo0=2\r\n"
                "ListaPrelievo1=Vite\r\nPartiteListaPrelievo1=\r\n"
                "ListaPrelievo2=Dado\r\nPartiteListaPrelievo2=1\r\n");
    load(p, path());

    QCOMPARE(p.dialogs.messages.size(), 1);
    const auto& message = p.dialogs.messages.constFirst();
    QCOMPARE(message.caption, ApplicationTitle.left(63));
    QCOMPARE(message.text, QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(message.type, MessageType::Error);
    const Modello& m = modello();
    QCOMPARE(m.ColUscita, 6);                                 // the markers stay
    QCOMPARE(m.Locazioni[2]->Articolo, ShortString("Vite"));  // read before the error
    QCOMPARE(m.Locazioni[3]->Articolo, ShortString("resta")); // not reached
    QCOMPARE(pickTexts(), (QStringList{"Filo", "Vite"}));     // the failing entry stays
    QCOMPARE(m.PartiteLista[2], 5);
    // Only the first entry's count has gone into the product: 1 * 2 = 2.
    QCOMPARE(m.NumCombinazioni, 2);
    // Neither redraw nor guidance ran.
    QCOMPARE(p.grid()->cell(4, 4), QString());
    QCOMPARE(m.StatoGuida, 0);
    QVERIFY(!p.button("Ricerca")->isEnabled());
}

// A file that cannot be read, or whose existence cannot be known, is no empty warehouse: the
// load says why and changes nothing, at once (a named pipe is never opened, so nothing waits).
void TestFileMagazzino::unreadableFileLeavesTheWarehouse_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder") << "cartella.mag"
                            << "è una cartella, non un file";
    QTest::newRow("named pipe") << "coda.mag"
                                << "è una pipe con nome, non un file";
    // The link is followed: the message speaks of the device it leads to.
    QTest::newRow("link to a device") << "dispositivo.mag"
                                      << "è un dispositivo, non un file";
    QTest::newRow("file without read permission") << "segreto.mag"
                                                  << "il file non si può leggere: permesso negato";
    QTest::newRow("unreachable folder")
        << "chiusa/prova.mag"
        << "non si può sapere se il file esiste: una cartella del percorso non è accessibile "
           "(permesso negato)";
}

void TestFileMagazzino::unreadableFileLeavesTheWarehouse()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const QString folder = m_dir->path();
    QVERIFY(QDir(folder).mkdir(QStringLiteral("cartella.mag")));
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("coda.mag"))).constData(), 0644), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), path(QStringLiteral("dispositivo.mag"))));
    const QByteArray content("[Magazzino]\r\nColCarrello=1\r\n");
    put(path(QStringLiteral("segreto.mag")), content);
    QVERIFY(QDir(folder).mkdir(QStringLiteral("chiusa")));
    put(path(QStringLiteral("chiusa/prova.mag")), content);
    QVERIFY(AsOrdinaryUser::prepare(folder));
    // 0200 lets the owner write but not read, so the file is found and only opening it for reading
    // fails.
    QCOMPARE(::chmod(QFile::encodeName(path(QStringLiteral("segreto.mag"))).constData(), 0200), 0);
    // Without the search permission, whether the file inside exists cannot be known, and the load
    // must not take it for a new, empty warehouse.
    QCOMPARE(::chmod(QFile::encodeName(path(QStringLiteral("chiusa"))).constData(), 0600), 0);

    Programma p;
    smallWarehouse();
    const QStringList before = warehouseState();
    {
        // Every row loads as an ordinary user, since root could read segreto.mag and enter chiusa.
        // If the user cannot be changed, the load is left out.
        AsOrdinaryUser user;
        if (user.ok())
            load(p, path(file));
    }
    QCOMPARE(::chmod(QFile::encodeName(path(QStringLiteral("chiusa"))).constData(), 0700), 0);
    // No dialog was opened, so the load never ran. The skip waits until here so that the folder is
    // already open again.
    if (p.dialogs.fileDialogs.isEmpty())
        QSKIP("as root, and the user \"nobody\" cannot be taken on: root passes every "
              "permission check");
    QCOMPARE(p.dialogs.texts(),
             QStringList{QStringLiteral("Il magazzino non è stato caricato dal file \"%1\": %2.")
                             .arg(path(file), reason)});
    QCOMPARE(warehouseState(), before);
    QCOMPARE(modello().StatoGuida, 0);
}

void TestFileMagazzino::cancelledDialogsChangeNothing()
{
    Programma p;
    smallWarehouse();
    const QStringList before = warehouseState();
    // An empty optional stands for a dialog closed without choosing a file.
    p.dialogs.files.enqueue(std::nullopt);
    p.action("Salva1")->trigger();
    p.dialogs.files.enqueue(std::nullopt);
    p.action("Ricarica1")->trigger();
    // Shows that both dialogs really opened; without this, actions that did nothing would pass the
    // test too.
    QCOMPARE(p.dialogs.fileDialogs.size(), 2);
    QCOMPARE(p.dialogs.messages.size(), 0);
    QCOMPARE(warehouseState(), before);
    QCOMPARE(modello().StatoGuida, 0);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestFileMagazzino::dialogsOfferTheSettingsAndTheLastName()
{
    Programma p;
    save(p, path(QStringLiteral("a.mag")));
    save(p, path(QStringLiteral("b.mag")));
    // Neither c.mag nor d.mag exists. Loading a missing file still counts as a choice, so its name
    // is offered the next time.
    load(p, path(QStringLiteral("c.mag")));
    load(p, path(QStringLiteral("d.mag")));
    const QList<FileDialogSettings>& runs = p.dialogs.fileDialogs;
    QCOMPARE(runs.size(), 4);
    for (const FileDialogSettings& s : runs) {
        QCOMPARE(s.defaultExt, QStringLiteral("mag"));
        QCOMPARE(s.filter,
                 QStringLiteral("Magazzini|*.mag|Testo|*.txt|Inizializzazione|*.ini|Tutto|*.*"));
        QCOMPARE(s.filterIndex, 1);
    }
    // Each dialog opens with the name last chosen in it, and only in it.
    QCOMPARE(runs[0].fileName, QString());
    QCOMPARE(runs[1].fileName, path(QStringLiteral("a.mag")));
    QCOMPARE(runs[2].fileName, QString());
    QCOMPARE(runs[3].fileName, path(QStringLiteral("c.mag")));
}

// QTEST_MAIN also creates the application object that the windows and widgets need. The class is
// declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestFileMagazzino)
#include "tst_filemagazzino.moc"

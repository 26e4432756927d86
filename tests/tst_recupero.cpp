/*
 * Drives recovery copies of a warehouse through a full life on disk: a writer stores a model in a
 * temporary folder, goes out of scope as an ended program would, and a search of the folder then
 * hands the copy over to be loaded, discarded or set aside. Scope braces carry the order the tests
 * depend on, since the writer must be destroyed before a search can offer its copy, and a search's
 * results before another search can offer the same one. The last two tests leave the disk alone:
 * they take a snapshot of a model, restore it into the changed model, and compare snapshots that
 * differ in one field.
 */
#include "core/file/filesystem.h"
#include "core/file/profilo.h"
#include "core/file/recupero.h"
#include "core/text/apperror.h"
#include "core/undo/statomagazzino.h"
#include "support/filefaults.h"
#include "support/magazzinoprova.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

// Recovery files and the states undo puts back, without a window. Two programs are played by
// two objects of one process: the locks of recovery files bind between them as between
// processes.
class TestRecupero : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // files left by another.
    void init();

    void aCopyIsOfferedOnlyOnceItsProgramIsGone();
    void eachProgramHasItsOwnCopy();
    void aCopyOfferedIsHeldUntilDecided();
    void removedCopiesAndTheirLocksGo();
    void newestFirst();
    void unreadableCopies_data();
    void unreadableCopies();
    void aCopyCutShortIsNotOffered_data();
    void aCopyCutShortIsNotOffered();
    void theFileChangedSinceTheCopy_data();
    void theFileChangedSinceTheCopy();
    void locksOfKilledWritesGo_data();
    void locksOfKilledWritesGo();
    void aFailedWriteKeepsTheCopyBefore();
    void aFolderThatCannotBeMadeIsReported();

    void stateRestoredInPlace();
    void sameWarehouse_data();
    void sameWarehouse();

private:
    // Lists hidden entries too, so a leftover with a dot name would also make the checks fail. The
    // order by name lets the result be compared with a sorted list.
    QStringList files() const
    {
        return QDir(m_cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Held by pointer so that init() can replace it; the replaced object deletes its folder with
    // everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Just the path of the recovery folder, inside m_dir. The folder is absent until a first write
    // or the test itself makes it.
    QString m_cartella;
};

namespace {

// Trolley (8, 8), "Filo 1" on (2, 3) and (4, 5), picked.
Modello warehouse()
{
    Modello m;
    m.creaLocazioni();
    // The last two numbers are row and column: 3, 2 puts the first lot on (2, 3), and 5, 4 the
    // second on (4, 5).
    scriviLotti(m, {{"Filo 1", 1, 3, 2}, {"Filo 1", 2, 5, 4}});
    contaPartite(m, {QStringLiteral("Filo 1")});
    posizionaMarcatori(m, {8, 8}, {0, 0});
    return m;
}

// The folder must already exist. The file is closed on return, so the content is on disk before
// the caller searches. A QVERIFY that fails here marks the test as failed but leaves just this
// helper; the caller goes on.
void put(const QString& file, const QByteArray& content)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

void TestRecupero::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Neither "dati" nor "recupero" exists yet, so the first write has to make both levels.
    m_cartella = m_dir->filePath(QStringLiteral("dati/recupero"));
}

void TestRecupero::aCopyIsOfferedOnlyOnceItsProgramIsGone()
{
    QString file;
    {
        FileRecupero mine(m_cartella);
        // There is no file name to ask for until the first write.
        QVERIFY(mine.file().isEmpty());
        QVERIFY(mine.scrivi(warehouse(), {QStringLiteral("Filo 1")}, QStringLiteral("/x/a.mag")));
        file = mine.file();
        QVERIFY(QFileInfo(file).fileName().startsWith(QStringLiteral("magazzino-")));
        // In Qt's permission bits 0x0070 is the group and 0x0007 is others, so a result of zero
        // means that the owner alone can enter or list the folder.
        QCOMPARE(QFileInfo(m_cartella).permissions() & 0x0077, QFileDevice::Permissions{});
        // Its program runs: nobody else sees it.
        QVERIFY(RecuperoLasciato::cerca(m_cartella).empty());
    } // the program ends without removing it, as a killed one does

    std::vector<RecuperoLasciato> left = RecuperoLasciato::cerca(m_cartella);
    QCOMPARE(left.size(), 1u);
    // Refers into the vector, which must therefore outlive it and must not be cleared while r is
    // in use.
    const RecuperoLasciato& r = left.front();
    QCOMPARE(r.file(), file);
    QVERIFY2(r.leggibile(), qPrintable(r.errore()));
    QCOMPARE(r.originale(), QStringLiteral("/x/a.mag"));
    QVERIFY(qAbs(r.quando().secsTo(QDateTime::currentDateTime())) < 60);

    // Loading goes into a model that warehouse() did not touch, so the columns 8 and 4 checked
    // below have to come from the copy.
    Modello m;
    m.creaLocazioni();
    std::vector<VoceLista> lista;
    r.carica(m, lista);
    QCOMPARE(m.ColCarrello, 8);
    QCOMPARE(m.Locazioni[2]->Col, 4);
    QCOMPARE(lista.size(), 1u);
    QCOMPARE(lista.front().testo, QStringLiteral("Filo 1"));
    // The writer was given the name "Filo 1" without a count; the 2 is the number of its lots,
    // counted in the model by contaPartite.
    QCOMPARE(lista.front().partite, std::optional<qint16>(2));
}

void TestRecupero::eachProgramHasItsOwnCopy()
{
    // Both writers live in one process and one folder, so a file name made from the process number
    // alone would make them collide.
    FileRecupero a(m_cartella), b(m_cartella);
    Modello m = warehouse();
    QVERIFY(a.scrivi(m, {}, QString()));
    m.ColCarrello = 5;
    QVERIFY(b.scrivi(m, {}, QString()));
    QVERIFY(a.file() != b.file());
    // The files are read directly because a search offers neither while its writer is alive.
    // Columns 8 and 5 show that the second write did not replace the first copy.
    QCOMPARE(ProfileFile(a.file()).value(u"Magazzino", u"ColCarrello"), QStringLiteral("8"));
    QCOMPARE(ProfileFile(b.file()).value(u"Magazzino", u"ColCarrello"), QStringLiteral("5"));
    QVERIFY(RecuperoLasciato::cerca(m_cartella).empty());
}

void TestRecupero::aCopyOfferedIsHeldUntilDecided()
{
    {
        // The temporary is destroyed at the end of the statement, which already leaves the copy
        // without an owner. Its result is not tested here: a failed write would show as a size of
        // 0 below.
        FileRecupero(m_cartella).scrivi(warehouse(), {}, QString());
    }
    {
        // The entries keep their hold on the copy for as long as this vector lives, which is what
        // the inner search runs into.
        std::vector<RecuperoLasciato> first = RecuperoLasciato::cerca(m_cartella);
        QCOMPARE(first.size(), 1u);
        // A second program starting meanwhile does not offer it too.
        QVERIFY(RecuperoLasciato::cerca(m_cartella).empty());
    } // "Più tardi": let go, and kept
    QCOMPARE(RecuperoLasciato::cerca(m_cartella).size(), 1u);
}

void TestRecupero::removedCopiesAndTheirLocksGo()
{
    {
        FileRecupero mine(m_cartella);
        QVERIFY(mine.scrivi(warehouse(), {}, QString()));
        mine.rimuovi();              // saved: nothing unsaved
        QCOMPARE(files().size(), 1); // the lock stays while the program runs
    }
    QVERIFY(files().isEmpty()); // and goes with it

    {
        FileRecupero(m_cartella).scrivi(warehouse(), {}, QString());
    }
    std::vector<RecuperoLasciato> left = RecuperoLasciato::cerca(m_cartella);
    QCOMPARE(left.size(), 1u);
    // The folder is checked while the entry is still alive, so discarding has to remove the copy
    // and its lock at once, not when the entry is destroyed.
    QVERIFY(left.front().scarta());
    QVERIFY(files().isEmpty());

    // A lock left without its copy (a program killed after a save) is cleared away.
    put(m_cartella + QStringLiteral("/magazzino-1-0000abcd.attivo"), {});
    // The clearing is a side effect of the search, so the folder must be listed after it.
    QVERIFY(RecuperoLasciato::cerca(m_cartella).empty());
    QVERIFY(files().isEmpty());
}

// Each copy records a different original, "/x/0.mag" to "/x/2.mag", so the order can be read from
// that and does not depend on the copies' own names. The writer dies at the end of each turn,
// which frees its copy for the search.
void TestRecupero::newestFirst()
{
    QStringList written;
    for (int i = 0; i < 3; ++i) {
        FileRecupero f(m_cartella);
        QVERIFY(f.scrivi(warehouse(), {}, QStringLiteral("/x/%1.mag").arg(i)));
        QFile(f.file()).setFileTime(QDateTime::currentDateTime().addSecs(-100 * (2 - i)),
                                    QFileDevice::FileModificationTime);
    }
    std::vector<RecuperoLasciato> left = RecuperoLasciato::cerca(m_cartella);
    QCOMPARE(left.size(), 3u);
    QCOMPARE(left[0].originale(), QStringLiteral("/x/2.mag"));
    QCOMPARE(left[1].originale(), QStringLiteral("/x/1.mag"));
    QCOMPARE(left[2].originale(), QStringLiteral("/x/0.mag"));
}

void TestRecupero::unreadableCopies_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    // A well-formed profile is not enough: it has no [Recupero] section to say what it is.
    QTest::newRow("not a recovery file") << QByteArray("[Magazzino]\r\nColCarrello=3\r\n")
                                         << "non è un file di recupero di Quarvento";
    // The length is given because the bytes contain zeros, at which a plain literal would end. The
    // literal is split after \x7f since the E that follows is a hexadecimal digit and would be
    // read as part of the escape.
    QTest::newRow("bytes of something else") << QByteArray("\x7f"
                                                           "ELF\x02\x01\x01\0\0\0",
                                                           10)
                                             << "non è un file di recupero di Quarvento";
    // The program's own file: its message is Italian, not the conversion's own words.
    QTest::newRow("a lot count that is not a number")
        << QByteArray("[Magazzino]\r\nListaPrelievo0=Filo 1\r\nPartiteListaPrelievo0=x\r\n"
                      "[Recupero]\r\nFile=\r\nFine=1\r\n")
        << "il numero di partite \"x\" di \"Filo 1\" nella lista di prelievo non è un numero "
           "intero";
    // The marker is present, but a section follows it. Looking for the key alone would accept this
    // file; the marker has to be the very last thing in it.
    QTest::newRow("the end marker inside the file, not at its end")
        << QByteArray("[Recupero]\r\nFile=/x/prova.mag\r\nFine=1\r\n[Magazzino]\r\n"
                      "ColCarrello=3\r\n")
        << "la copia è incompleta (la sua scrittura si è interrotta)";
}

void TestRecupero::unreadableCopies()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QVERIFY(QDir().mkpath(m_cartella));
    // The name follows the pattern of real copies, so the search picks the file up although no
    // writer made it and no lock lies beside it.
    const QString file = m_cartella + QStringLiteral("/magazzino-1-00000001.mag");
    put(file, content);
    QString aside;
    {
        std::vector<RecuperoLasciato> left = RecuperoLasciato::cerca(m_cartella);
        QCOMPARE(left.size(), 1u);
        // An unreadable copy is still returned, with its reason, so that the user can be told and
        // the file set aside instead of vanishing silently.
        QVERIFY(!left.front().leggibile());
        QCOMPARE(left.front().errore(), error);
        aside = left.front().mettiDaParte();
    }
    QCOMPARE(aside, file + QStringLiteral(".illeggibile"));
    QFile kept(aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), content); // kept as it was
    // The added suffix takes the file out of the search, so it is not reported again at each
    // start.
    QVERIFY(RecuperoLasciato::cerca(m_cartella).empty());

    // Another one of the same name is set aside beside it, never over it.
    put(file, content);
    std::vector<RecuperoLasciato> again = RecuperoLasciato::cerca(m_cartella);
    QCOMPARE(again.size(), 1u);
    // The first file still has the plain suffix, so this one gets "-2" and both contents survive.
    QCOMPARE(again.front().mettiDaParte(), file + QStringLiteral(".illeggibile-2"));
}

void TestRecupero::aCopyCutShortIsNotOffered_data()
{
    QTest::addColumn<QByteArray>("cutAfter"); // the copy up to the end of this text; empty: whole
    QTest::addColumn<QString>("error");
    const QString cut = QStringLiteral("la copia è incompleta (la sua scrittura si è interrotta)");
    QTest::newRow("whole") << QByteArray() << QString();
    // What remains still parses and gives a believable but wrong name, "/x/prova". The missing end
    // marker is what gives the cut away.
    QTest::newRow("inside the file's name: \"prova\" for \"prova.mag\"")
        << QByteArray("File=/x/prova") << cut;
    QTest::newRow("at the end of a line") << QByteArray("File=/x/prova.mag\r\n") << cut;
    // One missing byte, the final line feed, is enough to refuse the copy.
    QTest::newRow("the last line end missing") << QByteArray("Fine=1\r") << cut;
    QTest::newRow("the last line's value missing") << QByteArray("Fine=") << cut;
    // The cut falls in the second lot's name, ahead of [Recupero], so the file is refused for
    // lacking that section before its end matters.
    QTest::newRow("before the section that says what it is")
        << QByteArray("Articolo2=Fi") << QStringLiteral("non è un file di recupero di Quarvento");
}

// A copy is cut short by a disk that filled up or a system that stopped while it was written
// (outside this program's save, which never leaves half a file): it is not offered, since it
// would bring back a warehouse, or a file name, cut as well.
void TestRecupero::aCopyCutShortIsNotOffered()
{
    QFETCH(QByteArray, cutAfter);
    QFETCH(QString, error);
    QByteArray whole;
    {
        FileRecupero gone(m_cartella);
        QVERIFY(
            gone.scrivi(warehouse(), {QStringLiteral("Filo 1")}, QStringLiteral("/x/prova.mag")));
        QFile f(gone.file());
        QVERIFY(f.open(QIODevice::ReadWrite));
        whole = f.readAll();
        QVERIFY2(whole.endsWith("\r\nFine=1\r\n"), whole.constData()); // always the last line
        if (!cutAfter.isEmpty()) {
            // Keeps the text searched for and drops what follows: with "Fine=" found at position
            // n, the file is left n + 5 bytes long. On leaving the block f closes first and the
            // writer goes after it, so the search meets the shortened file.
            const qsizetype at = whole.indexOf(cutAfter);
            QVERIFY(at >= 0);
            QVERIFY(f.resize(at + cutAfter.size()));
        }
    }
    std::vector<RecuperoLasciato> left = RecuperoLasciato::cerca(m_cartella);
    QCOMPARE(left.size(), 1u);
    if (cutAfter.isEmpty()) {
        QVERIFY2(left.front().leggibile(), qPrintable(left.front().errore()));
        QCOMPARE(left.front().originale(), QStringLiteral("/x/prova.mag"));
        return;
    }
    QVERIFY(!left.front().leggibile());
    QCOMPARE(left.front().errore(), error);
}

void TestRecupero::theFileChangedSinceTheCopy_data()
{
    QTest::addColumn<QByteArray>("before"); // the file the changes start from; "-": none
    QTest::addColumn<QByteArray>("after");  // the file at the next start; "-": none
    QTest::addColumn<bool>("fingerprint");  // the copy knows the file's state
    QTest::addColumn<bool>("changed");
    const QByteArray a = "[Magazzino]\r\nColCarrello=3\r\n";
    // As long as a and different in one digit, so comparing sizes would miss the change.
    const QByteArray b = "[Magazzino]\r\nColCarrello=5\r\n";
    QTest::newRow("as it was") << a << a << true << false;
    QTest::newRow("saved by another program") << a << b << true << true;
    // The file is deleted and written anew with equal bytes, so the answer must follow the content
    // and not the file's time or identity.
    QTest::newRow("saved again with the same bytes") << a << a + "" << true << false;
    QTest::newRow("one byte more") << a << a + "\r\n" << true << true;
    QTest::newRow("removed") << a << QByteArray("-") << true << true;
    // The absence of a file is a state of its own, which the copy must remember to notice that one
    // has appeared.
    QTest::newRow("no file then, one now") << QByteArray("-") << a << true << true;
    // The file did change, but without a recorded state there is nothing to compare it with, and
    // the copy does not claim a change.
    QTest::newRow("a copy that does not know the state") << a << b << false << false;
}

void TestRecupero::theFileChangedSinceTheCopy()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, fingerprint);
    QFETCH(bool, changed);
    const QString file = m_dir->filePath(QStringLiteral("prova.mag"));
    // Removing first makes every call start from no file; "-" then simply leaves it that way.
    const auto write = [&file](const QByteArray& content) {
        QFile::remove(file);
        if (content != "-")
            put(file, content);
    };
    write(before);
    QString state;
    {
        FileRecupero gone(m_cartella);
        // The state must be taken here, between the two writes: after the second it would describe
        // the new file and no change could be found.
        if (fingerprint)
            state = improntaFile(file);
        QVERIFY(gone.scrivi(warehouse(), {}, file, state));
    }
    // The state is written into the copy, and another save of the copy keeps it.
    write(after);
    std::vector<RecuperoLasciato> left = RecuperoLasciato::cerca(m_cartella);
    QCOMPARE(left.size(), 1u);
    QVERIFY2(left.front().leggibile(), qPrintable(left.front().errore()));
    QCOMPARE(left.front().impronta(), state);
    QCOMPARE(left.front().originaleCambiato(), changed);
}

void TestRecupero::locksOfKilledWritesGo_data()
{
    QTest::addColumn<QString>("how"); // what ends the copy: nothing (start-up), scarta, da parte
    QTest::newRow("start-up") << "";
    QTest::newRow("Scarta (and Recupera, which removes the copy it took)") << "scarta";
    QTest::newRow("set aside") << "da parte";
}

// A program killed while it wrote its copy leaves the lock of that save beside the copy: the
// next look at the folder clears away every one nobody holds, and the copy's own when the copy
// goes. A running program's save keeps its own.
void TestRecupero::locksOfKilledWritesGo()
{
    QFETCH(QString, how);
    QString copy;
    {
        FileRecupero gone(m_cartella);
        QVERIFY(gone.scrivi(warehouse(), {}, QString()));
        copy = gone.file();
    }
    // Asked of the code that saves, so the test plants its lock under the name a real save of this
    // copy would use.
    const QString ofCopy = FileReplacement::lockName(copy);
    const QString ofGone = m_cartella + QStringLiteral("/magazzino-1-0000abcd.mag.lock");
    const QString dead = m_cartella + QStringLiteral("/magazzino-2-0000abcd.mag.lock");
    const QString running = m_cartella + QStringLiteral("/magazzino-3-0000abcd.mag.lock");
    put(ofGone, {});
    // This lock names an owner on this machine but nobody holds it, so it must go just like the
    // empty one above.
    put(dead, "2147480000\nquarvento\n" + lockHostName().toUtf8() + "\n");
    // Lives until the end of the test, so the lock is still held when the folder is listed and has
    // to be in every expected list.
    FileLock writing; // another program's save, under way
    QCOMPARE(writing.take(running), FileLock::Result::Taken);
    QVERIFY(writing.setContent(lockOwnerContent()));

    std::vector<RecuperoLasciato> left = RecuperoLasciato::cerca(m_cartella);
    QCOMPARE(left.size(), 1u);
    put(ofCopy, {}); // a write of the copy killed after the look: the copy takes it along
    const QStringList stays{QFileInfo(copy).fileName(), QFileInfo(copy).baseName() + ".attivo",
                            QFileInfo(running).fileName()};
    QStringList expected = stays;
    if (how.isEmpty()) {
        // Nothing was decided about the copy, so it stays with its lock, and the save's lock
        // planted after the search stays with them.
        expected << QFileInfo(ofCopy).fileName();
    } else if (how == u"scarta") {
        QVERIFY(left.front().scarta());
        // Replaces the list instead of adding to it: the copy, its .attivo and the lock of its
        // save are all gone.
        expected = {QFileInfo(running).fileName()};
    } else if (how == u"da parte") {
        QVERIFY(!left.front().mettiDaParte().isEmpty());
        expected = {QFileInfo(copy).fileName() + ".illeggibile", QFileInfo(running).fileName()};
    }
    expected.sort();
    // The entries let go of what they hold before the folder is listed, so the comparison sees
    // what is left once the decision is over.
    left.clear();
    QCOMPARE(files(), expected);
}

void TestRecupero::aFailedWriteKeepsTheCopyBefore()
{
    FileRecupero mine(m_cartella);
    Modello m = warehouse();
    QVERIFY(mine.scrivi(m, {}, QString()));
    QFile before(mine.file());
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();

    m.ColCarrello = 12;
    {
        // The faults last as long as this object; the write after the block succeeds because it is
        // gone by then.
        FailingFileSystem faults;
        faults.writeError = ENOSPC;
        faults.failAt = 5;
        QVERIFY(!mine.scrivi(m, {}, QString()));
        QCOMPARE(mine.errore(), QStringLiteral("la scrittura non è riuscita: il disco è pieno"));
    }
    QFile after(mine.file());
    QVERIFY(after.open(QIODevice::ReadOnly));
    // Byte for byte the copy with the trolley in column 8: the failed write of column 12 left no
    // trace in it.
    QCOMPARE(after.readAll(), bytes);
    QVERIFY(mine.scrivi(m, {}, QString())); // the next one goes through
    QCOMPARE(ProfileFile(mine.file()).value(u"Magazzino", u"ColCarrello"), QStringLiteral("12"));
}

void TestRecupero::aFolderThatCannotBeMadeIsReported()
{
    // A plain file takes the name of the parent folder, so "dati/recupero" cannot be created
    // beneath it.
    put(m_dir->filePath(QStringLiteral("dati")), "a file where the folder should be");
    FileRecupero mine(m_cartella);
    QVERIFY(!mine.scrivi(warehouse(), {}, QString()));
    QVERIFY2(mine.errore().contains(m_cartella), qPrintable(mine.errore()));
}

void TestRecupero::stateRestoredInPlace()
{
    Modello m = warehouse();
    StatoMagazzino prima;
    fotografaModello(m, prima);
    // Kept to compare addresses after the restore: equal fields alone would not tell a record
    // filled again from one replaced by a new object.
    const TLocazione* record = m.Locazioni[1].get();

    m.Locazioni[1]->Articolo = QStringLiteral("Dado");
    m.dimensionaLocazioni(12);
    m.Locazioni[12]->Articolo = QStringLiteral("Vite");
    m.ColUscita = 4;
    m.TestoSotto = QStringLiteral("Uscita");
    m.pianta.setScaffale(7, 7, true);
    ripristinaModello(prima, m);

    QCOMPARE(m.Locazioni[1].get(), record); // the same record, its fields back
    QCOMPARE(m.Locazioni[1]->Articolo.text(), QStringLiteral("Filo 1"));
    QCOMPARE(m.numLocazioni(), 12); // records are never removed: the new ones are emptied
    QVERIFY(m.Locazioni[12]->Articolo.isEmpty());
    QCOMPARE(m.ColUscita, 0);
    QVERIFY(m.TestoSotto.isEmpty());
    QVERIFY(!m.pianta.scaffale(7, 7));
    // The changes above do not assign these counts, and the restore has to leave both at 2.
    QCOMPARE(m.PartiteLista[1], 2);
    QCOMPARE(m.NumCombinazioni, 2);
}

void TestRecupero::sameWarehouse_data()
{
    // The rows marked false change what the warehouse holds and must count as a difference. Those
    // marked true touch what is drawn on the map or left over in unused places, which must not
    // make it look changed.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("same");
    QTest::newRow("the trolley moved") << "carrello" << false;
    QTest::newRow("a record's quantity") << "qta" << false;
    QTest::newRow("a record off the map, unnamed") << "senza-nome" << false;
    QTest::newRow("a pick-list entry's lot count") << "partite" << false;
    QTest::newRow("a rack") << "scaffale" << false;
    QTest::newRow("the map's cells and the hint") << "mappa" << true;
    QTest::newRow("a covered text") << "sotto" << true;
    QTest::newRow("a lot count past the pick list") << "oltre" << true;
}

void TestRecupero::sameWarehouse()
{
    QFETCH(QString, change);
    QFETCH(bool, same);
    Modello m = warehouse();
    StatoMagazzino a;
    fotografaModello(m, a);
    // The snapshot was taken from the model alone, so the pick list is filled in by hand. It has
    // one entry, which makes the count set at index 4 in the last row one that belongs to no
    // entry.
    a.listaPrelievo = {{QStringLiteral("Filo 1"), qint16(2)}};
    // A full copy, so each row's result rests on the single change made to b below.
    StatoMagazzino b = a;
    if (change == u"carrello")
        b.ColCarrello = 9;
    else if (change == u"qta")
        b.locazioni[0].Qta = 3;
    else if (change == u"senza-nome")
        b.locazioni[5].Col = 1;
    else if (change == u"partite")
        b.listaPrelievo[0].partite = qint16(1);
    else if (change == u"scaffale")
        b.pianta.setScaffale(1, 1, true);
    else if (change == u"mappa")
        b.celle.push_back({4, 4, QStringLiteral("Carrello")}), b.suggerimento = QStringLiteral("x");
    else if (change == u"sotto")
        b.TestoSotto = QStringLiteral("Filo 1,pta 1 0 Kg.");
    else if (change == u"oltre")
        b.partiteLista[4] = 7;
    QCOMPARE(stessoMagazzino(a, b), same);
}

// Runs the tests with a core application, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecupero)
#include "tst_recupero.moc"

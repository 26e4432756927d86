// Arbitrary bytes as a warehouse file: "Ricarica" loads it into a fresh program, then, when the
// guidance allows it, "&Ricerca" searches and the playback walks the route to its end (or for
// at most a bound of ticks). Whatever the file holds: no crash, a search of bounded work, a
// bounded number of dialogs, and "&Ricerca" usable again once the walk is over.
#include "app/Comune/errorreport.h"
#include "core/model/modello.h"
#include "core/search/ricerca.h"
#include "programma.h"
#include "verifica.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstddef>
#include <cstdint>

namespace {

// At most two messages for the load (the floor's size brought into range or rows of racks that
// are not valid, then a file that cannot be read, a lot count that is not a number or a cell
// the map refuses), then one for a refused search, or one for the lots and the exit that racks
// wall off and one for every pick item whose lot is missing in every lot combination (ten
// items, at most 36 combinations), and one for a walk that leaves the map.
constexpr int MessaggiDelCaricamento = 2;
constexpr int MessaggiMassimi = MessaggiDelCaricamento + 1 + 10 * 36 + 1;

// Routes a search may measure: ten stops with one lot each are 10! routes, and the pick-list
// dialog allows at most 36 lot combinations.
constexpr qint64 RotteMassime = 36LL * 3628800;

// Ticks of the walk played here: the map's cells are 60 apart at most, a hand-edited cell can
// be 65535 away, so the walk is cut after this many.
constexpr int TickMassimi = 4000;

qint64 fattoriale(int n)
{
    qint64 f = 1;
    for (int c = 2; c <= n; ++c)
        f *= c;
    return f;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    static int argc = 1;
    static char nome[] = "fuzz_caricamento";
    static char* argv[] = {nome, nullptr};
    // Never destroyed: the fuzzer ends the process with exit(), and the windows' statics must
    // not outlive the application they belong to.
    new QApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("prova.mag"));
    {
        QFile f(percorso);
        VERIFICA(f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                     f.write(reinterpret_cast<const char*>(data), qsizetype(size)) ==
                         qsizetype(size),
                 QStringLiteral("cannot write the input file"));
    }

    Programma p;
    p.dialogs.files.enqueue(percorso);
    p.action("Ricarica1")->trigger();
    VERIFICA(p.dialogs.messages.size() <= MessaggiDelCaricamento,
             QStringLiteral("the load showed %1 messages").arg(p.dialogs.messages.size()));

    QAbstractButton* ricerca = p.button("Ricerca");
    if (ricerca->isEnabled()) {
        const Modello& m = p.m();
        const int n = p.lista->DstList()->count();
        // Only a search that the engine accepts does any work; it is refused with one message
        // otherwise.
        QStringList prelievi;
        for (int i = 0; i < n; ++i)
            prelievi << p.lista->DstList()->item(i)->text();
        if (verificaRicerca(m, prelievi).isEmpty())
            VERIFICA(qint64(m.NumCombinazioni) * fattoriale(n) <= RotteMassime,
                     QStringLiteral("a search of %1 lot combinations of %2 stops was accepted")
                         .arg(m.NumCombinazioni)
                         .arg(n));
        QTest::mouseClick(ricerca, Qt::LeftButton);

        auto* timer = p.main->findChild<QTimer*>(QStringLiteral("Timer1"));
        int tick = 0;
        for (; timer->isActive() && tick < TickMassimi; ++tick)
            guarded([&] { p.main->Timer1Timer(); });
        if (tick < TickMassimi) {
            VERIFICA(ricerca->isEnabled() && p.button("Chiudi")->isEnabled(),
                     QStringLiteral("the search or its walk ended with \"&Ricerca\" disabled"));
        }
    }
    VERIFICA(p.dialogs.messages.size() <= MessaggiMassimi,
             QStringLiteral("%1 messages were shown, the first: %2")
                 .arg(p.dialogs.messages.size())
                 .arg(p.dialogs.messages.value(0).text));
    return 0;
}

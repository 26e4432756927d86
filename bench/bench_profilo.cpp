// The warehouse file on a large initialisation file: a save ("Salva": the warehouse written into
// its section, the file replaced) and a load ("Ricarica": the section read into a model) of a
// 50 MB file whose other sections the program never touches. Counters: the file's size in MB,
// and the most memory the operation took beyond what the process held before it (peak resident
// size), in MB and as a multiple of the file's size.
#include "core/file/magazzino.h"
#include "core/file/profilo.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr qsizetype Dimensione = 50 * 1024 * 1024;

// Resident memory now and at its peak since the last reset, in bytes (Linux).
qint64 memoria(const char* voce)
{
    std::ifstream status("/proc/self/status");
    std::string riga;
    while (std::getline(status, riga)) {
        if (riga.rfind(voce, 0) == 0)
            return std::stoll(riga.substr(std::string(voce).size())) * 1024;
    }
    return -1;
}

void azzeraPicco()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Another program's settings, section after section, with the warehouse somewhere in the middle.
QByteArray fileGrande()
{
    QByteArray bytes;
    bytes.reserve(Dimensione + 4096);
    for (int s = 0; bytes.size() < Dimensione; ++s) {
        if (s == 1000)
            bytes += "[Magazzino]\r\nColCarrello=2\r\nArticolo1=Vecchio\r\nPta1=1\r\n\r\n";
        bytes += "[Impianto " + QByteArray::number(s) + "]\r\n; reparto\r\n";
        for (int k = 0; k < 500; ++k)
            bytes += "Parametro" + QByteArray::number(k) + " = valore di prova " +
                     QByteArray::number(s * 500 + k) + "\r\n";
        bytes += "\r\n";
    }
    return bytes;
}

struct Ambiente
{
    QTemporaryDir cartella;
    QString nome = cartella.filePath(QStringLiteral("impianto.ini"));
    Modello modello;
    QStringList lista{QStringLiteral("Filo 2"), QStringLiteral("Filo 1")};

    Ambiente()
    {
        // On the disk before the first save, which would otherwise flush it with its own file.
        QFile f(nome);
        if (!f.open(QIODevice::WriteOnly) || f.write(fileGrande()) < Dimensione || !f.flush() ||
            ::fsync(f.handle()) != 0)
            qFatal("cannot write the test file");
        modello.creaLocazioni();
        for (int i = 1; i <= NumLocazioni; ++i) {
            TLocazione& l = *modello.Locazioni[i];
            l.Articolo = QStringLiteral("Filo %1").arg((i + 1) / 2);
            l.Pta = qint16(2 - i % 2);
            l.Riga = l.Col = qint16(i);
            l.Qta = qint16(10 * i);
        }
        modello.ColCarrello = modello.RigaCarrello = 3;
        modello.ColUscita = modello.RigaUscita = 18;
        modello.PartiteLista[1] = modello.PartiteLista[2] = 2;
    }
};

Ambiente& ambiente()
{
    static Ambiente a;
    return a;
}

template <typename Operazione> void misura(benchmark::State& state, Operazione&& operazione)
{
    Ambiente& a = ambiente();
    const double mb = double(QFile(a.nome).size()) / (1024 * 1024);
    double picco = 0;
    for (auto _ : state) {
        state.PauseTiming();
        azzeraPicco();
        const qint64 prima = memoria("VmRSS:");
        state.ResumeTiming();
        operazione(a);
        state.PauseTiming();
        picco = std::max(picco, double(memoria("VmHWM:") - prima) / (1024 * 1024));
        state.ResumeTiming();
    }
    state.counters["file_MB"] = mb;
    state.counters["extra_MB"] = picco;
    state.counters["extra_per_file"] = picco / mb;
}

void salva(benchmark::State& state)
{
    misura(state, [](Ambiente& a) {
        ProfileFile file(a.nome);
        salvaMagazzino(a.modello, a.lista, file);
        if (!file.commit())
            qFatal("save failed: %s", qPrintable(file.errorString()));
    });
}

void carica(benchmark::State& state)
{
    misura(state, [](Ambiente& a) {
        Modello m;
        m.creaLocazioni();
        std::vector<VoceLista> voci;
        caricaMagazzino(ProfileFile(a.nome), m, voci);
        benchmark::DoNotOptimize(voci.data());
    });
}

} // namespace

BENCHMARK(salva)->Name("file/50MB/salva")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(carica)->Name("file/50MB/carica")->Unit(benchmark::kMillisecond)->UseRealTime();

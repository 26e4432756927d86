// CSV files of locations: reading the largest file the reader takes (2 MB: the header, then
// locations with quoted articles) into the preview's rows, and refusing the files chosen by
// mistake (a 50 MB file, refused unread; a line of 100,000 fields, refused at field 1,001).
#include "core/csv/csv.h"
#include "core/csv/locazionicsv.h"
#include "core/model/pianta.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray csvGrande()
{
    QByteArray bytes = "\xEF\xBB\xBF"
                       "Articolo;Partita;Riga;Colonna;Kg\r\n";
    const qint64 limite = LimitiCsv().maxByte - 64;
    for (int i = 0; bytes.size() < limite; ++i)
        bytes += "\"Vite \"\"M" + QByteArray::number(i % 97) + "\"\" zincata\";" +
                 QByteArray::number(i % 9) + ';' + QByteArray::number(1 + i % 20) + ';' +
                 QByteArray::number(1 + i % 19) + ';' + QByteArray::number(i % 1000) + "\r\n";
    return bytes;
}

void BM_LocazioniDa2MB(benchmark::State& state)
{
    LimitiCsv limiti;
    limiti.maxRecord = 1000000; // every line read, none refused for their number
    const QByteArray bytes = csvGrande();
    for (auto _ : state) {
        const ImportazioneLocazioni imp = leggiLocazioniCsv(leggiCsv(bytes, limiti), Pianta());
        benchmark::DoNotOptimize(imp.righe);
    }
    state.counters["MB"] = double(bytes.size()) / (1024 * 1024);
}
BENCHMARK(BM_LocazioniDa2MB)->Unit(benchmark::kMillisecond);

void BM_File50MBRifiutato(benchmark::State& state)
{
    QTemporaryDir cartella;
    const QString nome = cartella.filePath(QStringLiteral("grande.csv"));
    {
        QFile f(nome);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(50 * 1024 * 1024))
            state.SkipWithError("no 50 MB file");
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(leggiFileCsv(nome).errore);
}
BENCHMARK(BM_File50MBRifiutato)->Unit(benchmark::kMicrosecond);

void BM_Riga100000Campi(benchmark::State& state)
{
    const QByteArray bytes = QByteArray(100000, ';') + "\r\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(leggiCsv(bytes).errore);
}
BENCHMARK(BM_Riga100000Campi)->Unit(benchmark::kMicrosecond);

} // namespace

// Route search timings: every case runs through the engine (cercaPercorso) and through the
// step-by-step procedure (ricercaLetterale) on the same warehouse. ns_per_rotta: nanoseconds
// per route measured.
#include "core/model/modello.h"
#include "core/search/ricerca.h"
#include "ricercaletterale.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

struct Caso
{
    const char* nome;
    QList<int> partite; // lots of each picked article
};

// A warehouse with the given lot counts spread over the ten locations, trolley and exit placed,
// and the pick list in article order.
QStringList prepara(Modello& m, const QList<int>& partite)
{
    m = Modello{};
    m.creaLocazioni();
    QStringList lista;
    int luogo = 1;
    for (int a = 0; a < partite.size(); ++a) {
        const QString nome = QStringLiteral("Articolo %1").arg(a + 1);
        lista << nome;
        m.PartiteLista[a + 1] = qint16(partite.at(a));
        for (int l = 0; l < partite.at(a); ++l, ++luogo) {
            TLocazione& r = *m.Locazioni[luogo];
            r.Articolo = nome;
            r.Pta = qint16(l + 1);
            r.Riga = qint16(1 + (luogo * 7) % 20);
            r.Col = qint16(1 + (luogo * 13) % 20);
        }
    }
    qint16 prodotto = 1;
    for (int p : partite)
        prodotto = qint16(prodotto * p);
    m.NumCombinazioni = prodotto;
    m.ColCarrello = 1;
    m.RigaCarrello = 1;
    m.ColUscita = 20;
    m.RigaUscita = 20;
    return lista;
}

RicercaCallbacks silenziosi(const QStringList& lista, QString& etichetta)
{
    RicercaCallbacks cb;
    cb.dispatch = [] {};
    cb.abbandona = [] { return false; };
    cb.lottoMancante = [](const QString&) { return true; };
    cb.messaggioPasso = [](const QString&) { return true; };
    cb.passoPasso = [] { return false; };
    cb.prelievi = [lista] { return lista; };
    cb.miglioramento = [&etichetta](const QString& t) { etichetta = t; };
    return cb;
}

template <RisultatoRicerca (*Ricerca)(Modello&, const RicercaCallbacks&)>
void misura(benchmark::State& state, QList<int> partite)
{
    Modello& m = modello();
    const QStringList lista = prepara(m, partite);
    QString etichetta;
    const RicercaCallbacks cb = silenziosi(lista, etichetta);
    qint64 rotte = 0;
    double ns = 0;
    for (auto _ : state) {
        const qint32 prima = m.ContaCombinazioni;
        const auto inizio = std::chrono::steady_clock::now();
        const RisultatoRicerca r = Ricerca(m, cb);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - inizio)
                  .count();
        benchmark::DoNotOptimize(r.percorsoPreso);
        benchmark::DoNotOptimize(etichetta.size());
        rotte += m.ContaCombinazioni - prima;
        m.ContaCombinazioni = 0;
    }
    state.counters["ns_per_rotta"] = rotte > 0 ? ns / double(rotte) : 0.0;
    state.SetItemsProcessed(rotte);
}

void registra()
{
    const Caso casi[] = {
        {"10x1", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"9x1+2", {1, 1, 1, 1, 2, 1, 1, 1, 1}},
        {"5x2", {2, 2, 2, 2, 2}},
        {"1x1", {1}},
    };
    for (const Caso& c : casi) {
        benchmark::RegisterBenchmark((std::string("ricerca/") + c.nome + "/engine").c_str(),
                                     misura<&cercaPercorso>, c.partite)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("ricerca/") + c.nome + "/literal").c_str(),
                                     misura<&ricercaLetterale>, c.partite)
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    registra();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

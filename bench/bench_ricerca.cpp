// Route search timings. Every case runs through the engine (cercaPercorso), on each code path
// this CPU has, and through the step-by-step procedure (ricercaLetterale) on the same
// warehouse: warm (the median of repeated searches in one process) and cold (the first search
// of a fresh process: this program runs itself again, once per sample, with --freddo). At the
// end a summary table gives, per case, both medians, the nanoseconds per route and how many
// times faster than the step-by-step procedure the engine is.
// The exact search (past ten articles or 36 lot combinations) is timed the same way on a floor of
// 60 x 60 cells, and its first search in a fresh process also gives the extra memory it took
// (the growth of the peak resident set).
#include "core/model/modello.h"
#include "core/model/scaffali.h"
#include "core/search/distanze.h"
#include "core/search/miglioramenti.h"
#include "core/search/misura.h"
#include "core/search/ricerca.h"
#include "core/search/ricercaesatta.h"
#include "ricercaletterale.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Caso
{
    const char* nome;
    QList<int> partite;     // lots of each picked article
    bool scaffali = false;  // three long racks across the floor (on 60 x 60: eleven)
    int lato = 20;          // the floor's side
    double obiettivoUs = 0; // the warm search's goal, in microseconds
};

// "-r": the same on a floor with racks, whose walks the search takes (once per search, and not
// again while the floor stays).
const Caso Casi[] = {
    {"10x1", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false, 20, 250},
    {"10x1-r", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true, 20, 250},
    {"9x1+2", {1, 1, 1, 1, 2, 1, 1, 1, 1}, false, 20, 50},
    {"5x2", {2, 2, 2, 2, 2}, false, 20, 7},
    {"5x2-r", {2, 2, 2, 2, 2}, true, 20, 7},
    {"3x3-60", {3, 3, 3}, false, 60, 20},
    {"3x3-60-r", {3, 3, 3}, true, 60, 20},
    {"1x1", {1}, false, 20, 0.5},
    {"1x1-r", {1}, true, 20, 0.5},
};

// The exact search's cases: articles x lots each, on a 60 x 60 floor, with long racks or none.
struct CasoEsatto
{
    const char* nome;
    int articoli;
    int partite;
    bool scaffali;
    double obiettivoUs; // warm
    bool freddoDoppio;  // the first search of a process: at most twice as long as warm
};

// The first search of 12 x 1 takes a fraction of a millisecond, about as much as a fresh process
// pays for its first touches of memory and code anyway: no goal against its warm time.
const CasoEsatto CasiEsatti[] = {
    {"12x1", 12, 1, false, 50000, false},
    {"15x4", 15, 4, true, 10000, true},
    {"15x13", 15, 13, true, 50000, true}, // 195 of the 200 locations a warehouse can hold
};

// First searches in fresh processes, per case and code path.
constexpr int CampioniFreddi = 9;

// Three racks along rows 5, 10 and 15 from column 2 to 19: the aisles run round their ends.
Pianta treScaffali()
{
    Pianta p;
    for (int r : {5, 10, 15}) {
        for (int c = 2; c <= 19; ++c)
            p.setScaffale(c, r, true);
    }
    return p;
}

// The racks of the exact search's cases: eleven across a 60 x 60 floor on every fifth row, from
// column 3 to 57, the aisles between them and along both sides.
void undiciScaffali(Pianta& p)
{
    for (int riga = 5; riga <= 55; riga += 5) {
        for (int col = 3; col <= 57; ++col)
            p.setScaffale(col, riga, true);
    }
}

// A warehouse with the given lot counts spread over the ten locations, trolley and exit placed,
// the pick list in article order, and the racks (freed where a lot stands) when asked for; on
// a floor of lato x lato cells, the trolley in one corner and the exit in the other.
QStringList prepara(Modello& m, const QList<int>& partite, bool scaffali = false, int lato = 20)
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
            r.Riga = qint16(1 + (luogo * 7 * (lato / 20)) % lato);
            r.Col = qint16(1 + (luogo * 13 * (lato / 20)) % lato);
        }
    }
    qint16 prodotto = 1;
    for (int p : partite)
        prodotto = qint16(prodotto * p);
    m.NumCombinazioni = prodotto;
    m.ColCarrello = 1;
    m.RigaCarrello = 1;
    m.ColUscita = qint16(lato);
    m.RigaUscita = qint16(lato);
    if (lato != Pianta::LatoStandard)
        m.pianta.ridimensiona(lato, lato);
    if (scaffali) {
        if (lato == Pianta::LatoStandard)
            m.pianta = treScaffali();
        else
            undiciScaffali(m.pianta);
        m.pianta = senzaScaffaliOccupati(m);
    }
    return lista;
}

// A 60 x 60 floor with the case's articles and lots on free cells, spread at random (the same
// every time); with racks, eleven of them run across the floor on every fifth row, from column
// 3 to 57, the aisles between them and along both sides. Trolley (1, 1), exit (60, 60).
QStringList preparaEsatto(Modello& m, const CasoEsatto& c)
{
    m = Modello{};
    m.creaLocazioni();
    m.dimensionaLocazioni(c.articoli * c.partite);
    m.pianta.ridimensiona(60, 60);
    if (c.scaffali)
        undiciScaffali(m.pianta);
    std::mt19937 g(42);
    std::uniform_int_distribution<int> lato(1, 60);
    QStringList lista;
    qint32 prodotto = 1;
    int luogo = 1;
    for (int a = 0; a < c.articoli; ++a) {
        const QString nome = QStringLiteral("Articolo %1").arg(a + 1);
        lista << nome;
        m.PartiteLista[a + 1] = qint16(c.partite);
        prodotto *= c.partite;
        for (int l = 0; l < c.partite; ++l, ++luogo) {
            TLocazione& r = *m.Locazioni[luogo];
            r.Articolo = nome;
            r.Pta = qint16(l + 1);
            do {
                r.Riga = qint16(lato(g));
                r.Col = qint16(lato(g));
            } while (m.pianta.scaffale(r.Col, r.Riga));
        }
    }
    m.NumCombinazioni = qint16(prodotto); // 16 bits, as the pick list keeps it
    m.ColCarrello = 1;
    m.RigaCarrello = 1;
    m.ColUscita = 60;
    m.RigaUscita = 60;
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

using Funzione = RisultatoRicerca (*)(Modello&, const RicercaCallbacks&);

void misura(benchmark::State& state, Caso caso, Funzione ricerca, misura::Via via)
{
    misura::forzaVia(via);
    Modello& m = modello();
    const QStringList lista = prepara(m, caso.partite, caso.scaffali, caso.lato);
    QString etichetta;
    const RicercaCallbacks cb = silenziosi(lista, etichetta);
    qint64 rotte = 0;
    double ns = 0;
    for (auto _ : state) {
        const qint32 prima = m.ContaCombinazioni;
        const auto inizio = std::chrono::steady_clock::now();
        const RisultatoRicerca r = ricerca(m, cb);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - inizio)
                  .count();
        benchmark::DoNotOptimize(r.percorsoPreso);
        benchmark::DoNotOptimize(etichetta.size());
        rotte += m.ContaCombinazioni - prima;
        m.ContaCombinazioni = 0;
    }
    state.counters["ns_per_rotta"] = rotte > 0 ? ns / double(rotte) : 0.0;
    state.counters["rotte"] = double(rotte) / double(state.iterations());
    state.SetItemsProcessed(rotte);
    state.SetLabel(ricerca == &cercaPercorso ? misura::nomeVia(via) : "");
    misura::viaAutomatica();
}

std::string nomeBench(const Caso& c, const std::string& chi)
{
    return std::string("ricerca/") + c.nome + "/" + chi;
}

std::string nomeBench(const CasoEsatto& c)
{
    return std::string("esatta/") + c.nome + "/60x60" + (c.scaffali ? "/scaffali" : "");
}

void misuraEsatta(benchmark::State& state, const CasoEsatto* c)
{
    Modello& m = modello();
    const QStringList lista = preparaEsatto(m, *c);
    QString etichetta;
    const RicercaCallbacks cb = silenziosi(lista, etichetta);
    for (auto _ : state) {
        const RisultatoRicerca r = cercaPercorso(m, cb);
        benchmark::DoNotOptimize(r.percorsoPreso);
        benchmark::DoNotOptimize(etichetta.size());
    }
    state.SetLabel(serveRicercaEsatta(m, lista) ? "exact" : "NOT EXACT");
}

void registra()
{
    for (const Caso& c : Casi) {
        for (misura::Via via : {misura::Via::Avx2, misura::Via::Portabile}) {
            if (!misura::viaDisponibile(via))
                continue;
            benchmark::RegisterBenchmark(
                nomeBench(c, std::string("engine_") + misura::nomeVia(via)).c_str(), misura, c,
                &cercaPercorso, via)
                ->Unit(benchmark::kMicrosecond);
        }
        // The procedure takes half a minute for ten articles: one search is yardstick enough.
        auto* b = benchmark::RegisterBenchmark(nomeBench(c, "literal").c_str(), misura, c,
                                               &ricercaLetterale, misura::Via::Portabile);
        b->Unit(benchmark::kMicrosecond);
        if (c.partite.size() >= 9)
            b->Iterations(1)->Repetitions(1);
    }
    for (const CasoEsatto& c : CasiEsatti)
        benchmark::RegisterBenchmark(nomeBench(c).c_str(), misuraEsatta, &c)
            ->Unit(benchmark::kMicrosecond);
    // The distance table alone: a search's points on the floor above, and two hundred points
    // on the largest floor with racks in rows.
    benchmark::RegisterBenchmark("tabella/20x20-12", [](benchmark::State& state) {
        Modello& m = modello();
        prepara(m, Casi[1].partite, true);
        QList<QPoint> punti{{m.ColCarrello, m.RigaCarrello}, {m.ColUscita, m.RigaUscita}};
        for (int i = 1; i <= m.numLocazioni(); ++i)
            punti << QPoint(m.Locazioni[i]->Col, m.Locazioni[i]->Riga);
        for (auto _ : state)
            benchmark::DoNotOptimize(TabellaDistanze(m.pianta, punti)(0, 1));
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("tabella/60x60-200", [](benchmark::State& state) {
        Pianta p;
        p.ridimensiona(Pianta::LatoMassimo, Pianta::LatoMassimo);
        for (int c = 3; c <= 58; c += 3) {
            for (int r = 2; r <= 59; ++r)
                p.setScaffale(c, r, r % 20 != 0);
        }
        QList<QPoint> punti;
        for (int i = 0; i < 200; ++i)
            punti << QPoint(1 + (i * 7) % 60, 1 + (i * 13) % 60);
        for (auto _ : state)
            benchmark::DoNotOptimize(TabellaDistanze(p, punti)(0, 1));
    })->Unit(benchmark::kMicrosecond);
}

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), 0 where there is none.
long statoKb(const char* campo)
{
    std::ifstream stato("/proc/self/status");
    const std::string chiave = std::string(campo) + ":";
    for (std::string riga; std::getline(stato, riga);) {
        if (riga.rfind(chiave, 0) == 0)
            return std::strtol(riga.c_str() + chiave.size(), nullptr, 10);
    }
    return 0;
}

// One first exact search in this fresh process; prints its time in nanoseconds and the growth
// of the peak resident set in kilobytes (the peak is reset first, where Linux allows it).
int freddoEsatto(const CasoEsatto& c)
{
    Modello& m = modello();
    const QStringList lista = preparaEsatto(m, c);
    QString etichetta;
    const RicercaCallbacks cb = silenziosi(lista, etichetta);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long prima = statoKb("VmRSS");
    const auto inizio = std::chrono::steady_clock::now();
    const RisultatoRicerca r = cercaPercorso(m, cb);
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - inizio).count();
    std::printf("%.0f esatta %d %ld\n", ns, int(r.percorsoPreso),
                std::max(0L, statoKb("VmHWM") - prima));
    return 0;
}

// Keeps the medians (or the single run of a benchmark run once) for the summary.
class Raccolta : public benchmark::ConsoleReporter
{
public:
    struct Valore
    {
        double us = 0;
        double nsPerRotta = 0;
        double rotte = 0;
    };
    std::map<std::string, Valore> valori;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const std::string nome = r.run_name.function_name;
            if (mediana || (r.run_type == Run::RT_Iteration && !valori.count(nome))) {
                Valore v;
                v.us = r.GetAdjustedRealTime(); // microseconds: every benchmark here uses them
                if (auto it = r.counters.find("ns_per_rotta"); it != r.counters.end())
                    v.nsPerRotta = it->second;
                if (auto it = r.counters.find("rotte"); it != r.counters.end())
                    v.rotte = it->second;
                valori[nome] = v;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// The search by improvements past the exact search's reach: a 60 x 60 floor with the exact cases'
// racks, the lots drawn from the seed; trolley (1, 1), exit (60, 60). The problem as the exact
// search's dispatch builds it.
giro::Problema problemaLungo(int articoli, const std::vector<int>& lotti, unsigned seme)
{
    Pianta pianta;
    pianta.ridimensiona(60, 60);
    for (int riga = 5; riga <= 55; riga += 5) {
        for (int col = 3; col <= 57; ++col)
            pianta.setScaffale(col, riga, true);
    }
    std::mt19937 g(seme);
    QList<QPoint> punti{{1, 1}, {60, 60}};
    giro::Problema p;
    for (int a = 0; a < articoli; ++a) {
        std::vector<int> gruppo;
        for (int l = 0; l < lotti[std::size_t(a) % lotti.size()]; ++l) {
            QPoint c;
            do
                c = QPoint(int(g() % 60) + 1, int(g() % 60) + 1);
            while (pianta.scaffale(c.x(), c.y()));
            gruppo.push_back(int(punti.size()));
            punti << c;
        }
        p.gruppi.push_back(gruppo);
    }
    const TabellaDistanze tabella(pianta, punti);
    p.numPunti = int(punti.size());
    for (int a = 0; a < p.numPunti; ++a) {
        for (int b = 0; b < p.numPunti; ++b)
            p.distanze.push_back(tabella(a, b));
    }
    return p;
}

// The long cases of the search by improvements: articles x lots each.
const std::tuple<const char*, int, int> CasiLunghi[] = {{"100x2", 100, 2}, {"200x1", 200, 1}};

// One search by improvements in this fresh process; prints its time in nanoseconds.
int freddoLungo(int articoli, int lotti)
{
    const giro::Problema p = problemaLungo(articoli, {lotti}, 42u);
    const auto inizio = std::chrono::steady_clock::now();
    const giro::Resoconto r = giro::migliora(p, {});
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - inizio).count();
    std::printf("%.0f miglioramenti %d\n", ns, int(r.soluzione.lunghezza));
    return 0;
}

// One first search in this fresh process; prints its time in nanoseconds.
int freddo(const char* nome, const char* via)
{
    for (const Caso& c : Casi) {
        if (std::strcmp(c.nome, nome) != 0)
            continue;
        if (std::strcmp(via, "auto") != 0) {
            const bool trovata = std::strcmp(via, "portabile") == 0
                                     ? misura::forzaVia(misura::Via::Portabile)
                                     : misura::forzaVia(misura::Via::Avx2);
            if (!trovata)
                return 1;
        }
        Modello& m = modello();
        const QStringList lista = prepara(m, c.partite, c.scaffali, c.lato);
        QString etichetta;
        const RicercaCallbacks cb = silenziosi(lista, etichetta);
        const auto inizio = std::chrono::steady_clock::now();
        const RisultatoRicerca r = cercaPercorso(m, cb);
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - inizio)
                .count();
        std::printf("%.0f %s %d\n", ns, misura::nomeVia(misura::viaInUso()), int(r.percorsoPreso));
        return 0;
    }
    for (const CasoEsatto& c : CasiEsatti) {
        if (std::strcmp(c.nome, nome) == 0)
            return freddoEsatto(c);
    }
    for (const auto& [lungo, articoli, lotti] : CasiLunghi) {
        if (std::strcmp(lungo, nome) == 0)
            return freddoLungo(articoli, lotti);
    }
    return 1;
}

// The median of CampioniFreddi first searches, each in a fresh run of this program, in
// microseconds; 0 when they could not be run. memoriaKb, if given, gets the largest memory
// growth a run printed after its time.
double medianaFredda(const char* programma, const char* caso, const char* via,
                     long* memoriaKb = nullptr)
{
    std::vector<double> campioni;
    for (int k = 0; k < CampioniFreddi; ++k) {
        const std::string comando =
            std::string("'") + programma + "' --freddo=" + caso + " --via=" + via;
        FILE* f = popen(comando.c_str(), "r");
        if (!f)
            return 0;
        double ns = 0;
        long kb = 0;
        const bool letto = std::fscanf(f, "%lf %*s %*d %ld", &ns, &kb) >= 1;
        if (pclose(f) != 0 || !letto)
            return 0;
        campioni.push_back(ns / 1000.0);
        if (memoriaKb)
            *memoriaKb = std::max(*memoriaKb, kb);
    }
    std::sort(campioni.begin(), campioni.end());
    return campioni[campioni.size() / 2];
}

std::string tempo(double us)
{
    char testo[32];
    if (us >= 1e6)
        std::snprintf(testo, sizeof testo, "%.1f s", us / 1e6);
    else if (us >= 1000)
        std::snprintf(testo, sizeof testo, "%.2f ms", us / 1000);
    else
        std::snprintf(testo, sizeof testo, "%.3g µs", us);
    return testo;
}

// A goal and whether the time meets it: "<= 7 µs ok", "<= 7 µs MISSED".
std::string obiettivo(double us, double obiettivoUs)
{
    if (obiettivoUs <= 0)
        return "-";
    return "<= " + tempo(obiettivoUs) + (us > 0 && us <= obiettivoUs ? " ok" : " MISSED");
}

// The long cases timed once in this process and, cold, in fresh processes; then the 200 small
// warehouses against the exact search.
void riepilogoMiglioramenti(const char* programma)
{
    std::printf("\nSearch by improvements (past fifteen articles), 60 x 60 floor with racks:\n");
    std::printf("%-9s %12s %12s %12s %8s %8s %8s %12s\n", "case", "first walk", "final walk",
                "cold", "length", "bound", "gap", "moves");
    for (const auto& [nome, articoli, lotti] : CasiLunghi) {
        const giro::Problema p = problemaLungo(articoli, {lotti}, 42u);
        const auto inizio = std::chrono::steady_clock::now();
        double primo = -1;
        giro::OpzioniMiglioramento o;
        o.migliorato = [&](const giro::Soluzione&) {
            if (primo < 0)
                primo = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() -
                                                                  inizio)
                            .count();
        };
        const giro::Resoconto r = giro::migliora(p, o);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inizio)
                .count();
        const double freddoUs = medianaFredda(programma, nome, "auto");
        std::printf("%-9s %12s %12s %12s %8lld %8lld %7.1f%% %12llu\n", nome, tempo(primo).c_str(),
                    tempo(us).c_str(), freddoUs > 0 ? tempo(freddoUs).c_str() : "-",
                    (long long)r.soluzione.lunghezza, (long long)r.limite,
                    100.0 * double(r.soluzione.lunghezza - r.limite) / double(r.limite),
                    (unsigned long long)r.mosse);
    }
    // 200 small warehouses (12 to 15 articles of one to three lots) against the exact search.
    int uguali = 0;
    double peggiore = 0, tempoMassimo = 0;
    for (unsigned seme = 1; seme <= 200; ++seme) {
        const int n = 12 + int(seme % 4);
        std::mt19937 g(seme * 7919u + 1u);
        std::vector<int> lotti;
        for (int a = 0; a < n; ++a)
            lotti.push_back(1 + int(g() % 3));
        const giro::Problema p = problemaLungo(n, lotti, 1000u + seme);
        const giro::Resoconto r = giro::migliora(p, {});
        const giro::Soluzione e = giro::risolvi(p, [] { return true; });
        uguali += r.soluzione.lunghezza == e.lunghezza;
        peggiore = std::max(peggiore, double(r.soluzione.lunghezza - e.lunghezza) /
                                          double(std::max<std::int64_t>(1, e.lunghezza)));
        tempoMassimo = std::max(tempoMassimo, r.secondi);
    }
    std::printf("%-9s %d of 200 as short as the exact search, the largest excess %.1f%%, the "
                "longest search %s\n",
                "confronto", uguali, 100.0 * peggiore, tempo(tempoMassimo * 1e6).c_str());
}

void riepilogo(const Raccolta& r, const char* programma)
{
    const misura::Via via = misura::viaInUso();
    std::printf("\nBuild: %s, flags \"%s\"; the search's own code adds \"%s\"\n",
                QUARVENTO_BUILD_TYPE, QUARVENTO_FLAGS, QUARVENTO_FLAGS_RICERCA);
    std::printf("Code path of this CPU: %s (the portable path is measured beside it)\n",
                misura::nomeVia(via));
    std::printf("%-8s %-10s %10s %10s %12s %12s %12s %9s  %s\n", "case", "path", "routes", "warm",
                "cold", "ns/route", "procedure", "faster", "goal (warm)");
    for (const Caso& c : Casi) {
        const auto letterale = r.valori.find(nomeBench(c, "literal"));
        for (misura::Via v : {misura::Via::Avx2, misura::Via::Portabile}) {
            const auto it =
                r.valori.find(nomeBench(c, std::string("engine_") + misura::nomeVia(v)));
            if (it == r.valori.end())
                continue;
            const double freddoUs = medianaFredda(programma, c.nome, misura::nomeVia(v));
            const double lett = letterale != r.valori.end() ? letterale->second.us : 0;
            std::printf("%-8s %-10s %10.0f %10s %12s %12.3f %12s %8.0fx  %s\n", c.nome,
                        misura::nomeVia(v), it->second.rotte, tempo(it->second.us).c_str(),
                        freddoUs > 0 ? tempo(freddoUs).c_str() : "-", it->second.nsPerRotta,
                        lett > 0 ? tempo(lett).c_str() : "-",
                        it->second.us > 0 ? lett / it->second.us : 0.0,
                        obiettivo(it->second.us, c.obiettivoUs).c_str());
        }
    }
    std::printf("\nExact search (past ten articles or 36 lot combinations), 60 x 60 floor:\n");
    std::printf("%-8s %-6s %14s %18s %10s %12s %14s  %s\n", "case", "racks", "orders",
                "lot choices", "warm", "cold", "extra memory", "goal (warm; cold)");
    for (const CasoEsatto& c : CasiEsatti) {
        const auto it = r.valori.find(nomeBench(c));
        if (it == r.valori.end())
            continue;
        long kb = 0;
        const double freddoUs = medianaFredda(programma, c.nome, "auto", &kb);
        double ordini = 1, scelte = 1;
        for (int k = 2; k <= c.articoli; ++k)
            ordini *= k;
        for (int k = 0; k < c.articoli; ++k)
            scelte *= c.partite;
        std::printf("%-8s %-6s %14.0f %18.0f %10s %12s %11.1f MB  %s; %s\n", c.nome,
                    c.scaffali ? "yes" : "no", ordini, scelte, tempo(it->second.us).c_str(),
                    freddoUs > 0 ? tempo(freddoUs).c_str() : "-", double(kb) / 1024.0,
                    obiettivo(it->second.us, c.obiettivoUs).c_str(),
                    obiettivo(freddoUs, c.freddoDoppio ? 2 * it->second.us : 0).c_str());
    }
    riepilogoMiglioramenti(programma);
}

} // namespace

int main(int argc, char** argv)
{
    const char* casoFreddo = nullptr;
    const char* viaFredda = "auto";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--freddo=", 9) == 0)
            casoFreddo = argv[i] + 9;
        else if (std::strncmp(argv[i], "--via=", 6) == 0)
            viaFredda = argv[i] + 6;
    }
    if (casoFreddo)
        return freddo(casoFreddo, viaFredda);

    registra();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Raccolta raccolta;
    benchmark::RunSpecifiedBenchmarks(&raccolta);
    std::error_code errore;
    const std::filesystem::path se = std::filesystem::read_symlink("/proc/self/exe", errore);
    riepilogo(raccolta, errore ? argv[0] : se.c_str());
    benchmark::Shutdown();
    return 0;
}

// The benchmark's route-search cases timed by the program itself, without Google Benchmark, so
// that the very same cases run built for Linux and for Windows (scripts/bench-windows.sh runs
// both, the Windows one under Wine, and prints them side by side). Each case on each code path
// of this CPU: the median over seven rounds of the time of one search, each round repeating the
// search for at least a fifth of a second.
//
//   quarvento_tempi             one line a case and path: "case path microseconds ns/route"
#include "casi.h"
#include "core/search/misura.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Where each search's result goes, so that none is optimised away.
volatile int g_presi = 0;

struct Tempo
{
    double us = 0;      // one search
    double nsRotta = 0; // per route the search measured
};

Tempo cronometra(const Caso& caso)
{
    Modello& m = modello();
    const QStringList lista = prepara(m, caso.partite, caso.scaffali, caso.lato);
    QString etichetta;
    const RicercaCallbacks cb = silenziosi(lista, etichetta);
    std::vector<Tempo> giri;
    for (int giro = 0; giro < 7; ++giro) {
        const auto inizio = std::chrono::steady_clock::now();
        qint64 ricerche = 0, rotte = 0;
        double secondi = 0;
        // The clock is read once a batch, the batch doubled until it lasts a millisecond: a
        // reading costs more under Wine (a system call) than on Linux, and once a search it
        // would weigh on the shortest searches, on one side more than on the other.
        int lotto = 1;
        while (secondi < 0.2) {
            for (int k = 0; k < lotto; ++k) {
                const qint32 prima = m.ContaCombinazioni;
                const RisultatoRicerca r = cercaPercorso(m, cb);
                g_presi = g_presi + (r.percorsoPreso ? 1 : 0);
                rotte += m.ContaCombinazioni - prima;
                m.ContaCombinazioni = 0;
            }
            ricerche += lotto;
            const double finora = secondi;
            secondi =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
            if (secondi - finora < 1e-3)
                lotto *= 2;
        }
        giri.push_back(
            {secondi * 1e6 / double(ricerche), rotte > 0 ? secondi * 1e9 / double(rotte) : 0.0});
    }
    std::sort(giri.begin(), giri.end(), [](const Tempo& a, const Tempo& b) { return a.us < b.us; });
    return giri[giri.size() / 2];
}

} // namespace

int main()
{
    for (const Caso& c : Casi) {
        for (misura::Via via : {misura::Via::Avx2, misura::Via::Portabile}) {
            if (!misura::viaDisponibile(via))
                continue;
            misura::forzaVia(via);
            const Tempo t = cronometra(c);
            std::printf("%s %s %.3f %.3f\n", c.nome, misura::nomeVia(via), t.us, t.nsRotta);
            std::fflush(stdout);
        }
    }
    misura::viaAutomatica();
    return 0;
}

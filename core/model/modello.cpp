/*
 * Creates and grows the location records, keeping the per-location arrays the same size, and holds
 * the one shared model.
 */
#include "modello.h"

void Modello::creaLocazioni()
{
    for (int i = 1; i <= NumLocazioni; ++i) {
        Locazioni[i] = std::make_unique<TLocazione>();
        LuogoScelto[i] = 0;
        Percorso[i] = 0;
        PercorsoMigliore[i] = 0;
    }
}

void Modello::dimensionaLocazioni(int n)
{
    const int prima = numLocazioni();
    // The current size is the lower bound: with 10 records, asking for 5 leaves 10 and asking for
    // 500 gives 200.
    n = qBound(prima, n, MaxLocazioni);
    Locazioni.resize(n);
    for (int i = prima + 1; i <= n; ++i)
        Locazioni[i] = std::make_unique<TLocazione>();
    PartiteLista.resize(n);
    LuogoScelto.resize(n);
    Percorso.resize(n);
    PercorsoMigliore.resize(n);
}

Modello& modello()
{
    static Modello instance;
    return instance;
}

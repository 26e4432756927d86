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

Modello& modello()
{
    static Modello instance;
    return instance;
}

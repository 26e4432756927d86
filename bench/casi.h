#pragma once
// The route search's cases, which the benchmark (bench_ricerca.cpp) and the self-timed runner
// built for Windows too (tempi_ricerca.cpp) both time: warehouses made the same way every time.
#include "core/model/modello.h"
#include "core/model/scaffali.h"
#include "core/search/ricerca.h"

#include <QList>
#include <QStringList>
#include <random>
#include <utility>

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
    // A named value rather than Modello{}: GCC 12 takes the temporary's vectors for
    // uninitialised when it optimises fully.
    Modello nuovo;
    m = std::move(nuovo);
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
[[maybe_unused]] QStringList preparaEsatto(Modello& m, const CasoEsatto& c)
{
    // A named value rather than Modello{}: GCC 12 takes the temporary's vectors for
    // uninitialised when it optimises fully.
    Modello nuovo;
    m = std::move(nuovo);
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

} // namespace

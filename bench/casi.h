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
    QList<int> partite;    // lots of each picked article
    bool scaffali = false; // three long racks across the floor
};

const Caso Casi[] = {
    {"10x1", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"10x1-r", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true},
    {"9x1+2", {1, 1, 1, 1, 2, 1, 1, 1, 1}},
    {"5x2", {2, 2, 2, 2, 2}},
    {"1x1", {1}},
};

// The exact search's cases: articles x lots each, on a 60 x 60 floor, with long racks or none.
struct CasoEsatto
{
    const char* nome;
    int articoli;
    int partite;
    bool scaffali;
};

const CasoEsatto CasiEsatti[] = {
    {"12x1", 12, 1, false},
    {"15x4", 15, 4, true},
    {"15x13", 15, 13, true}, // 195 of the 200 locations a warehouse can hold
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

// A warehouse with the given lot counts spread over the ten locations, trolley and exit placed,
// the pick list in article order, and the racks (freed where a lot stands) when asked for.
QStringList prepara(Modello& m, const QList<int>& partite, bool scaffali = false)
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
    if (scaffali) {
        m.pianta = treScaffali();
        m.pianta = senzaScaffaliOccupati(m);
    }
    return lista;
}

// A 60 x 60 floor with the case's articles and lots on free cells, spread at random (the same
// every time); with racks, eleven of them run across the floor on every fifth row, from column
// 3 to 57, the aisles between them and along both sides. Trolley (1, 1), exit (60, 60).
[[maybe_unused]] QStringList preparaEsatto(Modello& m, const CasoEsatto& c)
{
    Modello nuovo;
    m = std::move(nuovo);
    m.creaLocazioni();
    m.dimensionaLocazioni(c.articoli * c.partite);
    m.pianta.ridimensiona(60, 60);
    if (c.scaffali) {
        for (int riga = 5; riga <= 55; riga += 5) {
            for (int col = 3; col <= 57; ++col)
                m.pianta.setScaffale(col, riga, true);
        }
    }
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

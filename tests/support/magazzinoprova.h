#pragma once

// Small warehouses for tests, written as tables of lots. Header-only and toolkit-free, so the
// engine's tests use it without a window.
#include "core/model/modello.h"

#include <QList>
#include <QPoint>
#include <QStringList>

struct Lotto
{
    const char* articolo;
    int pta, riga, col;
};

// Writes lotti into the records 1.. in the order given; the other records stay as they are.
inline void scriviLotti(Modello& m, const QList<Lotto>& lotti)
{
    int i = 1;
    for (const Lotto& l : lotti) {
        TLocazione& r = *m.Locazioni[i++];
        r.Articolo = QString::fromUtf8(l.articolo);
        r.Pta = qint16(l.pta);
        r.Riga = qint16(l.riga);
        r.Col = qint16(l.col);
    }
}

// The lot counts of the pick list as the pick-list dialog counts them (letters a-z taken as
// equal), and NumCombinazioni as their product.
inline void contaPartite(Modello& m, const QStringList& lista)
{
    int prodotto = 1;
    for (int j = 1; j <= lista.size(); ++j) {
        int partite = 0;
        for (int k = 1; k <= NumLocazioni; ++k)
            partite += stessoArticolo(m.Locazioni[k]->Articolo.text(), lista.at(j - 1));
        m.PartiteLista[j] = qint16(partite);
        prodotto *= partite;
    }
    m.NumCombinazioni = qint16(prodotto);
}

inline void posizionaMarcatori(Modello& m, QPoint carrello, QPoint uscita)
{
    m.ColCarrello = qint16(carrello.x());
    m.RigaCarrello = qint16(carrello.y());
    m.ColUscita = qint16(uscita.x());
    m.RigaUscita = qint16(uscita.y());
}

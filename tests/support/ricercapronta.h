#pragma once

// A warehouse ready for "&Ricerca" in a running program, for the tests of what a search leaves
// behind: the route drawn, its length, its copy and its print.
#include "app/Main/routeoverlay.h"
#include "core/model/modello.h"
#include "programma.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QPoint>
#include <QTest>
#include <QTimer>

struct Scorta
{
    const char* articolo;
    int pta, riga, col, qta;
};

// Records 1.. as the setup dialog leaves them, every article on the pick list in record order
// with one lot each, the markers placed; the guidance then enables "&Ricerca".
inline void preparaRicerca(Programma& p, const QList<Scorta>& scorte, QPoint carrello,
                           QPoint uscita)
{
    Modello& m = p.m();
    for (int i = 0; i < scorte.size(); ++i) {
        const Scorta& s = scorte.at(i);
        TLocazione& r = *m.Locazioni[i + 1];
        r.Articolo = QString::fromUtf8(s.articolo);
        r.Pta = qint16(s.pta);
        r.Riga = qint16(s.riga);
        r.Col = qint16(s.col);
        r.Qta = qint16(s.qta);
        m.PartiteLista[i + 1] = 1;
        auto* item = new QListWidgetItem(r.Articolo.text());
        item->setData(Qt::UserRole, 1);
        p.lista->DstList()->addItem(item);
    }
    m.NumCombinazioni = 1;
    m.ColCarrello = qint16(carrello.x());
    m.RigaCarrello = qint16(carrello.y());
    m.ColUscita = qint16(uscita.x());
    m.RigaUscita = qint16(uscita.y());
    p.main->RicaricaGriglia();
    m.StatoGuida = 4;
    p.main->StatoAvvio();
}

inline QTimer* timer1(const Programma& p)
{
    return p.main->findChild<QTimer*>(QStringLiteral("Timer1"));
}

// One tick of the playback, as the running timer gives it.
inline void tick(const Programma& p)
{
    QMetaObject::invokeMethod(timer1(p), "timeout");
}

inline void clickRicerca(const Programma& p)
{
    QTest::mouseClick(p.button("Ricerca"), Qt::LeftButton);
}

inline RouteOverlay* tracciato(const Programma& p)
{
    return p.main->findChild<RouteOverlay*>();
}

#pragma once

// A warehouse ready for "&Ricerca" in a running program, a search just finished, and the user's
// actions around them: for the tests of the search, its playback and what it leaves behind.
#include "app/Main/routeoverlay.h"
#include "core/model/modello.h"
#include "magazzinoprova.h"
#include "programma.h"

#include <QAbstractButton>
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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

// Records, pick list and markers as the setup dialog, the pick-list dialog and the placing leave
// them, from a table of lots and the pick list's texts; the guidance then enables "&Ricerca".
inline void prontaPerLaRicerca(Programma& p, const QList<Lotto>& lotti, const QStringList& lista,
                               QPoint carrello, QPoint uscita)
{
    Modello& m = p.m();
    scriviLotti(m, lotti);
    contaPartite(m, lista);
    for (int j = 1; j <= lista.size(); ++j) {
        auto* item = new QListWidgetItem(lista.at(j - 1));
        item->setData(Qt::UserRole, m.PartiteLista[j]);
        p.lista->DstList()->addItem(item);
    }
    posizionaMarcatori(m, carrello, uscita);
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

// A finished search as the playback finds it: the stops at the given cells (one record each, in
// visiting order), the map drawn, Passo 1, the first target set, the buttons disabled and the
// timer started.
inline void dopoLaRicerca(Programma& p, QPoint carrello, const QList<QPoint>& tappe, QPoint uscita)
{
    Modello& m = p.m();
    for (int i = 0; i < tappe.size(); ++i) {
        TLocazione& r = *m.Locazioni[i + 1];
        r.Articolo = QStringLiteral("Art%1").arg(i + 1);
        r.Pta = 1;
        r.Col = qint16(tappe[i].x());
        r.Riga = qint16(tappe[i].y());
        m.PercorsoMigliore[i + 1] = qint16(i + 1);
    }
    m.NumPrelievi = qint16(tappe.size());
    m.ColCarrello = qint16(carrello.x());
    m.RigaCarrello = qint16(carrello.y());
    m.ColUscita = qint16(uscita.x());
    m.RigaUscita = qint16(uscita.y());
    p.main->RicaricaGriglia();
    m.Passo = 1;
    m.ColMeta = qint16(tappe[0].x());
    m.RigaMeta = qint16(tappe[0].y());
    p.button("Ricerca")->setEnabled(false);
    p.button("Chiudi")->setEnabled(false);
    timer1(p)->start();
}

inline void clickRicerca(const Programma& p)
{
    QTest::mouseClick(p.button("Ricerca"), Qt::LeftButton);
}

// A click on an enabled button, by its object name.
inline void click(const Programma& p, const char* name)
{
    QAbstractButton* b = p.button(name);
    QVERIFY2(b && b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Opens "&Lista Carico" and, in the dialog, moves the first `quanti` articles to the pick list
// (a click on the first, a shift-click on the last, ">"), then "&OK".
inline void componiLista(Programma& p, int quanti)
{
    p.whenModal([quanti](QDialog* d) {
        auto* src = d->findChild<QListWidget*>(QStringLiteral("SrcList"));
        const auto clickItem = [src](int i, Qt::KeyboardModifiers mods) {
            src->scrollToItem(src->item(i));
            QTest::mouseClick(src->viewport(), Qt::LeftButton, mods,
                              src->visualItemRect(src->item(i)).center());
        };
        clickItem(0, Qt::NoModifier);
        clickItem(quanti - 1, Qt::ShiftModifier);
        QTest::mouseClick(d->findChild<QToolButton*>(QStringLiteral("IncludeBtn")), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
    });
    click(p, "BtListacar");
}

// "&menu" opens the popup menu; the item is then clicked in it, as a user picks it.
inline void chooseFromPopup(const Programma& p, const char* item)
{
    auto* menu = p.main->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    QAction* a = p.action(item);
    QVERIFY(menu && a);
    QTest::mouseClick(p.button("BitBtn1"), Qt::LeftButton);
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    QTRY_VERIFY(!menu->isVisible());
}

inline RouteOverlay* tracciato(const Programma& p)
{
    return p.main->findChild<RouteOverlay*>();
}

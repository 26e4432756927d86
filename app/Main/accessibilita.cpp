// The main window without a mouse and on any theme: Enter on the map, the popup's shortcuts and
// result texts readable on light and dark palettes.
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Comune/colori.h"
#include "app/Comune/errorreport.h"
#include "app/Comune/stringgrid.h"

#include <QKeyEvent>

void TMain_F::setupAccessibilita()
{
    // The item texts stay as they are; the menu shows the keys beside them. Added to the window
    // as well, so that they work while the menu is closed.
    ui->Salva1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ui->Ricarica1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    ui->Esci1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    ui->Ridisegna1->setShortcut(QKeySequence(Qt::Key_F5));
    addActions({ui->Ridisegna1, ui->Salva1, ui->Ricarica1, ui->Esci1});

    ui->StGr->installEventFilter(this); // Enter: see invioSullaMappa

    coloraTesto(ui->Label1, QColor(0xff, 0x00, 0x00));     // red
    coloraTesto(ui->Label2, QColor(0x80, 0x00, 0x80));     // purple
    coloraTesto(ui->PassoPasso, QColor(0x00, 0x00, 0x00)); // black
    // The counts and the length in a box of their own size: what does not fit is in the tooltip.
    ui->Label2->setToolTipWhenCut(true);
    ui->Label3->setToolTipWhenCut(true);
}

// Enter (or the keypad's Enter) on the map's current cell does what a double-click there does:
// the cell is selected, then the ticked marker is placed on it.
bool TMain_F::invioSullaMappa(const QKeyEvent* tasto)
{
    if ((tasto->key() != Qt::Key_Return && tasto->key() != Qt::Key_Enter) ||
        (tasto->modifiers() & ~Qt::KeypadModifier))
        return false;
    const QModelIndex cella = ui->StGr->currentIndex();
    guarded([&] {
        if (cella.isValid() && !StringGridModel::isFixed(cella.column(), cella.row())) {
            bool canSelect = true;
            StGrSelectCell(cella.column(), cella.row(), canSelect);
        }
        StGrDblClick();
    });
    aggiornaTitolo();
    return true;
}

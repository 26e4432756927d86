// The racks on the map: the popup's two rack items, the editor that draws them, and the one
// function every change of the floor goes through.
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Comune/errorreport.h"
#include "app/Comune/stringgrid.h"
#include "app/Main/editorscaffali.h"
#include "app/Main/mapdelegate.h"
#include "core/model/modello.h"

void TMain_F::setupScaffali()
{
    m_scaffali = new EditorScaffali(
        ui->StGr, ui->PosizionaScaffali1, [this](const Pianta& p) { cambiaPianta(p); },
        [this](const QString& t) { ui->Label1->setCaption(t); });
    if (auto* delegate = qobject_cast<MapDelegate*>(ui->StGr->itemDelegate()))
        delegate->setPianta(&modello().pianta);
    connect(ui->PosizionaScaffali1, &QAction::triggered, this,
            handler(this, &TMain_F::PosizionaScaffali1Click));
    connect(ui->TogliScaffali1, &QAction::triggered, this,
            handler(this, &TMain_F::TogliScaffali1Click));
}

void TMain_F::PosizionaScaffali1Click()
{
    ui->PosizionaCarrello1->setChecked(false);
    ui->PosizionaUscita1->setChecked(false);
    ui->PosizionaScaffali1->setChecked(true);
}

void TMain_F::TogliScaffali1Click()
{
    // A step undo takes back, like every other change of the floor: nothing to ask first.
    if (!modello().pianta.haScaffali())
        return;
    Pianta libera = modello().pianta;
    libera.togliScaffali();
    cambiaPianta(libera);
}

void TMain_F::cambiaPianta(const Pianta& pianta)
{
    if (pianta == modello().pianta)
        return;
    registraPasso(QStringLiteral("scaffali"), [this, &pianta] {
        corsieCambiate([this, &pianta] {
            modello().pianta = pianta;
            svuotaScaffali();
        });
    });
    aggiornaTitolo();
}

void TMain_F::corsieCambiate(const std::function<void()>& cambia)
{
    const bool inCorso = m_searching;
    if (inCorso)
        magazzinoSostituito(); // what it finds or walks was measured on the floor that is gone
    cancellaPercorso();
    cambia();
    if (inCorso && !m_searching)
        StatoAvvio(); // a walk has ended: "&Ricerca" as the guidance says
}

void TMain_F::svuotaScaffali()
{
    const Pianta& p = modello().pianta;
    for (int r = 1; r <= p.righe(); ++r) {
        for (int c = 1; c <= p.colonne(); ++c) {
            if (p.scaffale(c, r) && !ui->StGr->cell(c, r).isEmpty())
                ui->StGr->setCell(c, r, QString());
        }
    }
    ui->StGr->viewport()->update();
}

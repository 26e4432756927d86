// The user's work on the map: selecting a cell, placing the trolley and the exit, the popup menu.
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Main/editorscaffali.h"
#include "app/Main/testimappa.h"
#include "core/model/modello.h"
#include "core/model/scaffali.h"
#include "core/text/conversion.h"
#include "core/text/shortstring.h"

#include <QTimer>

void TMain_F::StGrSelectCell(int col, int row, bool& canSelect)
{
    Modello& m = modello();
    m.RigaSel = qint16(row);
    m.ColSel = qint16(col);
    ui->Label1->setCaption(ShortString(ui->StGr->cell(col, row)) + QStringLiteral(" Riga:") +
                           intToStr(row) + QStringLiteral(" Col:") + intToStr(col));
    canSelect = true;
}

bool TMain_F::altroMarcatoreSu(Marcatore marcatore, qint16 col, qint16 riga) const
{
    const Modello& m = modello();
    if (marcatore == Marcatore::Carrello)
        return m.ColUscita > 0 && m.ColUscita == col && m.RigaUscita == riga;
    return m.ColCarrello > 0 && m.ColCarrello == col && m.RigaCarrello == riga;
}

// A marker leaves its cell: the cell gets back what it showed before the marker came. Where the
// other marker stands on that cell too, the other one stays drawn there instead, whichever came
// first. Where the markers stand decides, never what the cells show: a load clears nothing, so
// a cell can show "Carrello" or "Uscita" with no marker on it.
//
// The exit's covered text is always what lies beneath the markers (see posizionaMarcatore());
// the trolley's may be the exit itself, when the trolley came onto the exit's cell, so when the
// exit leaves from under the trolley, the trolley takes the text beneath over.
void TMain_F::lasciaCella(Marcatore marcatore)
{
    Modello& m = modello();
    const bool carrello = marcatore == Marcatore::Carrello;
    const qint16 col = carrello ? m.ColCarrello : m.ColUscita;
    const qint16 riga = carrello ? m.RigaCarrello : m.RigaUscita;
    if (!altroMarcatoreSu(marcatore, col, riga)) {
        ui->StGr->setCell(col, riga, carrello ? m.TestoSotto : m.TestoSottoUscita);
        return;
    }
    ui->StGr->setCell(col, riga, carrello ? TestoUscita : TestoCarrello);
    if (!carrello)
        m.TestoSotto = m.TestoSottoUscita;
}

// Moves one marker onto the selected cell, keeping what that cell showed. The exit placed on
// the trolley's cell keeps what the trolley covers, the text beneath them both.
void TMain_F::posizionaMarcatore(Marcatore marcatore)
{
    if (const QString rifiuto = motivoNoMarcatore(modello(), marcatore == Marcatore::Uscita,
                                                  modello().ColSel, modello().RigaSel);
        !rifiuto.isEmpty()) {
        ui->Label1->setCaption(rifiuto); // a marker stands where the picker can walk
        return;
    }
    cancellaPercorso(); // the route was found from where the markers stood
    Modello& m = modello();
    const bool carrello = marcatore == Marcatore::Carrello;
    qint16& col = carrello ? m.ColCarrello : m.ColUscita;
    qint16& riga = carrello ? m.RigaCarrello : m.RigaUscita;

    if (col > 0)
        lasciaCella(marcatore);
    col = m.ColSel;
    riga = m.RigaSel;
    if (carrello)
        m.TestoSotto = ui->StGr->cell(col, riga);
    else if (altroMarcatoreSu(marcatore, col, riga))
        m.TestoSottoUscita = m.TestoSotto;
    else
        m.TestoSottoUscita = ui->StGr->cell(col, riga);
    ui->StGr->setCell(col, riga, carrello ? TestoCarrello : TestoUscita);
    // A walk that has left its last stop, or rests on it, goes on to where the exit now stands.
    if (!carrello && Timer1->isActive() && m.Passo == m.NumPrelievi + 1) {
        m.ColMeta = col;
        m.RigaMeta = riga;
    }
    m.StatoGuida = 4;
    StatoAvvio();
}

void TMain_F::StGrDblClick()
{
    if (ui->PosizionaCarrello1->isChecked())
        registraPasso(QStringLiteral("posizione carrello"),
                      [this] { posizionaMarcatore(Marcatore::Carrello); });
    if (ui->PosizionaUscita1->isChecked())
        registraPasso(QStringLiteral("posizione uscita"),
                      [this] { posizionaMarcatore(Marcatore::Uscita); });
    if (ui->PosizionaScaffali1->isChecked())
        m_scaffali->doppioClick();
}

void TMain_F::PosizionaCarrello1Click()
{
    ui->PosizionaUscita1->setChecked(false);
    ui->PosizionaScaffali1->setChecked(false);
    ui->PosizionaCarrello1->setChecked(true);
}

void TMain_F::PosizionaUscita1Click()
{
    ui->PosizionaCarrello1->setChecked(false);
    ui->PosizionaScaffali1->setChecked(false);
    ui->PosizionaUscita1->setChecked(true);
}

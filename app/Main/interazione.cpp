// The user's work on the map: selecting a cell, placing the trolley and the exit, the popup menu.
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Main/testimappa.h"
#include "core/model/modello.h"
#include "core/text/conversion.h"
#include "core/text/shortstring.h"

void TMain_F::StGrSelectCell(int col, int row, bool& canSelect)
{
    Modello& m = modello();
    m.RigaSel = qint16(row);
    m.ColSel = qint16(col);
    ui->Label1->setCaption(ShortString(ui->StGr->cell(col, row)) + QStringLiteral(" Riga:") +
                           intToStr(row) + QStringLiteral(" Col:") + intToStr(col));
    canSelect = true;
}

// A marker leaves its cell: the cell gets back what it showed before the marker came. When the
// other marker was placed on top of it there, that marker stays shown and takes over the text
// beneath instead, so that no marker is ever left drawn where none stands.
void TMain_F::lasciaCella(Marcatore marcatore)
{
    Modello& m = modello();
    const bool carrello = marcatore == Marcatore::Carrello;
    const qint16 col = carrello ? m.ColCarrello : m.ColUscita;
    const qint16 riga = carrello ? m.RigaCarrello : m.RigaUscita;
    ShortString& sotto = carrello ? m.TestoSotto : m.TestoSottoUscita;
    const qint16 altraCol = carrello ? m.ColUscita : m.ColCarrello;
    const qint16 altraRiga = carrello ? m.RigaUscita : m.RigaCarrello;
    ShortString& altroSotto = carrello ? m.TestoSottoUscita : m.TestoSotto;

    const bool altroSopra = altraCol > 0 && altraCol == col && altraRiga == riga &&
                            altroSotto.text() == (carrello ? TestoCarrello : TestoUscita);
    if (altroSopra)
        altroSotto = sotto;
    else
        ui->StGr->setCell(col, riga, sotto);
}

// Moves one marker onto the selected cell, keeping what that cell showed.
void TMain_F::posizionaMarcatore(Marcatore marcatore)
{
    Modello& m = modello();
    const bool carrello = marcatore == Marcatore::Carrello;
    qint16& col = carrello ? m.ColCarrello : m.ColUscita;
    qint16& riga = carrello ? m.RigaCarrello : m.RigaUscita;
    ShortString& sotto = carrello ? m.TestoSotto : m.TestoSottoUscita;

    if (col > 0)
        lasciaCella(marcatore);
    col = m.ColSel;
    riga = m.RigaSel;
    sotto = ui->StGr->cell(col, riga);
    ui->StGr->setCell(col, riga, carrello ? TestoCarrello : TestoUscita);
    m.StatoGuida = 4;
    StatoAvvio();
}

void TMain_F::StGrDblClick()
{
    if (ui->PosizionaCarrello1->isChecked())
        posizionaMarcatore(Marcatore::Carrello);
    if (ui->PosizionaUscita1->isChecked())
        posizionaMarcatore(Marcatore::Uscita);
}

void TMain_F::PosizionaCarrello1Click()
{
    ui->PosizionaUscita1->setChecked(false);
    ui->PosizionaCarrello1->setChecked(true);
}

void TMain_F::PosizionaUscita1Click()
{
    ui->PosizionaCarrello1->setChecked(false);
    ui->PosizionaUscita1->setChecked(true);
}

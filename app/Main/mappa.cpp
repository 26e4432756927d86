// The map: drawing the model into the grid, and the reset of the map with the records on it.
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Comune/stringgrid.h"
#include "app/Main/testimappa.h"
#include "core/model/modello.h"
#include "core/text/conversion.h"
#include "core/text/shortstring.h"

ShortString testoLocazione(const TLocazione& l)
{
    return l.Articolo + QStringLiteral(",pta ") + intToStr(l.Pta) + u' ' + intToStr(l.Qta) +
           QStringLiteral(" Kg.");
}

void TMain_F::RicaricaGriglia()
{
    cancellaPercorso(); // the drawn route belongs to the map as the search left it
    Modello& m = modello();
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        const TLocazione& l = *m.Locazioni[i];
        if (l.Col > 0)
            ui->StGr->setCell(l.Col, l.Riga, testoLocazione(l));
    }
    if (m.ColCarrello > 0)
        ui->StGr->setCell(m.ColCarrello, m.RigaCarrello, TestoCarrello);
    if (m.ColUscita > 0)
        ui->StGr->setCell(m.ColUscita, m.RigaUscita, TestoUscita);
}

namespace {

// What the map shows on (col, riga) beneath the markers: the location drawn last there, or
// nothing.
ShortString testoSottoMarcatori(const Modello& m, int col, int riga)
{
    for (int i = m.numLocazioni(); i >= 1; --i) {
        const TLocazione& l = *m.Locazioni[i];
        if (l.Col > 0 && l.Col == col && l.Riga == riga)
            return testoLocazione(l);
    }
    return {};
}

} // namespace

void TMain_F::mostraSoloMagazzino()
{
    StringGrid* g = ui->StGr;
    for (const StringGridModel::Cell& c : g->gridModel()->cells()) {
        const bool intestazione =
            (c.col == 0 || c.row == 0) && c.col < g->colCount() && c.row < g->rowCount();
        if (!intestazione)
            g->setCell(c.col, c.row, QString());
    }
    // A location once drawn on a header cell leaves it numbered again.
    g->setCell(0, 0, QString());
    for (int c = 1; c < g->colCount(); ++c)
        g->setCell(c, 0, intToStr(c));
    for (int r = 1; r < g->rowCount(); ++r)
        g->setCell(0, r, intToStr(r));

    Modello& m = modello();
    m.TestoSotto =
        m.ColCarrello > 0 ? testoSottoMarcatori(m, m.ColCarrello, m.RigaCarrello) : ShortString();
    m.TestoSottoUscita =
        m.ColUscita > 0 ? testoSottoMarcatori(m, m.ColUscita, m.RigaUscita) : ShortString();
    RicaricaGriglia();
    svuotaScaffali();
}

void TMain_F::Ridisegna1Click()
{
    RicaricaGriglia();
}

void TMain_F::Azzera()
{
    magazzinoSostituito();
    cancellaPercorso();
    Modello& m = modello();
    m.StatoGuida = 0;
    StatoAvvio();
    m.ContaCombinazioni = 0;
    m.ContaPermutazioni = 0;
    m.TestoSotto = {};
    m.TestoSottoUscita = {};
    m.Passo = 1;
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        TLocazione& l = *m.Locazioni[i];
        if (l.Col > 0) {
            ui->StGr->setCell(l.Col, l.Riga, QString()); // a negative row stops the reset here
            l = TLocazione{};
        }
    }
    if (m.ColCarrello > 0)
        ui->StGr->setCell(m.ColCarrello, m.RigaCarrello, QString());
    m.ColCarrello = m.RigaCarrello = 0;
    if (m.ColUscita > 0)
        ui->StGr->setCell(m.ColUscita, m.RigaUscita, QString());
    m.ColUscita = m.RigaUscita = 0;
    ui->Ricerca->setEnabled(false);
}

void TMain_F::Azzera1Click()
{
    if (chiediSalvataggio())
        registraPasso(QStringLiteral("azzeramento"), [this] { Azzera(); });
}

// The setup table and CSV files: "Importa locazioni…" and "Esporta locazioni…".
#include "timposta_f.h"

#include "ui_Imposta_F.h"

#include "app/Comune/anteprimaimportazione.h"
#include "app/Comune/stringgrid.h"
#include "core/csv/locazionicsv.h"
#include "core/model/modello.h"
#include "core/text/conversion.h"

void TImposta_F::ImportaLocazioniClick()
{
    commitEditor();
    if (const auto locazioni = chiediLocazioniCsv(this, modello().pianta))
        mettiInTabella(*locazioni);
}

void TImposta_F::EsportaLocazioniClick()
{
    commitEditor();
    const StringGrid* g = ui->StGr2;
    QList<QStringList> righe{intestazioneLocazioni()};
    for (int r = 1; r < g->rowCount(); ++r) {
        if (g->cell(1, r).isEmpty())
            continue;
        QStringList campi;
        for (int col = 1; col <= 5; ++col)
            campi << g->cell(col, r);
        righe << campi;
    }
    esportaCsv(this, righe, QStringLiteral("le locazioni"), QStringLiteral("locazioni.csv"));
}

void TImposta_F::mettiInTabella(const QList<TLocazione>& locazioni)
{
    StringGrid* g = ui->StGr2;
    const int n = int(qMin<qsizetype>(locazioni.size(), MaxLocazioni));
    const int righe = qMax<int>(NumLocazioni, (n + 9) / 10 * 10);
    for (int r = 1; r < g->rowCount(); ++r)
        for (int col = 1; col <= 5; ++col)
            g->setCell(col, r, QString());
    g->setRowCount(righe + 1);
    for (int r = 1; r <= righe; ++r) {
        g->setCell(0, r, intToStr(r));
        if (r <= n) {
            const TLocazione& L = locazioni[r - 1];
            g->setCell(1, r, L.Articolo);
            g->setCell(2, r, intToStr(L.Pta));
            g->setCell(3, r, intToStr(L.Riga));
            g->setCell(4, r, intToStr(L.Col));
            g->setCell(5, r, intToStr(L.Qta));
        } else if (r <= NumLocazioni) {
            // Every one of the first ten rows is a location: an empty one, as its record holds it.
            for (int col = 2; col <= 5; ++col)
                g->setCell(col, r, intToStr(0));
        }
    }
    ui->AltreRighe->setEnabled(righe < MaxLocazioni);
    g->scrollToTop();
    g->setCurrentIndex(g->model()->index(1, 1));
}

// The setup table and CSV files: "Importa locazioni…" and "Esporta locazioni…".
#include "timposta_f.h"

#include "ui_Imposta_F.h"

#include "app/Comune/anteprimaimportazione.h"
#include "app/Comune/stringgrid.h"
#include "core/csv/locazionicsv.h"
#include "core/model/modello.h"

void TImposta_F::ImportaLocazioniClick()
{
    commitEditor();
    // With no value back, the table keeps the rows it has.
    if (const auto locazioni = chiediLocazioniCsv(this, modello().pianta))
        mettiInTabella(*locazioni);
}

void TImposta_F::EsportaLocazioniClick()
{
    // A text still in the cell's editor is not in the model yet; without this the rows read below
    // would miss it.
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
    const int n = int(qMin<qsizetype>(locazioni.size(), MaxLocazioni));
    // 3 locations give ten rows: rows 4 to 10 are then filled with empty records, overwriting what
    // they held.
    const int righe = qMax<int>(NumLocazioni, n);
    // Comes before the filling: it numbers the rows and clears those cut off, whose texts the grid
    // would otherwise keep.
    dimensionaTabella(righe);
    for (int r = 1; r <= righe; ++r)
        scriviRiga(r, r <= n ? locazioni[r - 1] : TLocazione{});
    StringGrid* g = ui->StGr2;
    g->scrollToTop();
    // index() takes the row first, the reverse of cell() and setCell().
    g->setCurrentIndex(g->model()->index(1, 1));
}

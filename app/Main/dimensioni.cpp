// The floor's size: "Dimensioni magazzino…" in the popup menu, and the map following the floor.
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Comune/dialogs.h"
#include "app/Comune/errorreport.h"
#include "app/Comune/stringgrid.h"
#include "app/Main/dimensionidialog.h"
#include "app/Main/routeoverlay.h"
#include "core/model/fuoripianta.h"
#include "core/model/modello.h"
#include "core/text/conversion.h"

#include <QMenu>

void TMain_F::setupDimensioni()
{
    PopupMenu1->insertAction(ui->Azzera1, ui->DimensioniMagazzino1); // after "Ridisegna"
    connect(ui->DimensioniMagazzino1, &QAction::triggered, this,
            handler(this, &TMain_F::DimensioniMagazzino1Click));
    adattaMappa(); // the form's map is the 20 x 20 floor of a new warehouse
}

void TMain_F::DimensioniMagazzino1Click()
{
    const Pianta& pianta = modello().pianta;
    DimensioniDialog dialog(pianta.righe(), pianta.colonne(), this);
    if (dialog.exec() == QDialog::Accepted) {
        registraPasso(QStringLiteral("dimensioni magazzino"),
                      [&] { ridimensionaMagazzino(dialog.righe(), dialog.colonne()); });
    }
}

bool TMain_F::ridimensionaMagazzino(int righe, int colonne)
{
    Modello& m = modello();
    if (const QList<FuoriPianta> fuori = fuoriPianta(m, righe, colonne); !fuori.isEmpty()) {
        showMessage(messaggioFuoriPianta(fuori, righe, colonne), MessageType::Warning,
                    {MessageButton::Ok});
        return false;
    }
    const auto ridimensiona = [&] {
        m.pianta.ridimensiona(righe, colonne);
        // The cell last selected may be gone: a double-click outside the map cells then places
        // the marker as before any selection, on (0, 0).
        if (!m.pianta.dentro(m.ColSel, m.RigaSel))
            m.ColSel = m.RigaSel = 0;
        adattaMappa();
    };
    // With racks, the floor's edge is a wall: moving it opens or closes aisles along it, as a
    // change of the racks does. On an open floor every distance stays as it was.
    if (m.pianta.haScaffali())
        corsieCambiate(ridimensiona);
    else
        ridimensiona();
    return true;
}

void TMain_F::adattaMappa()
{
    const Pianta& pianta = modello().pianta;
    StringGrid* g = ui->StGr;
    const int colonne = g->colCount() - 1, righe = g->rowCount() - 1;
    if (colonne == pianta.colonne() && righe == pianta.righe())
        return;
    // Cells of the part cut off keep their texts, unseen, as cells beyond the map always did:
    // the texts of records and markers that lie there (from a file) show again with the floor.
    g->setColCount(pianta.colonne() + 1);
    g->setRowCount(pianta.righe() + 1);
    for (int c = colonne + 1; c <= pianta.colonne(); ++c)
        g->setCell(c, 0, intToStr(c));
    for (int r = righe + 1; r <= pianta.righe(); ++r)
        g->setCell(0, r, intToStr(r));
    m_tracciato->update(); // the route, over the cells where they now lie
}

// Guidance: the step the user has reached, the map's hint that tells the next one, and the two
// step buttons.
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Imposta/timposta_f.h"
#include "app/Lista/tlista_f.h"
#include "core/model/modello.h"
#include "core/model/scaffali.h"

#include <QListWidget>

namespace {
const QString HintImposta = QStringLiteral("Premere \"Imposta Magazzino\" per caricarlo.");
const QString HintLista = QStringLiteral("Premere \"Lista Carico\" per comporla.");
const QString HintCarrello = QStringLiteral("Con \"DoppioClick\", Posizionare il Carrello.");
const QString HintUscita = QStringLiteral("Con \"DoppioClick\", Posizionare la Uscita.");
const QString HintRicerca = QStringLiteral("Premere \"Ricerca\" per sviluppare la ipotesi.");
} // namespace

bool TMain_F::ricercaPronta() const
{
    const Modello& m = modello();
    return m.StatoGuida >= 4 && m.ColCarrello > 0 && m.ColUscita > 0 && Lista_F &&
           Lista_F->DstList()->count() >= 1;
}

void TMain_F::StatoAvvio()
{
    Modello& m = modello();
    aggiornaPassoPasso();
    // Each step that applies replaces the hint; the last one wins.
    if (m.StatoGuida >= 0)
        ui->StGr->setToolTip(HintImposta);
    if (m.StatoGuida >= 1)
        ui->StGr->setToolTip(HintLista);
    if (m.StatoGuida >= 2 && ui->PosizionaCarrello1->isChecked())
        ui->StGr->setToolTip(HintCarrello);
    if (m.StatoGuida >= 2 && ui->PosizionaUscita1->isChecked())
        ui->StGr->setToolTip(HintUscita);
    if (ricercaPronta()) {
        ui->StGr->setToolTip(HintRicerca);
        ui->BtListacar->setEnabled(true);
        // While a search or its playback runs, its own end enables "&Ricerca" again.
        if (!m_searching)
            ui->Ricerca->setEnabled(true);
        m.StatoGuida = 5;
    }
}

void TMain_F::ImpostaClick()
{
    if (!chiediSalvataggio())
        return;
    registraPasso(QStringLiteral("impostazione magazzino"), [this] {
        Azzera();
        aggiornaTitolo(); // the map is cleared already, while the dialog is open
        Imposta_F->exec();
        cambiaPianta(senzaScaffaliOccupati(modello())); // a location put on a rack frees it
        RicaricaGriglia();
        ui->BtListacar->setEnabled(true);
        modello().StatoGuida = 1;
        StatoAvvio();
    });
}

void TMain_F::BtListacarClick()
{
    registraPasso(QStringLiteral("lista di carico"), [this] {
        // Every move in the dialog changes the pick list: the title follows each one.
        const QMetaObject::Connection segui =
            connect(Lista_F, &TLista_F::listaCambiata, this, &TMain_F::aggiornaTitolo);
        Lista_F->exec();
        disconnect(segui);
        modello().StatoGuida = 2;
        StatoAvvio();
    });
}

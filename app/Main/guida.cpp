// Guidance: the step the user has reached, the map's hint that tells the next one, and the two
// step buttons.
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Comune/captionlabel.h"
#include "app/Imposta/timposta_f.h"
#include "app/Lista/tlista_f.h"
#include "core/model/listaprelievo.h"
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
    // The dialog's own table is for the warehouse it set up (or for none): a warehouse from
    // elsewhere is edited as it is, never thrown away.
    if (Imposta_F->altreLocazioni()) {
        impostaLocazioni();
        return;
    }
    if (!chiediSalvataggio())
        return;
    registraPasso(QStringLiteral("impostazione magazzino"), [this] {
        Azzera();
        aggiornaTitolo(); // the map is cleared already, while the dialog is open
        Imposta_F->exec();
        cambiaPianta(senzaScaffaliOccupati(modello())); // a location put on a rack frees it
        RicaricaGriglia();
        ui->BtListacar->setEnabled(true);
        togliVociSenzaLocazione();
        modello().StatoGuida = 1;
        StatoAvvio();
    });
}

void TMain_F::impostaLocazioni()
{
    Imposta_F->mostraLocazioni();
    bool copiato = false;
    registraPasso(QStringLiteral("impostazione magazzino"), [this, &copiato] {
        copiato = Imposta_F->exec() == QDialog::Accepted;
        if (copiato)
            locazioniCambiate();
    });
    if (!copiato)
        Imposta_F->ripristinaTabella();
}

void TMain_F::locazioniCambiate()
{
    // The walk and the route were on the locations as they were.
    if (m_searching)
        magazzinoSostituito();
    cambiaPianta(senzaScaffaliOccupati(modello()));
    mostraSoloMagazzino();
    ui->BtListacar->setEnabled(true);
    togliVociSenzaLocazione();
    // The entries that stay may have gained or lost lots: their counts follow the records.
    const QList<int> conte = ricontaPartite(modello(), testiListaPrelievo());
    for (int j = 0; j < conte.size(); ++j)
        Lista_F->DstList()->item(j)->setData(Qt::UserRole, conte.at(j));
    // The trolley, the exit and the floor stay: the guidance goes on as after a load.
    modello().StatoGuida = 4;
    StatoAvvio();
    if (!ricercaPronta() && !m_searching)
        ui->Ricerca->setEnabled(false);
}

void TMain_F::togliVociSenzaLocazione()
{
    QListWidget* lista = Lista_F->DstList();
    const QStringList testi = testiListaPrelievo();
    const QList<int> senza = vociSenzaLocazione(modello(), testi);
    if (senza.isEmpty())
        return;
    togliPartite(modello(), senza, int(testi.size()));
    QStringList tolte;
    for (qsizetype k = senza.size() - 1; k >= 0; --k) {
        tolte.prepend(testi.at(senza.at(k)));
        delete lista->takeItem(senza.at(k));
    }
    ui->Label1->setCaption(messaggioVociTolte(tolte));
    aggiornaPassoPasso();
    if (lista->count() == 0 && !m_searching)
        ui->Ricerca->setEnabled(false);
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

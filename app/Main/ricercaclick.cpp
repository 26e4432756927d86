// "&Ricerca": the route search, run by the toolkit-free engine with the window's callbacks.
#include "tmain_f.h"

#include "app/Main/documento.h"

#include "ui_Main_F.h"

#include "app/Comune/dialogs.h"
#include "app/Lista/tlista_f.h"
#include "core/model/modello.h"
#include "core/search/ricerca.h"
#include "core/search/ricercaesatta.h"
#include "core/search/ricercalunga.h"

#include <QCoreApplication>
#include <QTimer>

bool TMain_F::chiediOkAnnulla(const QString& testo, MessageType tipo)
{
    if (showMessage(testo, tipo, {MessageButton::Ok, MessageButton::Cancel}) == MessageButton::Ok)
        return true;
    // Cancel ends the program; kept running after all (the question about unsaved changes
    // answered "Annulla"), it ends the search here.
    ChiudiClick();
    return false;
}

void TMain_F::fineRicerca(bool altroMagazzino)
{
    m_searching = false;
    ui->FermaRicerca->hide();
    ui->Chiudi->setEnabled(true);
    if (altroMagazzino)
        StatoAvvio(); // the guidance held "&Ricerca" back while the search ran
    else
        ui->Ricerca->setEnabled(true);
}

void TMain_F::aggiornaPassoPasso()
{
    // The exact search finds the shortest route without measuring the routes one by one, so
    // there is no route to show in a message.
    const bool esatta = serveRicercaEsatta(modello(), testiListaPrelievo());
    ui->PassoPasso->setEnabled(!esatta);
    if (serveRicercaMiglioramenti(testiListaPrelievo())) {
        ui->PassoPasso->setToolTip(
            QStringLiteral("Con più di %1 articoli la ricerca procede per miglioramenti e non "
                           "misura i percorsi uno per uno: \"Passo-Passo\" non è disponibile.")
                .arg(MaxPrelieviEsatti));
        return;
    }
    ui->PassoPasso->setToolTip(
        esatta ? QStringLiteral("Con più di %1 articoli o più di 36 combinazioni di partite la "
                                "ricerca è esatta e non misura i percorsi uno per uno: "
                                "\"Passo-Passo\" non è disponibile.")
                     .arg(NumLocazioni)
               : QString());
}

void TMain_F::RicercaClick()
{
    if (m_searching)
        return;             // one search or playback at a time
    m_documento->osserva(); // the walk starts from the trolley the user put there
    RicaricaGriglia();

    Modello& m = modello();
    m_searching = true;
    const int magazzino = m_magazzino;
    ui->Ricerca->setEnabled(false);
    ui->Chiudi->setEnabled(false);
    m_fermaRicerca = false;
    ui->FermaRicerca->setVisible(serveRicercaMiglioramenti(testiListaPrelievo()));

    RicercaCallbacks cb;
    cb.dispatch = [] { QCoreApplication::processEvents(); };
    cb.abbandona = [] { return quitRequested(); };
    cb.lottoMancante = [this](const QString& t) { return chiediOkAnnulla(t, MessageType::Error); };
    cb.messaggioPasso = [this](const QString& t) {
        return chiediOkAnnulla(t, MessageType::Information);
    };
    cb.passoPasso = [this] { return ui->PassoPasso->isChecked(); };
    cb.prelievi = &testiListaPrelievo;
    cb.miglioramento = [this](const QString& t) { ui->Label1->setCaption(t); };
    QString conteggi; // what the exact search considered; the exhaustive one counts its routes
    cb.conteggi = [&conteggi](const QString& t) { conteggi = t; };
    cb.ferma = [this] { return m_fermaRicerca; };
    cb.disegna = [this] { mostraPercorso(); }; // the shortest walk so far, as it improves
    cb.fuoriPortata = [](const QString& t) {
        showMessage(t, MessageType::Warning, {MessageButton::Ok});
    };

    const RisultatoRicerca esito = cercaPercorso(m, cb);
    // A reset or a load while the search ran: its route may lead to records that now hold other
    // lots or none, from markers that are no longer placed, over a pick list that is gone.
    const bool altroMagazzino = m_magazzino != magazzino;
    switch (esito.esito) {
    case EsitoRicerca::Annullata:
        m_searching = false; // the program is ending; nothing the search found is kept
        ui->FermaRicerca->hide();
        return;
    case EsitoRicerca::Rifiutata:
        fineRicerca(altroMagazzino);
        showMessage(esito.messaggio, MessageType::Error, {MessageButton::Ok});
        return;
    case EsitoRicerca::Conclusa:
    case EsitoRicerca::Interrotta:
        break;
    }
    ui->Label2->setCaption(conteggi.isEmpty() ? QString(testoConteggi(m)) : conteggi);
    if (!esito.percorsoPreso || altroMagazzino) {
        // No route of this search was taken, or none that belongs to the warehouse on screen:
        // there is nothing to walk, and an earlier search's route (or none at all) must not be
        // played back as if it were this one's.
        fineRicerca(altroMagazzino);
        return;
    }
    ui->FermaRicerca->hide(); // the playback has nothing to stop
    mostraPercorso();
    if (esito.esito == EsitoRicerca::Interrotta) {
        // Drawn, copied and printed as any route found, but the user stopped the search: there
        // is no walk.
        fineRicerca();
        return;
    }
    Timer1->start();
}

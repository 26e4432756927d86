// The playback of the best route: the trolley walks one cell per tick of Timer1.
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Comune/stringgrid.h"
#include "app/Main/documento.h"
#include "app/Main/testimappa.h"
#include "core/model/modello.h"
#include "core/route/pickroute.h"
#include "core/text/apperror.h"

#include <QTimer>

void TMain_F::intervalloTimer1(int ms)
{
    // A new interval restarts the period; the one the timer already has must change nothing.
    if (Timer1->interval() != ms)
        Timer1->setInterval(ms);
}

void TMain_F::fineRiproduzione()
{
    Timer1->stop();
    Timer1->setInterval(1000);
    fineRicerca();
}

void TMain_F::interrompiRiproduzione()
{
    if (!Timer1->isActive())
        return; // no walk, or a search still running, which ends by itself
    Timer1->stop();
    Timer1->setInterval(1000);
    m_searching = false;
    ui->Chiudi->setEnabled(true);
    rimettiCarrello();
}

void TMain_F::rimettiCarrello()
{
    Modello& m = modello();
    const QPoint posto = m_documento->carrelloPosto();
    if (QPoint(m.ColCarrello, m.RigaCarrello) == posto)
        return;
    if (m.ColCarrello > 0)
        lasciaCella(Marcatore::Carrello);
    m.ColCarrello = qint16(posto.x());
    m.RigaCarrello = qint16(posto.y());
    if (m.ColCarrello > 0) {
        m.TestoSotto = ui->StGr->cell(m.ColCarrello, m.RigaCarrello);
        ui->StGr->setCell(m.ColCarrello, m.RigaCarrello, TestoCarrello);
    }
    m_documento->ripristinaCarrello(posto);
}

void TMain_F::magazzinoSostituito()
{
    interrompiRiproduzione();
    ++m_magazzino;
}

void TMain_F::Timer1Timer()
{
    try {
        passoRiproduzione();
    } catch (const AppError&) {
        // A cell outside the grid (a negative row or column): report it once and end the walk,
        // instead of reporting it again on every tick.
        fineRiproduzione();
        throw;
    }
}

void TMain_F::passoRiproduzione()
{
    Modello& m = modello();
    intervalloTimer1(250);
    const QPoint da(m.ColCarrello, m.RigaCarrello), meta(m.ColMeta, m.RigaMeta);
    const QPoint cella = stepToward(m.pianta, da, meta);
    if (cella == da && da != meta) {
        // No aisle leads there (the exit or the trolley was moved meanwhile): the walk ends.
        fineRiproduzione();
        ui->Label1->setCaption(
            QStringLiteral("Il carrello si ferma: nessun passaggio tra gli scaffali porta alla "
                           "cella (riga %1, colonna %2).")
                .arg(meta.y())
                .arg(meta.x()));
        return;
    }
    lasciaCella(Marcatore::Carrello);

    m.ColCarrello = qint16(cella.x());
    m.RigaCarrello = qint16(cella.y());

    m.TestoSotto = ui->StGr->cell(m.ColCarrello, m.RigaCarrello);
    ui->StGr->setCell(m.ColCarrello, m.RigaCarrello, TestoCarrello);
    // On a floor larger than its room, the map keeps the trolley in sight.
    if (m.pianta.dentro(m.ColCarrello, m.RigaCarrello))
        ui->StGr->scrollTo(ui->StGr->model()->index(m.RigaCarrello, m.ColCarrello));

    if (m.ColCarrello != m.ColMeta || m.RigaCarrello != m.RigaMeta)
        return;
    const int n = m.NumPrelievi;
    m.Passo = qint16(m.Passo + 1);
    if (m.Passo > n + 1) {
        fineRiproduzione();
        return;
    }
    m.TestoSotto = ShortString(TestoPrelievo) + m.TestoSotto.text();
    intervalloTimer1(500);
    const int luogo = m.Passo <= n ? m.PercorsoMigliore[m.Passo] : 0;
    if (m.Passo == n + 1 || luogo < 1 || luogo > m.numLocazioni()) {
        m.ColMeta = m.ColUscita;
        m.RigaMeta = m.RigaUscita;
    } else {
        m.ColMeta = m.Locazioni[luogo]->Col;
        m.RigaMeta = m.Locazioni[luogo]->Riga;
    }
}

// CSV files for spreadsheets: the locations imported from the popup menu (the setup dialog
// exports them), and the route exported beside "Copia percorso".
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Comune/anteprimaimportazione.h"
#include "app/Comune/errorreport.h"
#include "core/csv/locazionicsv.h"
#include "core/model/modello.h"

#include <QAction>
#include <QMenu>

void TMain_F::setupCsv()
{
    const auto azione = [this](const char* nome, const QString& testo, void (TMain_F::*click)()) {
        auto* a = new QAction(testo, this);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, handler(this, click));
        return a;
    };
    // After "File recenti", which follows "Ricarica".
    PopupMenu1->insertAction(ui->CopiaPercorso1,
                             azione("ImportaLocazioni1", QStringLiteral("Importa locazioni…"),
                                    &TMain_F::ImportaLocazioni1Click));
    QAction* percorso = azione("EsportaPercorso1", QStringLiteral("Esporta percorso…"),
                               &TMain_F::EsportaPercorso1Click);
    PopupMenu1->insertAction(ui->StampaPercorso1, percorso);
    // Usable while the route can be copied.
    percorso->setEnabled(ui->CopiaPercorso1->isEnabled());
    connect(ui->CopiaPercorso1, &QAction::enabledChanged, percorso, &QAction::setEnabled);
}

void TMain_F::ImportaLocazioni1Click()
{
    if (const auto locazioni = chiediLocazioniCsv(this, modello().pianta))
        importaLocazioni(*locazioni);
}

void TMain_F::importaLocazioni(const QList<TLocazione>& locazioni)
{
    // "Imposta Magazzino" then opens on them, as on any warehouse it did not set up itself.
    registraPasso(QStringLiteral("importazione locazioni"), [&] {
        Modello& m = modello();
        const int n = int(qMin<qsizetype>(locazioni.size(), MaxLocazioni));
        m.dimensionaLocazioni(n);
        for (int i = 1; i <= m.numLocazioni(); ++i)
            *m.Locazioni[i] = i <= n ? locazioni[i - 1] : TLocazione{};
        locazioniCambiate();
    });
    aggiornaTitolo();
}

void TMain_F::EsportaPercorso1Click()
{
    if (m_percorso)
        esportaCsv(this, righePercorso(*m_percorso), QStringLiteral("il percorso"),
                   QStringLiteral("percorso.csv"));
}

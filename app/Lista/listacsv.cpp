// "Importa lista…": the pick list from a CSV file of articles.
#include "tlista_f.h"

#include "ui_Lista_F.h"

#include "app/Comune/anteprimaimportazione.h"
#include "app/Comune/dialogs.h"
#include "core/csv/csv.h"
#include "core/csv/locazionicsv.h"

#include <QListWidget>

void TLista_F::ImportaListaClick()
{
    FileDialogSettings& dialogo = dialogoCsv();
    if (!Dialogs::current().openFile(this, dialogo))
        return;
    const ImportazioneLista imp = leggiListaCsv(leggiFileCsv(dialogo.fileName));
    if (!imp.errore.isEmpty()) {
        showMessage(QStringLiteral("La lista di carico non è stata importata dal file \"%1\": %2.")
                        .arg(dialogo.fileName, imp.errore),
                    MessageType::Error, {MessageButton::Ok});
        return;
    }
    // The file's list in place of the one composed so far.
    ExcAllBtnClick();
    QStringList mancanti;
    for (const QString& nome : imp.articoli) {
        // The search covers SrcList alone, where ExcAllBtnClick has just put back the old pick
        // list. An entry moved earlier in this loop is gone from there, so with A, X, A, X in the
        // file and just A in the source, A moves, X is noted as missing, the second A is found in
        // DstList and the second X in mancanti.
        const int trovato = cercaNome(nome);
        if (trovato >= 0) {
            // takeItem hands over ownership: the old entry is deleted at the end of this branch,
            // once aggiungi has made a new one from its text and lot count.
            std::unique_ptr<QListWidgetItem> item(ui->SrcList->takeItem(trovato));
            aggiungi(ui->DstList, item->text(), item->data(Qt::UserRole).toInt());
        } else if (ui->DstList->findItems(nome, Qt::MatchFixedString).isEmpty() &&
                   !mancanti.contains(nome)) {
            mancanti << nome; // an article named twice is taken once, and named once
        }
    }
    // Until here the model still describes the empty list left by ExcAllBtnClick, as aggiungi
    // changes just the widgets.
    aggiornaPartite();
    SetItem(ui->DstList, 0);
    if (!mancanti.isEmpty())
        showMessage(QStringLiteral("Questi articoli del file \"%1\" non sono fra le locazioni e "
                                   "non sono nella lista: %2.")
                        .arg(dialogo.fileName, QStringLiteral("\"") +
                                                   mancanti.join(QStringLiteral("\", \"")) +
                                                   QStringLiteral("\"")),
                    MessageType::Warning, {MessageButton::Ok});
}

/*
 * Brings locations in from a CSV file the user picks and writes rows out to one.
 * chiediLocazioniCsv runs the file dialog, the reader and the preview in that order and leaves at
 * the first that is cancelled or fails, so a list comes back only after the preview was accepted.
 * The preview works on a reading that is already finished, and its two texts are built by static
 * functions that need no window. Import and export share one settings object, which carries the
 * last folder and filter from one to the other.
 */
#include "app/Comune/anteprimaimportazione.h"

#include "ui_Anteprima_F.h"

#include "app/Comune/dialogs.h"
#include "core/csv/csv.h"
#include "core/file/filesystem.h"
#include "core/model/pianta.h"
#include "core/text/apptitle.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>

AnteprimaImportazione::AnteprimaImportazione(const QString& file,
                                             const ImportazioneLocazioni& importazione,
                                             QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::AnteprimaImportazione>())
{
    ui->setupUi(this);
    setWindowTitle(ApplicationTitle + QStringLiteral(" Importa locazioni"));
    ui->BtImporta->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui->BtAnnulla->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ui->Riepilogo->setText(riepilogo(file, importazione));
    const QStringList righe = scarti(importazione);
    ui->Scarti->setPlainText(righe.join(u'\n'));
    ui->LabelScarti->setVisible(!righe.isEmpty());
    ui->Scarti->setVisible(!righe.isEmpty());
    // With no rejected rows the list and its label are hidden, so the height they took is given
    // up; the width stays.
    if (righe.isEmpty())
        resize(width(), minimumSizeHint().height());
    ui->BtImporta->setEnabled(!importazione.buone.isEmpty());
    // Enter must not land on the disabled import button, so it closes the preview instead.
    if (importazione.buone.isEmpty())
        ui->BtAnnulla->setDefault(true);
    connect(ui->BtImporta, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BtAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

AnteprimaImportazione::~AnteprimaImportazione() = default;

QString AnteprimaImportazione::riepilogo(const QString& file,
                                         const ImportazioneLocazioni& importazione)
{
    // The two sizes choose the sentence: 10 good and 2 rejected give "10 si possono importare, 2
    // no.", 1 good and none rejected gives the singular.
    const qsizetype buone = importazione.buone.size();
    const qsizetype scartate = importazione.scartate.size();
    QString testo =
        QStringLiteral("Il file \"%1\" ha %2 %3")
            .arg(QFileInfo(file).fileName())
            .arg(importazione.righe)
            .arg(importazione.righe == 1 ? QStringLiteral("riga") : QStringLiteral("righe"));
    if (importazione.intestazione)
        testo += QStringLiteral(" dopo l'intestazione");
    testo += QStringLiteral(": ");
    if (scartate == 0)
        testo += buone == 1
                     ? QStringLiteral("la locazione si può importare.")
                     : QStringLiteral("tutte le %1 locazioni si possono importare.").arg(buone);
    else if (buone == 0)
        testo += QStringLiteral("nessuna si può importare.");
    else
        testo += QStringLiteral("%1 si possono importare, %2 no.").arg(buone).arg(scartate);
    // The warning about replacing the present locations makes sense only when the import can go
    // ahead.
    if (buone > 0)
        testo += QStringLiteral("\nLe locazioni importate prendono il posto di quelle di ora; "
                                "l'importazione si può annullare.");
    return testo;
}

QStringList AnteprimaImportazione::scarti(const ImportazioneLocazioni& importazione)
{
    QStringList righe;
    for (const ScartoCsv& s : importazione.scartate)
        righe << QStringLiteral("Riga %1 del file: %2.").arg(s.linea).arg(s.motivo);
    return righe;
}

FileDialogSettings& dialogoCsv()
{
    // Built at the first call and kept for the rest of the run. Filter 1, the CSV one, is
    // preselected; the folder stays empty, so the place last used is remembered inside fileName.
    static FileDialogSettings csv{
        QStringLiteral("csv"), QStringLiteral("CSV|*.csv|Testo|*.txt|Tutto|*.*"), 1, {}, {}};
    return csv;
}

std::optional<QList<TLocazione>> chiediLocazioniCsv(QWidget* parent, const Pianta& pianta)
{
    FileDialogSettings& dialogo = dialogoCsv();
    if (!Dialogs::current().openFile(parent, dialogo))
        return std::nullopt;
    // errore refuses the file as a whole. Rows that fail one by one are in scartate instead, and
    // do not stop the others from being offered.
    const ImportazioneLocazioni imp = leggiLocazioniCsv(leggiFileCsv(dialogo.fileName), pianta);
    if (!imp.errore.isEmpty()) {
        showMessage(QStringLiteral("Le locazioni non sono state importate dal file \"%1\": %2.")
                        .arg(dialogo.fileName, imp.errore),
                    MessageType::Error, {MessageButton::Ok});
        return std::nullopt;
    }
    AnteprimaImportazione anteprima(dialogo.fileName, imp, parent);
    // A quit may be requested while the preview is open, so even an accepted preview is dropped
    // when the program is ending.
    if (anteprima.exec() != QDialog::Accepted || quitRequested())
        return std::nullopt;
    QList<TLocazione> locazioni;
    for (const LocazioneCsv& b : imp.buone)
        locazioni.append(b.locazione);
    return locazioni;
}

bool esportaCsv(QWidget* parent, const QList<QStringList>& righe, const QString& cosa,
                const QString& nome)
{
    // After an import from "/dati/vecchie.csv", a nome of "locazioni.csv" is offered as
    // "/dati/locazioni.csv". The offer is stored in the shared settings before the dialog opens,
    // so it stays there even when the user cancels.
    FileDialogSettings& dialogo = dialogoCsv();
    // A name of its own, in the folder last used: never the file just imported.
    dialogo.fileName = dialogo.fileName.isEmpty()
                           ? nome
                           : QFileInfo(dialogo.fileName).absoluteDir().filePath(nome);
    if (!Dialogs::current().saveFile(parent, dialogo))
        return false;
    // The save dialog does not ask before it names an existing file; another program's file,
    // or a file of locations, is not replaced unasked.
    if (QFileInfo::exists(dialogo.fileName) &&
        showMessage(QStringLiteral("Il file \"%1\" esiste già: sostituirlo con %2?")
                        .arg(dialogo.fileName, cosa),
                    MessageType::Warning,
                    {MessageButton::Ok, MessageButton::Cancel}) != MessageButton::Ok)
        return false;
    // Reached for a new file, or for an existing one whose replacement was agreed to. The failure
    // message promises that an existing file is untouched, so the write must stay all or nothing.
    QString errore;
    if (replaceFile(dialogo.fileName, scriviCsv(righe), &errore))
        return true;
    showMessage(QStringLiteral("Non è stato possibile scrivere %1 nel file \"%2\": %3.\r\n"
                               "Un file già esistente non è stato modificato.")
                    .arg(cosa, dialogo.fileName, errore),
                MessageType::Error, {MessageButton::Ok});
    return false;
}

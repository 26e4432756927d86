#pragma once

#include "core/csv/locazionicsv.h"

#include <QDialog>
#include <memory>
#include <optional>

class Pianta;
struct FileDialogSettings;

namespace Ui {
class AnteprimaImportazione;
}

// The preview of an import of locations, before anything changes: how many rows the file held
// and how many can be taken, and every row that cannot, with its line and why. "Importa"
// (only when a row can be taken) accepts, "Annulla" and Esc reject.
class AnteprimaImportazione : public QDialog
{
    Q_OBJECT

public:
    AnteprimaImportazione(const QString& file, const ImportazioneLocazioni& importazione,
                          QWidget* parent = nullptr);
    ~AnteprimaImportazione() override;

    // The summary shown above the list, and the list: "Riga 7 del file: manca l'articolo.", one a
    // line.
    static QString riepilogo(const QString& file, const ImportazioneLocazioni& importazione);
    static QStringList scarti(const ImportazioneLocazioni& importazione);

private:
    std::unique_ptr<Ui::AnteprimaImportazione> ui;
};

// The whole import of "Importa locazioni…": asks for a CSV file, reads it for a floor of
// pianta's size and shows the preview. The locations to import, in file order, when the user
// chose "Importa"; nullopt when the dialog or the preview was cancelled, or when the file was
// refused (a message then said why). Nothing changes here: the caller puts them in place.
std::optional<QList<TLocazione>> chiediLocazioniCsv(QWidget* parent, const Pianta& pianta);

// Asks for a CSV file to write, offering nome in the folder last used, and writes righe there,
// all or nothing; an existing file is replaced only when the user agrees, and a failure is
// reported with its reason. cosa names what is written, for the messages ("le locazioni").
// True when written.
bool esportaCsv(QWidget* parent, const QList<QStringList>& righe, const QString& cosa,
                const QString& nome);

// The file dialogs' settings for CSV files, shared by every import and export of a run.
FileDialogSettings& dialogoCsv();

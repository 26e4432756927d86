#pragma once

#include "core/file/filesystem.h"
#include "core/file/magazzino.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// Recovery files: a copy of a warehouse with unsaved changes, which the program editing it keeps
// in a folder of the user's data, so that the work survives a crash, a killed process or a
// session that ended without waiting.
//
// A recovery file is a warehouse file as a save writes it (section "Magazzino"), with one more
// section, "Recupero", whose key "File" names the warehouse's own file (empty for a warehouse
// that has none yet). Each running program has a file of its own, named after its process and a
// random part ("magazzino-1234-9f3a0c2e.mag"), and holds a lock on a file beside it
// ("….attivo") for as long as it runs. The system lets go of that lock when the process ends,
// however it ends, so a recovery file whose lock can be taken was left by a program that did not
// end normally, and one whose lock is held belongs to a program still running.

inline constexpr const char* SezioneRecupero = "Recupero";

// The section "Recupero" holds, besides "File":
// - "Impronta", the state of the warehouse's own file that the unsaved changes start from (as
//   improntaFile() gives it, when it was known), so that a file another program saved since can
//   be told;
// - "Fine=1", always the file's last line: a copy without it was cut short and is not offered.
//
// The lock files of the saves that write the copies ("….mag.lock") go with their copies; one
// left by a program killed while it wrote is cleared away by the next look at the folder.

// The state of a file, to tell later whether it changed: a digest of its bytes, "nessun file"
// when there is none, empty when it cannot be read.
QString improntaFile(const QString& file);

// This program's recovery file, in cartella. Nothing is written before the first scrivi();
// the file stays when the object goes (rimuovi() removes it), so that a program ending on a
// signal can leave it for the next start.
class FileRecupero
{
public:
    explicit FileRecupero(const QString& cartella);
    ~FileRecupero();
    FileRecupero(const FileRecupero&) = delete;
    FileRecupero& operator=(const FileRecupero&) = delete;

    // The file, empty before the first scrivi().
    const QString& file() const { return m_file; }
    // Italian reason of the last failure of scrivi().
    const QString& errore() const { return m_errore; }

    // Writes the warehouse of m with its pick list lista, originale as its own file and impronta
    // as that file's state the changes start from (empty: not known), with the all-or-nothing
    // save of the warehouse file: on failure (false) the copy written before stays whole. The
    // first call creates the folder (readable by the user alone) and takes the file's lock.
    bool scrivi(const Modello& m, const QStringList& lista, const QString& originale,
                const QString& impronta = QString());

    // Removes the file; the lock stays with this program until the object goes.
    void rimuovi();

private:
    bool prepara();

    QString m_cartella;
    QString m_file;
    QString m_errore;
    FileLock m_blocco;
};

// A recovery file left in a folder by a program that is no longer running. While this object
// lives, this program holds the file's lock, so that no other program starting at the same time
// offers it too.
class RecuperoLasciato
{
public:
    // The recovery files of cartella that no running program holds, the most recently written
    // first, each one locked for this program. Locks left without their file, and the locks of
    // saves killed while they wrote a copy, are cleared away.
    static std::vector<RecuperoLasciato> cerca(const QString& cartella);

    const QString& file() const { return m_file; }
    const QDateTime& quando() const { return m_quando; } // last written
    // Whether it reads as a recovery file whose warehouse loads; otherwise errore() says why.
    bool leggibile() const { return m_errore.isEmpty(); }
    const QString& errore() const { return m_errore; }
    const QString& originale() const { return m_originale; } // the warehouse's own file
    // The state of originale() the changes start from (see improntaFile()); empty when the copy
    // does not say.
    const QString& impronta() const { return m_impronta; }
    // Whether originale() is no longer as it was when the changes started (another program
    // saved it since, or removed it): a save of the copy into it would replace that work.
    bool originaleCambiato() const { return m_cambiato; }

    // Reads the warehouse as caricaMagazzino() does (and throws as it does, in Italian).
    void carica(Modello& m, std::vector<VoceLista>& lista, QStringList* avvisi = nullptr) const;

    // Removes the file and its locks; false when the file could not be removed.
    bool scarta();
    // Renames the file so that no later search finds it ("….mag.illeggibile", or with a number
    // when that name is taken) and lets go of it; the new name, empty when the rename failed.
    QString mettiDaParte();

private:
    RecuperoLasciato() = default;
    void leggi();

    QString m_file;
    QDateTime m_quando;
    QString m_errore;
    QString m_originale;
    QString m_impronta;
    bool m_cambiato = false;
    FileLock m_blocco;
};

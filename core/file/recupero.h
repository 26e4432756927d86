#pragma once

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

// A lock on a file, held through an open descriptor (flock; on Windows a handle and LockFileEx):
// while it is held nobody else can take it, in this process (through another descriptor) or in
// any other. Move-only.
class BloccoFile
{
public:
    BloccoFile() = default;
    ~BloccoFile();
    BloccoFile(BloccoFile&& altro) noexcept;
    BloccoFile& operator=(BloccoFile&& altro) noexcept;

    // Takes the lock of file (created when missing; nuovo: only a file made now) at once; false
    // when it is held elsewhere (errno EWOULDBLOCK), also when the file was replaced meanwhile,
    // or when the file cannot be opened (errno says why).
    bool prendi(const QString& file, bool nuovo = false);
#ifdef _WIN32
    bool preso() const
    {
        return m_fd != nullptr;
    }
#else
    bool preso() const
    {
        return m_fd >= 0;
    }
#endif
    void lascia();

private:
#ifdef _WIN32
    void* m_fd = nullptr; // the file's HANDLE
#else
    int m_fd = -1;
#endif
};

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

    // Writes the warehouse of m with its pick list lista, and originale as its own file, with
    // the all-or-nothing save of the warehouse file: on failure (false) the copy written before
    // stays whole. The first call creates the folder (readable by the user alone) and takes
    // the file's lock.
    bool scrivi(const Modello& m, const QStringList& lista, const QString& originale);

    // Removes the file; the lock stays with this program until the object goes.
    void rimuovi();

private:
    bool prepara();

    QString m_cartella;
    QString m_file;
    QString m_errore;
    BloccoFile m_blocco;
};

// A recovery file left in a folder by a program that is no longer running. While this object
// lives, this program holds the file's lock, so that no other program starting at the same time
// offers it too.
class RecuperoLasciato
{
public:
    // The recovery files of cartella that no running program holds, the most recently written
    // first, each one locked for this program. Locks left without their file are cleared away.
    static std::vector<RecuperoLasciato> cerca(const QString& cartella);

    const QString& file() const { return m_file; }
    const QDateTime& quando() const { return m_quando; } // last written
    // Whether it reads as a recovery file whose warehouse loads; otherwise errore() says why.
    bool leggibile() const { return m_errore.isEmpty(); }
    const QString& errore() const { return m_errore; }
    const QString& originale() const { return m_originale; } // the warehouse's own file

    // Reads the warehouse as caricaMagazzino() does (and throws as it does).
    void carica(Modello& m, std::vector<VoceLista>& lista, QStringList* avvisi = nullptr) const;

    // Removes the file and its lock; false when the file could not be removed.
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
    BloccoFile m_blocco;
};

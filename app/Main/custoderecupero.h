#pragma once

#include "core/file/recupero.h"

#include <QObject>
#include <QTimer>
#include <functional>

// The recovery keeper: while the warehouse has unsaved changes, a copy of it waits in this
// program's recovery file (see core/file/recupero.h), at most a second behind the last change;
// the copy goes when there is nothing unsaved any more (the changes saved, given up or undone)
// and when the program ends normally. A program ended by a signal keeps it (conserva()), for
// the next start to offer.
class CustodeRecupero : public QObject
{
    Q_OBJECT

public:
    // What the keeper copies: whether there are unsaved changes, the warehouse's own file, and
    // that file's state the changes start from (see improntaFile(); empty when not known).
    struct Magazzino
    {
        std::function<bool()> modificato;
        std::function<QString()> file;
        std::function<QString()> impronta;
    };

    // The wait between a change and its copy.
    static constexpr int AttesaMs = 1000;

    CustodeRecupero(const QString& cartella, Magazzino magazzino, QObject* parent = nullptr);
    ~CustodeRecupero() override; // the copy goes, unless conserva() kept it

    // The folder of the user's data where the program keeps its recovery files.
    static QString cartellaPredefinita();

    // After a change, a save or a load: the copy follows within AttesaMs.
    void cambiato();
    // Brings the copy up to date now: written while there are unsaved changes, removed
    // otherwise. False when a copy was due and could not be written.
    bool aggiorna();
    // The program ends without a question (a signal): the copy is brought up to date and, when
    // there are unsaved changes, left in place for the next start.
    void conserva();

    const QString& cartella() const { return m_cartella; }
    // This program's recovery file; empty before the first copy.
    const QString& file() const { return m_file.file(); }
    const QString& errore() const { return m_file.errore(); }

signals:
    // A copy could not be written; said once per run, so that a folder that cannot be written
    // does not bring a message after every change.
    void copiaNonRiuscita(const QString& motivo);

private:
    QString m_cartella;
    FileRecupero m_file;
    Magazzino m_magazzino;
    QTimer m_attesa;
    bool m_conserva = false;
    bool m_segnalato = false;
};

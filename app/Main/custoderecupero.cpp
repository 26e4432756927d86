/*
 * Keeps a recovery copy in step with unsaved work: a change starts a one-shot timer, its timeout
 * runs aggiorna(), and conserva() runs the same update directly before deciding whether the
 * destructor leaves the file in place.
 */
#include "app/Main/custoderecupero.h"

#include "app/Comune/errorreport.h"
#include "app/Lista/tlista_f.h"
#include "core/model/modello.h"

#include <QDir>
#include <QStandardPaths>

CustodeRecupero::CustodeRecupero(const QString& cartella, Magazzino magazzino, QObject* parent)
    : QObject(parent), m_cartella(cartella), m_file(cartella), m_magazzino(std::move(magazzino))
{
    m_attesa.setSingleShot(true);
    m_attesa.setInterval(AttesaMs);
    connect(&m_attesa, &QTimer::timeout, this, [this] { guarded([this] { aggiorna(); }); });
}

CustodeRecupero::~CustodeRecupero()
{
    if (!m_conserva)
        m_file.rimuovi();
}

QString CustodeRecupero::cartellaPredefinita()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("recupero"));
}

void CustodeRecupero::cambiato()
{
    // Not restarted by every change: a copy is never more than one wait behind.
    if (!m_attesa.isActive())
        m_attesa.start();
}

bool CustodeRecupero::aggiorna()
{
    // A direct call also serves a wait still pending, so the timer does not fire again for the
    // same change.
    m_attesa.stop();
    if (!m_magazzino.modificato()) {
        m_file.rimuovi();
        return true;
    }
    // Only impronta may be left unset; modificato and file are called without a check.
    const QString impronta = m_magazzino.impronta ? m_magazzino.impronta() : QString();
    if (m_file.scrivi(modello(), testiListaPrelievo(), m_magazzino.file(), impronta))
        return true;
    if (!std::exchange(m_segnalato, true))
        emit copiaNonRiuscita(m_file.errore());
    return false;
}

void CustodeRecupero::conserva()
{
    aggiorna();
    // Decided by the unsaved changes, not by whether the copy just succeeded.
    m_conserva = m_magazzino.modificato();
}

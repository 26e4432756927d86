#include "recupero.h"

#include "core/file/filesystem.h"
#include "core/file/profilo.h"
#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <utility>

namespace {

const QString Sezione = QString::fromLatin1(SezioneRecupero);
const QString ChiaveFile = QStringLiteral("File");
const QString ChiaveImpronta = QStringLiteral("Impronta");
const QString ChiaveFine = QStringLiteral("Fine");
const QString ValoreFine = QStringLiteral("1");
const QString NessunFile = QStringLiteral("nessun file");
const QString EstensioneBlocco = QStringLiteral(".attivo");
const QString EstensioneRecupero = QStringLiteral(".mag");

QString bloccoDi(const QString& file)
{
    return file.chopped(EstensioneRecupero.size()) + EstensioneBlocco;
}

// The lock that the save of a copy takes beside it.
QString bloccoScrittura(const QString& file)
{
    return FileReplacement::lockName(file);
}

// Whether bytes end with the line "Fine=1" and its line end: a copy cut anywhere, even inside
// its last line, does not.
bool intero(QByteArrayView bytes)
{
    if (!bytes.endsWith('\n'))
        return false;
    bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    const qsizetype inizio = bytes.lastIndexOf('\n') + 1;
    return bytes.sliced(inizio) == (ChiaveFine + u'=' + ValoreFine).toLatin1();
}

// The load of a copy, with the conversion error of a lot count said in Italian: the copy is the
// program's own file, and its message is the program's.
void caricaCopia(const ProfileFile& file, Modello& m, std::vector<VoceLista>& lista,
                 QStringList* avvisi)
{
    try {
        caricaMagazzino(file, m, lista, avvisi);
    } catch (const ConversionError& e) {
        const QString voce = lista.empty() ? QString() : lista.back().testo;
        throw AppError(QStringLiteral("il numero di partite \"%1\" di \"%2\" nella lista di "
                                      "prelievo non è un numero intero")
                           .arg(e.text(), voce));
    }
}

} // namespace

QString improntaFile(const QString& file)
{
    const FileRead letto = readRegularFile(file);
    switch (letto.outcome) {
    case FileRead::Outcome::Read:
        return QString::fromLatin1(
            QCryptographicHash::hash(letto.bytes, QCryptographicHash::Sha256).toHex());
    case FileRead::Outcome::Missing:
        return NessunFile;
    case FileRead::Outcome::Refused:
        break;
    }
    return {};
}

// ---- FileRecupero -------------------------------------------------------------------------------

FileRecupero::FileRecupero(const QString& cartella) : m_cartella(cartella) {}

FileRecupero::~FileRecupero()
{
    // A file kept for the next start keeps its lock file beside it: a program that opened that
    // one to look at the file must not find another in its place.
    if (m_blocco.held() && !pathExists(m_file))
        m_blocco.release(true);
}

bool FileRecupero::prepara()
{
    if (m_blocco.held())
        return true;
    // The copies hold the user's work: the folder is the user's alone.
    if (!makePrivateFolder(m_cartella)) {
        m_errore = QStringLiteral("la cartella \"%1\" non si può creare").arg(m_cartella);
        return false;
    }
    const QString base =
        QDir(m_cartella)
            .filePath(QStringLiteral("magazzino-%1-").arg(QCoreApplication::applicationPid()));
    QString motivo;
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QString nome =
            base +
            QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0');
        const FileLock::Result preso =
            m_blocco.take(nome + EstensioneBlocco, FileLock::Create::OnlyNew);
        if (preso == FileLock::Result::Taken) {
            m_file = nome + EstensioneRecupero;
            return true;
        }
        if (preso == FileLock::Result::Failed) {
            motivo = m_blocco.error();
            break;
        }
    }
    m_errore =
        QStringLiteral("non si può creare un file nella cartella \"%1\" (%2)")
            .arg(m_cartella, motivo.isEmpty() ? QStringLiteral("i nomi sono tutti presi") : motivo);
    return false;
}

bool FileRecupero::scrivi(const Modello& m, const QStringList& lista, const QString& originale,
                          const QString& impronta)
{
    if (!prepara())
        return false;
    ProfileFile file(m_file);
    if (file.readable()) {
        salvaMagazzino(m, lista, file);
        // The end marker goes and comes back, so that it stays the last line after the keys.
        file.remove(Sezione, ChiaveFine);
        file.setValue(Sezione, ChiaveFile, originale);
        if (impronta.isEmpty() || originale.isEmpty())
            file.remove(Sezione, ChiaveImpronta);
        else
            file.setValue(Sezione, ChiaveImpronta, impronta);
        file.setValue(Sezione, ChiaveFine, ValoreFine);
        if (file.commit()) {
            m_errore.clear();
            return true;
        }
    }
    m_errore = file.errorString();
    return false;
}

void FileRecupero::rimuovi()
{
    if (!m_file.isEmpty())
        removeFile(m_file);
}

// ---- RecuperoLasciato ---------------------------------------------------------------------------

std::vector<RecuperoLasciato> RecuperoLasciato::cerca(const QString& cartella)
{
    std::vector<RecuperoLasciato> trovati;
    const QDir dir(cartella);
    const QFileInfoList file =
        dir.entryInfoList({QStringLiteral("magazzino-*") + EstensioneRecupero},
                          QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : file) {
        RecuperoLasciato r;
        r.m_file = info.absoluteFilePath();
        if (r.m_blocco.take(bloccoDi(r.m_file)) != FileLock::Result::Taken)
            continue; // its program is running, or the lock cannot be had: not ours to take
        if (!pathExists(r.m_file))
            continue; // removed by its program as it ended, just now
        r.m_quando = info.lastModified();
        r.leggi();
        trovati.push_back(std::move(r));
    }
    // Locks whose program ended before it wrote its file, or after removing it.
    for (const QFileInfo& info :
         dir.entryInfoList({QStringLiteral("magazzino-*") + EstensioneBlocco}, QDir::Files)) {
        const QString blocco = info.absoluteFilePath();
        const QString recupero = blocco.chopped(EstensioneBlocco.size()) + EstensioneRecupero;
        FileLock b;
        if (!pathExists(recupero) &&
            b.take(blocco, FileLock::Create::Never) == FileLock::Result::Taken)
            b.release(true);
    }
    // The locks of saves killed while they wrote a copy (of any program: a running one's save
    // holds its lock, and that one stays).
    for (const QFileInfo& info :
         dir.entryInfoList({QStringLiteral("magazzino-*.lock")}, QDir::Files | QDir::Hidden))
        removeAbandonedLock(info.absoluteFilePath());
    std::sort(trovati.begin(), trovati.end(),
              [](const RecuperoLasciato& a, const RecuperoLasciato& b) {
                  return a.m_quando > b.m_quando;
              });
    return trovati;
}

void RecuperoLasciato::leggi()
{
    const ProfileFile file(m_file);
    if (!file.readable()) {
        m_errore = file.errorString();
        return;
    }
    const std::optional<QString> originale = file.value(Sezione, ChiaveFile);
    if (!originale) {
        m_errore = QStringLiteral("non è un file di recupero di Quarvento");
        return;
    }
    // Only a whole copy is offered: one cut short would give a warehouse, or a file name, cut
    // as well.
    if (file.value(Sezione, ChiaveFine) != ValoreFine || !intero(file.content())) {
        m_errore = QStringLiteral("la copia è incompleta (la sua scrittura si è interrotta)");
        return;
    }
    m_originale = *originale;
    m_impronta = file.value(Sezione, ChiaveImpronta).value_or(QString());
    if (!m_originale.isEmpty() && !m_impronta.isEmpty()) {
        const QString adesso = improntaFile(m_originale);
        m_cambiato = !adesso.isEmpty() && adesso != m_impronta;
    }
    try {
        Modello prova;
        prova.creaLocazioni();
        std::vector<VoceLista> lista;
        caricaCopia(file, prova, lista, nullptr);
    } catch (const AppError& e) {
        m_errore = e.message();
    }
}

void RecuperoLasciato::carica(Modello& m, std::vector<VoceLista>& lista, QStringList* avvisi) const
{
    caricaCopia(ProfileFile(m_file), m, lista, avvisi);
}

bool RecuperoLasciato::scarta()
{
    if (!removeFile(m_file))
        return false;
    removeAbandonedLock(bloccoScrittura(m_file));
    m_blocco.release(true);
    return true;
}

QString RecuperoLasciato::mettiDaParte()
{
    QString nome = m_file + QStringLiteral(".illeggibile");
    for (int n = 2; pathExists(nome) && n < 1000; ++n)
        nome = m_file + QStringLiteral(".illeggibile-%1").arg(n);
    if (!moveWithoutReplacing(m_file, nome))
        return {};
    removeAbandonedLock(bloccoScrittura(m_file));
    m_blocco.release(true);
    return nome;
}

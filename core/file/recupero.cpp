#include "recupero.h"

#include "core/file/filesystem.h"
#include "core/file/profilo.h"
#include "core/text/apperror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString Sezione = QString::fromLatin1(SezioneRecupero);
const QString ChiaveFile = QStringLiteral("File");
const QString EstensioneBlocco = QStringLiteral(".attivo");
const QString EstensioneRecupero = QStringLiteral(".mag");

QString bloccoDi(const QString& file)
{
    return file.chopped(EstensioneRecupero.size()) + EstensioneBlocco;
}

#ifdef _WIN32
// ---- Windows: the same calls with the system's own
// ------------------------------------------------
std::wstring nativo(const QString& file)
{
    return QDir::toNativeSeparators(file).toStdWString();
}

bool esiste(const QString& file)
{
    return ::GetFileAttributesW(nativo(file).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// As unlink(): 0, or -1 with errno (ENOENT for a file already gone).
int rimuoviFile(const QString& file)
{
    if (::DeleteFileW(nativo(file).c_str()))
        return 0;
    const DWORD errore = ::GetLastError();
    errno = errore == ERROR_FILE_NOT_FOUND || errore == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return -1;
}

// As link() for mettiDaParte(): Windows' hard links, where the file system has them.
int collega(const QString& da, const QString& a)
{
    if (::CreateHardLinkW(nativo(a).c_str(), nativo(da).c_str(), nullptr))
        return 0;
    errno = ::GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : EPERM;
    return -1;
}

int rinomina(const QString& da, const QString& a)
{
    return ::MoveFileExW(nativo(da).c_str(), nativo(a).c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : -1;
}
#else
bool esiste(const QString& file)
{
    struct stat st;
    return ::lstat(QFile::encodeName(file).constData(), &st) == 0;
}

int rimuoviFile(const QString& file)
{
    return ::unlink(QFile::encodeName(file).constData());
}

int collega(const QString& da, const QString& a)
{
    return ::link(QFile::encodeName(da).constData(), QFile::encodeName(a).constData());
}

int rinomina(const QString& da, const QString& a)
{
    return ::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData());
}
#endif

} // namespace

// ---- BloccoFile ---------------------------------------------------------------------------------

BloccoFile::~BloccoFile()
{
    lascia();
}

#ifdef _WIN32
BloccoFile::BloccoFile(BloccoFile&& altro) noexcept : m_fd(std::exchange(altro.m_fd, nullptr)) {}

BloccoFile& BloccoFile::operator=(BloccoFile&& altro) noexcept
{
    if (this != &altro) {
        lascia();
        m_fd = std::exchange(altro.m_fd, nullptr);
    }
    return *this;
}

// The lock is a byte of the file locked with LockFileEx, which the system lets go of when the
// process ends; the file is shared for deletion, so that a program that finds it unlocked may
// remove it while this one still has it open.
bool BloccoFile::prendi(const QString& file, bool nuovo)
{
    lascia();
    const HANDLE h =
        ::CreateFileW(nativo(file).c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      nuovo ? CREATE_NEW : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD errore = ::GetLastError();
        errno = errore == ERROR_FILE_EXISTS || errore == ERROR_ALREADY_EXISTS ? EEXIST
                : errore == ERROR_SHARING_VIOLATION                           ? EWOULDBLOCK
                                                                              : EACCES;
        return false;
    }
    OVERLAPPED dove = {};
    if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &dove)) {
        ::CloseHandle(h);
        errno = EWOULDBLOCK;
        return false;
    }
    // The lock binds only while the name still leads to the file locked: one being deleted,
    // or removed and made anew meanwhile, is somebody else's.
    FILE_STANDARD_INFO info = {};
    if (!::GetFileInformationByHandleEx(h, FileStandardInfo, &info, sizeof info) ||
        info.DeletePending || !esiste(file)) {
        ::CloseHandle(h);
        errno = EWOULDBLOCK;
        return false;
    }
    m_fd = h;
    return true;
}

void BloccoFile::lascia()
{
    if (m_fd)
        ::CloseHandle(m_fd); // closing the handle lets go of the lock
    m_fd = nullptr;
}

#else
BloccoFile::BloccoFile(BloccoFile&& altro) noexcept : m_fd(std::exchange(altro.m_fd, -1)) {}

BloccoFile& BloccoFile::operator=(BloccoFile&& altro) noexcept
{
    if (this != &altro) {
        lascia();
        m_fd = std::exchange(altro.m_fd, -1);
    }
    return *this;
}

bool BloccoFile::prendi(const QString& file, bool nuovo)
{
    lascia();
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (nuovo ? O_EXCL : 0);
    const int fd = ::open(QFile::encodeName(file).constData(), flags, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int errore = errno;
        ::close(fd);
        errno = errore;
        return false;
    }
    // The lock binds only while the name still leads to the file locked: one removed and made
    // anew between the open and the lock is somebody else's.
    struct stat aperto, nome;
    if (::fstat(fd, &aperto) != 0 || ::stat(QFile::encodeName(file).constData(), &nome) != 0 ||
        aperto.st_dev != nome.st_dev || aperto.st_ino != nome.st_ino) {
        ::close(fd);
        errno = EWOULDBLOCK;
        return false;
    }
    m_fd = fd;
    return true;
}

void BloccoFile::lascia()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the descriptor lets go of the lock
    m_fd = -1;
}
#endif

// ---- FileRecupero -------------------------------------------------------------------------------

FileRecupero::FileRecupero(const QString& cartella) : m_cartella(cartella) {}

FileRecupero::~FileRecupero()
{
    // A file kept for the next start keeps its lock file beside it: a program that opened that
    // one to look at the file must not find another in its place.
    if (m_blocco.preso() && !esiste(m_file))
        rimuoviFile(bloccoDi(m_file));
}

bool FileRecupero::prepara()
{
    if (m_blocco.preso())
        return true;
    if (!QDir().mkpath(m_cartella)) {
        m_errore = QStringLiteral("la cartella \"%1\" non si può creare").arg(m_cartella);
        return false;
    }
    // The copies hold the user's work: the folder is the user's alone.
#ifndef _WIN32
    ::chmod(QFile::encodeName(m_cartella).constData(), 0700); // (on Windows, AppData already is)
#endif
    const QString base =
        QDir(m_cartella)
            .filePath(QStringLiteral("magazzino-%1-").arg(QCoreApplication::applicationPid()));
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QString nome =
            base +
            QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0');
        if (m_blocco.prendi(nome + EstensioneBlocco, true)) {
            m_file = nome + EstensioneRecupero;
            return true;
        }
        if (errno != EEXIST && errno != EWOULDBLOCK)
            break;
    }
#ifdef _WIN32
    const int errore = int(::GetLastError());
#else
    const int errore = errno;
#endif
    m_errore = QStringLiteral("non si può creare un file nella cartella \"%1\" (%2)")
                   .arg(m_cartella, systemReason(errore));
    return false;
}

bool FileRecupero::scrivi(const Modello& m, const QStringList& lista, const QString& originale)
{
    if (!prepara())
        return false;
    ProfileFile file(m_file);
    if (file.readable()) {
        salvaMagazzino(m, lista, file);
        file.setValue(Sezione, ChiaveFile, originale);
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
        rimuoviFile(m_file);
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
        if (!r.m_blocco.prendi(bloccoDi(r.m_file)))
            continue; // its program is running, or the lock cannot be had: not ours to take
        if (!esiste(r.m_file))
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
        BloccoFile b;
        if (!esiste(recupero) && b.prendi(blocco))
            rimuoviFile(blocco);
    }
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
    m_originale = *originale;
    try {
        Modello prova;
        prova.creaLocazioni();
        std::vector<VoceLista> lista;
        caricaMagazzino(file, prova, lista);
    } catch (const AppError& e) {
        m_errore = e.message();
    }
}

void RecuperoLasciato::carica(Modello& m, std::vector<VoceLista>& lista, QStringList* avvisi) const
{
    caricaMagazzino(ProfileFile(m_file), m, lista, avvisi);
}

bool RecuperoLasciato::scarta()
{
    if (rimuoviFile(m_file) != 0 && errno != ENOENT)
        return false;
    rimuoviFile(bloccoDi(m_file));
    m_blocco.lascia();
    return true;
}

QString RecuperoLasciato::mettiDaParte()
{
    QString nome = m_file + QStringLiteral(".illeggibile");
    for (int n = 2; esiste(nome) && n < 1000; ++n)
        nome = m_file + QStringLiteral(".illeggibile-%1").arg(n);
    // A link and an unlink rather than a rename, so that a name that turned up meanwhile is
    // never overwritten; a rename where the file system has no links.
    if (collega(m_file, nome) == 0) {
        if (rimuoviFile(m_file) != 0) {
            rimuoviFile(nome);
            return {};
        }
    } else if (errno == EEXIST || rinomina(m_file, nome) != 0) {
        return {};
    }
    rimuoviFile(bloccoDi(m_file));
    m_blocco.lascia();
    return nome;
}

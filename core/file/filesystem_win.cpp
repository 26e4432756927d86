// Reading and replacing a file with Windows' own calls: the Windows half of filesystem.h, which
// keeps every promise of the POSIX half in filesystem.cpp.
#include "filesystem.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <string>
#include <utility>

#include <windows.h>

namespace {

FileSystemCalls realCalls;
FileSystemCalls* installedCalls = nullptr;

// A name as the wide-character calls take it, with the system's separators.
std::wstring wide(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// How long a save waits for another program that keeps the file open without sharing its
// deletion (an editor, a viewer, an antivirus or an indexer looking at it), and how often it
// tries again meanwhile.
constexpr int SharingWaitMs = 2000;
constexpr int SharingRetryMs = 100;

bool isSharingError(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED || error == ERROR_USER_MAPPED_FILE;
}

// GetFileAttributesW failed with error on a file that may exist: why it cannot be known.
QString unreachable(DWORD error)
{
    if (error == ERROR_ACCESS_DENIED)
        return QStringLiteral(
            "non si può sapere se il file esiste: una cartella del percorso non è "
            "accessibile (permesso negato)");
    return QStringLiteral("il file non si può raggiungere: %1").arg(systemReason(int(error)));
}

bool isMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
}

// Why the target could not be replaced after the wait: another program holds it open without
// letting it be deleted, or the user may not replace it at all. Opening it for deletion tells.
QString replaceError(const QString& target, DWORD error)
{
    if (!isSharingError(error))
        return QStringLiteral("il file non si può sostituire: %1").arg(systemReason(int(error)));
    const HANDLE probe = ::CreateFileW(wide(target).c_str(), DELETE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD probeError = probe == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    if (probe != INVALID_HANDLE_VALUE)
        ::CloseHandle(probe);
    if (probeError == ERROR_ACCESS_DENIED)
        return QStringLiteral("il file non si può sostituire: %1").arg(systemReason(int(error)));
    return QStringLiteral(
        "il file è aperto in un altro programma, che non ne permette la sostituzione: chiudere "
        "il file in quel programma e salvare di nuovo");
}

} // namespace

bool FileSystemCalls::writeFile(void* file, const void* data, unsigned long size,
                                unsigned long* written)
{
    return ::WriteFile(file, data, size, written, nullptr) != 0;
}

bool FileSystemCalls::flushFileBuffers(void* file)
{
    return ::FlushFileBuffers(file) != 0;
}

bool FileSystemCalls::moveFileEx(const wchar_t* from, const wchar_t* to, unsigned long flags)
{
    return ::MoveFileExW(from, to, flags) != 0;
}

FileSystemCalls& FileSystemCalls::current()
{
    return installedCalls ? *installedCalls : realCalls;
}

void FileSystemCalls::install(FileSystemCalls* calls)
{
    installedCalls = calls;
}

QString systemReason(int error)
{
    switch (DWORD(error)) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return QStringLiteral("il disco è pieno");
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return QStringLiteral("permesso negato");
    case ERROR_WRITE_PROTECT:
        return QStringLiteral("il file system è di sola lettura");
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
    case ERROR_GEN_FAILURE:
        return QStringLiteral("errore di lettura o scrittura sul disco");
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return QStringLiteral("il file o la cartella non esiste");
    case ERROR_DIRECTORY:
        return QStringLiteral("una parte del percorso non è una cartella");
    case ERROR_FILENAME_EXCED_RANGE:
        return QStringLiteral("il nome è troppo lungo");
    case ERROR_INVALID_NAME:
        return QStringLiteral("il nome non è valido");
    case ERROR_TOO_MANY_OPEN_FILES:
        return QStringLiteral("troppi file aperti");
    case ERROR_FILE_TOO_LARGE:
        return QStringLiteral("il file supera la dimensione massima consentita");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return QStringLiteral("il file è in uso in un altro programma");
    case ERROR_NOT_SAME_DEVICE:
        return QStringLiteral("il file e la sua cartella sono su dischi diversi");
    case ERROR_NOT_READY:
        return QStringLiteral("il disco non è pronto");
    default: {
        wchar_t* text = nullptr;
        const DWORD length = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, DWORD(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        QString reason = length ? QString::fromWCharArray(text, int(length)).trimmed()
                                : QStringLiteral("errore di sistema %1").arg(error);
        ::LocalFree(text);
        return reason;
    }
    }
}

FileRead readRegularFile(const QString& path, qint64 maxBytes)
{
    FileRead read;
    const std::wstring native = wide(path);
    const DWORD attributes = ::GetFileAttributesW(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (isMissing(error))
            return read;
        read.outcome = FileRead::Outcome::Refused;
        read.error = unreachable(error);
        return read;
    }
    read.outcome = FileRead::Outcome::Refused;
    read.exists = true;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        read.error = QStringLiteral("è una cartella, non un file");
        return read;
    }
    // Others may go on reading, writing and even replacing the file while it is read.
    const HANDLE file = ::CreateFileW(native.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        read.error = QStringLiteral("il file non si può leggere: %1")
                         .arg(systemReason(int(::GetLastError())));
        return read;
    }
    // A name such as CON or a pipe's opens as something else than a file on a disk.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        read.error = QStringLiteral("è un dispositivo, non un file");
        ::CloseHandle(file);
        return read;
    }
    LARGE_INTEGER size = {};
    ::GetFileSizeEx(file, &size);
    if (maxBytes >= 0 && size.QuadPart > maxBytes) {
        read.error = tooLargeReason(size.QuadPart, maxBytes);
        ::CloseHandle(file);
        return read;
    }
    QByteArray bytes(qsizetype(size.QuadPart), Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (maxBytes >= 0 && filled > maxBytes) {
            read.error = tooLargeReason(filled, maxBytes);
            ::CloseHandle(file);
            return read;
        }
        if (filled == bytes.size())
            bytes.resize(filled + 65536); // the file grew meanwhile
        DWORD n = 0;
        if (!::ReadFile(file, bytes.data() + filled, DWORD(bytes.size() - filled), &n, nullptr)) {
            read.error = QStringLiteral("il file non si può leggere: %1")
                             .arg(systemReason(int(::GetLastError())));
            ::CloseHandle(file);
            return read;
        }
        if (n == 0)
            break;
        filled += n;
    }
    ::CloseHandle(file);
    bytes.truncate(filled);
    read.outcome = FileRead::Outcome::Read;
    read.bytes = std::move(bytes);
    read.attributes = attributes;
    return read;
}

void FileReplacement::discard()
{
    if (m_file)
        ::CloseHandle(m_file);
    m_file = nullptr;
    if (!m_temporary.isEmpty())
        ::DeleteFileW(wide(m_temporary).c_str());
    m_temporary.clear();
    m_lock.release(true);
}

bool FileReplacement::begin(int lockWaitMs)
{
    const QString folder = QFileInfo(m_target).absolutePath();
    const DWORD attributes = ::GetFileAttributesW(wide(m_target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return fail(QStringLiteral("è una cartella, non un file"));
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return fail(QStringLiteral("il file è di sola lettura"));
    } else if (const DWORD error = ::GetLastError(); !isMissing(error)) {
        return fail(unreachable(error));
    } else {
        const DWORD folderAttributes = ::GetFileAttributesW(wide(folder).c_str());
        if (folderAttributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD folderError = ::GetLastError();
            if (isMissing(folderError))
                return fail(QStringLiteral("la cartella \"%1\" non esiste").arg(folder));
            return fail(QStringLiteral("la cartella \"%1\" non è accessibile (%2)")
                            .arg(folder, systemReason(int(folderError))));
        }
        if (!(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return fail(QStringLiteral("\"%1\" non è una cartella").arg(folder));
    }

    bool noLockFile = false;
    if (takeLock(lockWaitMs, &noLockFile))
        return true;
    if (!noLockFile)
        return false; // another save holds the lock: takeLock() has said so
    const QString reason = m_lock.error();
    m_lock.release(true);
    return fail(QStringLiteral("non si può scrivere nella cartella \"%1\" (%2)")
                    .arg(folder, reason.isEmpty() ? QStringLiteral("il file di blocco non si può "
                                                                   "creare")
                                                  : reason));
}

// A name beside the target for the new file: the target's name, a dot, six random letters.
QString FileReplacement::temporaryName() const
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = m_target + u'.';
    for (int i = 0; i < 6; ++i)
        name += QChar(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
    return name;
}

bool FileReplacement::open(const FileRead& old)
{
    // The new file takes the old one's attributes (hidden, archive...), and its folder's rights
    // as every new file does; nobody else may open it while it is written.
    const DWORD keep = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = old.outcome == FileRead::Outcome::Read && (old.attributes & keep)
                                 ? old.attributes & keep
                                 : FILE_ATTRIBUTE_NORMAL;
    const QString folder = QFileInfo(m_target).absolutePath();
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 100 && !m_file; ++attempt) {
        const QString name = temporaryName();
        const HANDLE file = ::CreateFileW(wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          attributes, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            m_file = file;
            m_temporary = name;
            break;
        }
        error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    if (!m_file)
        return fail(QStringLiteral("non si può creare un file nella cartella \"%1\" (%2)")
                        .arg(folder, systemReason(int(error))));
    return true;
}

bool FileReplacement::write(QByteArrayView bytes)
{
    FileSystemCalls& calls = FileSystemCalls::current();
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const DWORD piece = DWORD(qMin<qsizetype>(left, 1 << 30));
        unsigned long written = 0;
        if (!calls.writeFile(m_file, data, piece, &written))
            return fail(QStringLiteral("la scrittura non è riuscita: %1")
                            .arg(systemReason(int(::GetLastError()))));
        if (written == 0)
            return fail(QStringLiteral("la scrittura non è riuscita: il sistema non ha "
                                       "scritto nulla"));
        data += written;
        left -= qsizetype(written);
    }
    return true;
}

bool FileReplacement::commit()
{
    FileSystemCalls& calls = FileSystemCalls::current();
    if (!calls.flushFileBuffers(m_file))
        return fail(QStringLiteral("la scrittura non è riuscita: %1")
                        .arg(systemReason(int(::GetLastError()))));
    ::CloseHandle(m_file);
    m_file = nullptr;
    // The replacement itself, flushed to the disk before the call returns. Another program
    // that holds the file open without sharing its deletion makes it fail: it is tried again
    // for a short while, as such programs (viewers, indexers, antivirus) often let go soon.
    const std::wstring from = wide(m_temporary);
    const std::wstring to = wide(m_target);
    QDeadlineTimer deadline(SharingWaitMs);
    for (;;) {
        if (calls.moveFileEx(from.c_str(), to.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            break;
        const DWORD error = ::GetLastError();
        if (!isSharingError(error) || deadline.hasExpired())
            return fail(replaceError(m_target, error));
        QThread::msleep(SharingRetryMs);
    }
    m_temporary.clear();
    m_lock.release(true);
    return true;
}

// ---- Locks the system keeps (Windows) -----------------------------------------------------------

namespace {

// The byte locked: far past any content, so that others can read who holds the lock.
constexpr DWORD LockOffsetHigh = 1;

// Whether the file of handle has been marked for deletion by the program that held it last:
// its name is going, and a lock on it guards nothing.
bool deletePending(HANDLE file)
{
    FILE_STANDARD_INFO info = {};
    return ::GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) &&
           info.DeletePending;
}

// Deletes the file of handle while it is still locked, then closes it.
void deleteAndClose(HANDLE file)
{
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    if (!::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition)) {
        // The lock file then stays, held by nobody: the next one to look takes it over.
    }
    ::CloseHandle(file);
}

// The file behind handle, and the one the name now leads to: the same file or not.
bool sameFile(HANDLE handle, const QString& name)
{
    BY_HANDLE_FILE_INFORMATION locked = {}, named = {};
    const HANDLE other = ::CreateFileW(wide(name).c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (other == INVALID_HANDLE_VALUE)
        return false;
    const bool same = ::GetFileInformationByHandle(handle, &locked) &&
                      ::GetFileInformationByHandle(other, &named) &&
                      locked.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
                      locked.nFileIndexHigh == named.nFileIndexHigh &&
                      locked.nFileIndexLow == named.nFileIndexLow;
    ::CloseHandle(other);
    return same;
}

} // namespace

bool processAlive(qint64 pid)
{
    if (pid <= 0 || pid > qint64(MAXDWORD))
        return false;
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED; // there, and somebody else's
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

FileLock::~FileLock()
{
    release();
}

FileLock::FileLock(FileLock&& other) noexcept
    : m_file(std::move(other.m_file)), m_error(std::move(other.m_error)),
      m_handle(std::exchange(other.m_handle, nullptr))
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_file = std::move(other.m_file);
        m_error = std::move(other.m_error);
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

bool FileLock::held() const
{
    return m_handle != nullptr;
}

FileLock::Result FileLock::take(const QString& file, Create create)
{
    release();
    m_file = file;
    m_error.clear();
    const DWORD disposition = create == Create::IfMissing ? OPEN_ALWAYS
                              : create == Create::OnlyNew ? CREATE_NEW
                                                          : OPEN_EXISTING;
    const HANDLE handle = ::CreateFileW(wide(file).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (create == Create::Never && isMissing(error))
            return Result::Missing;
        if (create == Create::OnlyNew &&
            (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS))
            return Result::Exists;
        // A file its holder is removing refuses to be opened until it is gone.
        if (error == ERROR_ACCESS_DENIED && pathExists(file) && !QFileInfo(file).isDir())
            return Result::Held;
        m_error = systemReason(int(error));
        return Result::Failed;
    }
    OVERLAPPED where = {};
    where.OffsetHigh = LockOffsetHigh;
    if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                      &where)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(handle);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
            return Result::Held;
        m_error = systemReason(int(error));
        return Result::Failed;
    }
    // The lock binds only while the name still leads to the file locked: one on its way out, or
    // removed and made anew meanwhile, is somebody else's business.
    if (deletePending(handle) || !sameFile(handle, file)) {
        ::CloseHandle(handle);
        return Result::Held;
    }
    m_handle = handle;
    return Result::Taken;
}

QByteArray FileLock::content() const
{
    if (!m_handle)
        return {};
    QByteArray bytes(4096, Qt::Uninitialized);
    OVERLAPPED from = {};
    DWORD n = 0;
    if (!::ReadFile(m_handle, bytes.data(), DWORD(bytes.size()), &n, &from))
        n = 0;
    bytes.truncate(qsizetype(n));
    return bytes;
}

bool FileLock::setContent(QByteArrayView bytes)
{
    if (!m_handle)
        return false;
    LARGE_INTEGER start = {};
    DWORD written = 0;
    OVERLAPPED from = {};
    if (!::SetFilePointerEx(m_handle, start, nullptr, FILE_BEGIN) || !::SetEndOfFile(m_handle) ||
        !::WriteFile(m_handle, bytes.data(), DWORD(bytes.size()), &written, &from) ||
        written != DWORD(bytes.size())) {
        m_error = systemReason(int(::GetLastError()));
        return false;
    }
    return true;
}

void FileLock::release(bool remove)
{
    if (!m_handle)
        return;
    if (remove)
        deleteAndClose(m_handle); // removed while still locked, then let go of
    else
        ::CloseHandle(m_handle); // closing the handle lets go of the lock
    m_handle = nullptr;
}

// ---- Names in a folder (Windows) ----------------------------------------------------------------

bool pathExists(const QString& path)
{
    return ::GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool removeFile(const QString& path)
{
    return ::DeleteFileW(wide(path).c_str()) || isMissing(::GetLastError());
}

bool moveWithoutReplacing(const QString& from, const QString& to)
{
    // Without MOVEFILE_REPLACE_EXISTING, a name that is taken is never overwritten.
    return ::MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

bool makePrivateFolder(const QString& folder)
{
    // The user's own folders (AppData) are the user's alone already: the new folder inherits
    // their rights.
    return QDir().mkpath(folder);
}

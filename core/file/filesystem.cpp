#include "filesystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileSystemCalls realCalls;
FileSystemCalls* installedCalls = nullptr;

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

// Why a file of this kind is not read or replaced; empty for a regular file.
QString kindError(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("è una cartella, non un file");
    if (S_ISFIFO(mode))
        return QStringLiteral("è una pipe con nome, non un file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("è un dispositivo, non un file");
    if (S_ISSOCK(mode))
        return QStringLiteral("è un socket, non un file");
    return QStringLiteral("non è un file ordinario");
}

// stat() failed with error on a file that may exist: why it cannot be known.
QString unreachable(int error)
{
    if (error == EACCES)
        return QStringLiteral(
            "non si può sapere se il file esiste: una cartella del percorso non è "
            "accessibile (permesso negato)");
    return QStringLiteral("il file non si può raggiungere: %1").arg(systemReason(error));
}

// Why no file can be written in folder: the lock could not be made there, and the lock does not
// say why, so a small file is tried in its place.
QString folderReason(const QString& folder)
{
    const QByteArray probe = nativeName(
        folder + QStringLiteral("/.quarvento-prova-%1").arg(QCoreApplication::applicationPid()));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::write(fd, "0123456789\n", 11) != 11)
            error = errno;
        ::close(fd);
        ::unlink(probe.constData());
    }
    return error ? systemReason(error) : QStringLiteral("il file di blocco non si può creare");
}

} // namespace

ssize_t FileSystemCalls::write(int fd, const void* data, size_t size)
{
    return ::write(fd, data, size);
}

int FileSystemCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int FileSystemCalls::rename(const char* from, const char* to)
{
    return ::rename(from, to);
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
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("il disco è pieno");
    case EACCES:
    case EPERM:
        return QStringLiteral("permesso negato");
    case EROFS:
        return QStringLiteral("il file system è di sola lettura");
    case EIO:
        return QStringLiteral("errore di lettura o scrittura sul disco");
    case ENOENT:
        return QStringLiteral("il file o la cartella non esiste");
    case ENOTDIR:
        return QStringLiteral("una parte del percorso non è una cartella");
    case EISDIR:
        return QStringLiteral("è una cartella");
    case ENAMETOOLONG:
        return QStringLiteral("il nome è troppo lungo");
    case ELOOP:
        return QStringLiteral("troppi collegamenti simbolici di seguito");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("troppi file aperti");
    case EFBIG:
        return QStringLiteral("il file supera la dimensione massima consentita");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("il file è in uso");
    case EXDEV:
        return QStringLiteral("il file e la sua cartella sono su dischi diversi");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

FileRead readRegularFile(const QString& path, qint64 maxBytes)
{
    FileRead read;
    const QByteArray native = nativeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0) {
        const int error = errno;
        // ENOTDIR: a part of the path is a file, so no file can be there.
        if (error == ENOENT || error == ENOTDIR)
            return read;
        read.outcome = FileRead::Outcome::Refused;
        read.error = unreachable(error);
        return read;
    }
    read.outcome = FileRead::Outcome::Refused;
    read.exists = true;
    // Only a regular file is opened: opening a named pipe would wait for a writer, and opening
    // a device may act on it.
    if (const QString kind = kindError(st.st_mode); !kind.isEmpty()) {
        read.error = kind;
        return read;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        read.error = QStringLiteral("il file non si può leggere: %1").arg(systemReason(errno));
        return read;
    }
    // The name may have been given to something else between the two calls.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        read.error = kindError(st.st_mode);
        ::close(fd);
        return read;
    }

    if (maxBytes >= 0 && st.st_size > maxBytes) {
        read.error = tooLargeReason(st.st_size, maxBytes);
        ::close(fd);
        return read;
    }
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (maxBytes >= 0 && filled > maxBytes) {
            read.error = tooLargeReason(filled, maxBytes);
            ::close(fd);
            return read;
        }
        if (filled == bytes.size())
            bytes.resize(filled + 65536); // the file grew since fstat()
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            read.error = QStringLiteral("il file non si può leggere: %1").arg(systemReason(errno));
            ::close(fd);
            return read;
        }
        if (n == 0)
            break;
        filled += n;
    }
    ::close(fd);
    bytes.truncate(filled);

    read.outcome = FileRead::Outcome::Read;
    read.bytes = std::move(bytes);
    read.mode = st.st_mode;
    read.owner = st.st_uid;
    read.group = st.st_gid;
    return read;
}

void FileReplacement::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(nativeName(m_temporary).constData());
    m_temporary.clear();
    m_lock.release(true);
}

bool FileReplacement::begin(int lockWaitMs)
{
    const QByteArray native = nativeName(m_target);
    const QString folder = QFileInfo(m_target).absolutePath();
    struct stat st;
    if (::stat(native.constData(), &st) == 0) {
        if (const QString kind = kindError(st.st_mode); !kind.isEmpty())
            return fail(kind);
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return fail(QStringLiteral("il file è di sola lettura"));
        if (::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0)
            return fail(errno == EROFS ? systemReason(EROFS)
                                       : QStringLiteral("il file è di sola lettura"));
    } else if (errno != ENOENT && errno != ENOTDIR) {
        return fail(unreachable(errno));
    } else {
        const QByteArray nativeFolder = nativeName(folder);
        struct stat fst;
        if (::stat(nativeFolder.constData(), &fst) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return fail(QStringLiteral("la cartella \"%1\" non esiste").arg(folder));
            return fail(QStringLiteral("la cartella \"%1\" non è accessibile (%2)")
                            .arg(folder, systemReason(errno)));
        }
        if (!S_ISDIR(fst.st_mode))
            return fail(QStringLiteral("\"%1\" non è una cartella").arg(folder));
    }

    bool noLockFile = false;
    if (takeLock(lockWaitMs, &noLockFile))
        return true;
    if (!noLockFile)
        return false; // another save holds the lock: takeLock() has said so
    m_lock.release(true);
    return fail(QStringLiteral("non si può scrivere nella cartella \"%1\" (%2)")
                    .arg(folder, folderReason(folder)));
}

// A name beside the target for the new file: the target's name, a dot, six random letters.
QString FileReplacement::temporaryName() const
{
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = m_target + u'.';
    for (int i = 0; i < 6; ++i)
        name += QChar(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
    return name;
}

bool FileReplacement::open(const FileRead& old)
{
    const bool replacing = old.outcome == FileRead::Outcome::Read;
    // A new file gets the usual mode (the umask applies); a replacement starts private and
    // takes the old file's mode below.
    const mode_t mode = replacing ? 0600 : 0666;
    // Where the file system allows it, the new file has no name until it is complete, so that a
    // save killed halfway leaves nothing behind; elsewhere it is named from the start.
    const QString folder = QFileInfo(m_target).absolutePath();
    m_fd = ::open(nativeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QString name = temporaryName();
        m_fd = ::open(nativeName(name).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (m_fd >= 0)
            m_temporary = name;
        else if (errno != EEXIST)
            break;
    }
    if (m_fd < 0)
        return fail(QStringLiteral("non si può creare un file nella cartella \"%1\" (%2)")
                        .arg(folder, systemReason(errno)));
    if (replacing) {
        // Owner and group as they were, where the user may give them; then the mode, which a
        // change of owner would have cleared of its set-id bits.
        // Neither failure is reported: the file then belongs to the user who saved it, and
        // a mode that cannot be set leaves it readable to that user only.
        if (::fchown(m_fd, old.owner, old.group) != 0 &&
            ::fchown(m_fd, uid_t(-1), old.group) != 0) {
        }
        if (::fchmod(m_fd, old.mode & 07777) != 0) {
        }
    }
    return true;
}

bool FileReplacement::write(QByteArrayView bytes)
{
    FileSystemCalls& calls = FileSystemCalls::current();
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = calls.write(m_fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(QStringLiteral("la scrittura non è riuscita: %1")
                            .arg(n < 0 ? systemReason(errno)
                                       : QStringLiteral("il sistema non ha scritto nulla")));
        data += n;
        left -= n;
    }
    return true;
}

bool FileReplacement::commit()
{
    FileSystemCalls& calls = FileSystemCalls::current();
    if (calls.fsync(m_fd) != 0)
        return fail(QStringLiteral("la scrittura non è riuscita: %1").arg(systemReason(errno)));
    // A file without a name gets one now, just before it takes the target's place.
    for (int attempt = 0; attempt < 100 && m_temporary.isEmpty(); ++attempt) {
        const QString name = temporaryName();
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, nativeName(name).constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            m_temporary = name;
        else if (errno != EEXIST)
            return fail(
                QStringLiteral("il file non si può sostituire: %1").arg(systemReason(errno)));
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(QStringLiteral("la scrittura non è riuscita: %1").arg(systemReason(errno)));
    if (calls.rename(nativeName(m_temporary).constData(), nativeName(m_target).constData()) != 0)
        return fail(QStringLiteral("il file non si può sostituire: %1").arg(systemReason(errno)));
    m_temporary.clear();

    // The new name must reach the disk too, or a power cut could bring back the old file, or
    // none. The file is in place by now, so a folder that cannot be flushed is no failure.
    const int folder = ::open(nativeName(QFileInfo(m_target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        if (::fsync(folder) != 0) {
        }
        ::close(folder);
    }
    m_lock.release(true);
    return true;
}

// ---- Locks the system keeps (POSIX) -------------------------------------------------------------

bool processAlive(qint64 pid)
{
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    // EPERM: the process is there, and belongs to somebody else.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

FileLock::~FileLock()
{
    release();
}

FileLock::FileLock(FileLock&& other) noexcept
    : m_file(std::move(other.m_file)), m_error(std::move(other.m_error)),
      m_fd(std::exchange(other.m_fd, -1))
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_file = std::move(other.m_file);
        m_error = std::move(other.m_error);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool FileLock::held() const
{
    return m_fd >= 0;
}

FileLock::Result FileLock::take(const QString& file, Create create)
{
    release();
    m_file = file;
    m_error.clear();
    const QByteArray native = nativeName(file);
    int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
    if (create != Create::Never)
        flags |= O_CREAT;
    if (create == Create::OnlyNew)
        flags |= O_EXCL;
    const int fd = ::open(native.constData(), flags, 0600);
    if (fd < 0) {
        if (create == Create::Never && (errno == ENOENT || errno == ENOTDIR))
            return Result::Missing;
        if (create == Create::OnlyNew && errno == EEXIST)
            return Result::Exists;
        m_error = systemReason(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK || error == EINTR)
            return Result::Held;
        m_error = systemReason(error);
        return Result::Failed;
    }
    // The lock binds only while the name still leads to the file locked: one removed (and perhaps
    // made anew) between the open and the lock is somebody else's business.
    struct stat locked, named;
    if (::fstat(fd, &locked) != 0 || ::stat(native.constData(), &named) != 0 ||
        locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) {
        ::close(fd);
        return Result::Held;
    }
    m_fd = fd;
    return Result::Taken;
}

QByteArray FileLock::content() const
{
    if (m_fd < 0)
        return {};
    QByteArray bytes(4096, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n =
            ::pread(m_fd, bytes.data() + filled, size_t(bytes.size() - filled), off_t(filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += n;
    }
    bytes.truncate(filled);
    return bytes;
}

bool FileLock::setContent(QByteArrayView bytes)
{
    if (m_fd < 0)
        return false;
    if (::ftruncate(m_fd, 0) != 0) {
        m_error = systemReason(errno);
        return false;
    }
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            ::pwrite(m_fd, bytes.data() + written, size_t(bytes.size() - written), off_t(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = n < 0 ? systemReason(errno) : systemReason(ENOSPC);
            return false;
        }
        written += n;
    }
    return true;
}

void FileLock::release(bool remove)
{
    if (m_fd < 0)
        return;
    if (remove)
        ::unlink(nativeName(m_file).constData());
    ::close(m_fd); // closing the descriptor lets go of the lock
    m_fd = -1;
}

// ---- Names in a folder (POSIX) ------------------------------------------------------------------

bool pathExists(const QString& path)
{
    struct stat st;
    return ::lstat(nativeName(path).constData(), &st) == 0;
}

bool removeFile(const QString& path)
{
    return ::unlink(nativeName(path).constData()) == 0 || errno == ENOENT;
}

bool moveWithoutReplacing(const QString& from, const QString& to)
{
    // A link and an unlink rather than a rename, so that a name that turned up meanwhile is
    // never overwritten; a rename where the file system has no links.
    const QByteArray da = nativeName(from);
    const QByteArray a = nativeName(to);
    if (::link(da.constData(), a.constData()) == 0) {
        if (::unlink(da.constData()) != 0) {
            ::unlink(a.constData());
            return false;
        }
        return true;
    }
    if (errno == EEXIST || pathExists(to))
        return false;
    return ::rename(da.constData(), a.constData()) == 0;
}

bool makePrivateFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // A folder whose mode cannot be set (another user's, a file system without modes) is used
    // all the same.
    if (::chmod(nativeName(folder).constData(), 0700) != 0) {
    }
    return true;
}

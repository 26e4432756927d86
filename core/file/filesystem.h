#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLockFile>
#include <QString>
#include <memory>

#include <sys/types.h>

// Reading and replacing a file on a POSIX file system, so that no failure can cut or empty it.

// The system calls that put a new file in place, behind a seam: the program uses the real ones,
// a test installs its own to make a write fail at a given byte, the flush or the rename. Each
// behaves as the call of the same name, errno included.
class FileSystemCalls
{
public:
    virtual ~FileSystemCalls() = default;
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int rename(const char* from, const char* to);

    static FileSystemCalls& current();
    static void install(FileSystemCalls* calls); // nullptr restores the real calls
};

// The reason of a failed system call in Italian: "il disco è pieno" for ENOSPC and EDQUOT,
// "permesso negato" for EACCES and EPERM, and so on; the system's own text for the rest.
QString systemReason(int error);

// What reading a file found. A missing file (also a symbolic link that leads nowhere) is not an
// error; a file that exists but cannot be read, or whose existence cannot be known (a folder on
// the way that may not be entered), is Refused with the reason.
struct FileRead
{
    enum class Outcome { Read, Missing, Refused };
    Outcome outcome = Outcome::Missing;
    QByteArray bytes;
    QString error;       // Refused: why, in Italian ("è una pipe con nome, non un file")
    bool exists = false; // Read, or Refused for a file known to be there
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// Reads path, following symbolic links, when it is a regular file. Anything else (a folder, a
// named pipe, a device, a socket) is refused without being opened, so the call never blocks.
// With maxBytes at 0 or more, a file larger than that is refused without being read ("il file è
// troppo grande …"), also one that grows past it while it is read.
FileRead readRegularFile(const QString& path, qint64 maxBytes = -1);

// Replaces path (see FileReplacement) with bytes, all or nothing: true when it did; otherwise
// the old file is as it was and error, when given, says why in Italian.
bool replaceFile(const QString& path, QByteArrayView bytes, QString* error = nullptr);

// The file a save writes: path itself, or the file its chain of symbolic links leads to (which
// need not exist yet). Hard links are not looked for: the name given is replaced.
QString replacementTarget(const QString& path);

// One replacement of a file: a new file is written beside it (without a name until it is
// complete, where the file system allows it) and renamed over it once every byte of it reached
// the disk. Until commit() succeeds the old file is left as it was; the
// temporary file is removed on every failure and when the object goes without a commit.
//
//   FileReplacement r(path);
//   r.begin();            // checks, then takes the lock beside the file
//   ... read the file afresh, under the lock ...
//   r.open(old);          // the temporary file, with the old file's mode, owner and group
//   r.write(piece) ...;
//   r.commit();           // flush, rename, flush the folder
//
// Each step returns false on failure, with the Italian reason in error(); after a failure only
// the destructor is left to call.
class FileReplacement
{
public:
    explicit FileReplacement(const QString& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The file replaced (see replacementTarget()).
    const QString& target() const { return m_target; }
    const QString& error() const { return m_error; }

    // Refuses a target that is no regular file, a read-only one (the permission bits are
    // checked too: the administrator may write anywhere, yet a file marked read-only is not
    // replaced behind the user's back) and a missing or unreachable folder; then takes the lock
    // that keeps two saves of one file from interleaving, waiting up to lockWaitMs for a save
    // of another process to end.
    bool begin(int lockWaitMs = DefaultLockWaitMs);

    // Creates the temporary file. old is the target as read under the lock: when it was Read,
    // the new file gets its permissions and, where the user may, its owner and group.
    bool open(const FileRead& old);

    bool write(QByteArrayView bytes);

    // Flushes the new file to the disk, renames it over the target and flushes the folder.
    bool commit();

    // The lock file beside target (the lock itself is taken by begin()).
    static QString lockName(const QString& target);

    static constexpr int DefaultLockWaitMs = 3000;
    // A lock older than this is taken for one left behind by a process that ended.
    static constexpr int StaleLockMs = 30000;

private:
    bool fail(const QString& reason);
    void discard();
    QString temporaryName() const;

    QString m_target;
    QString m_temporary;
    QString m_error;
    int m_fd = -1;
    std::unique_ptr<QLockFile> m_lock;
};

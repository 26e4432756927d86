#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#ifdef _WIN32
#include <cstddef>
#else
#include <sys/types.h>
#endif

// Reading and replacing a file, so that no failure can cut or empty it; the locks the system
// keeps on files; names in a folder. The POSIX calls are in filesystem.cpp, Windows' in
// filesystem_win.cpp; what needs neither in filesystem_common.cpp.

#ifdef _WIN32
// ---- Windows ------------------------------------------------------------------------------------
// The calls that put a new file in place, behind the same seam as on POSIX systems. Each
// behaves as the Windows call of the same name, GetLastError() included. (The handles are
// Windows' HANDLE, which this header does not include.)
class FileSystemCalls
{
public:
    virtual ~FileSystemCalls() = default;
    virtual bool writeFile(void* file, const void* data, unsigned long size,
                           unsigned long* written);
    virtual bool flushFileBuffers(void* file);
    virtual bool moveFileEx(const wchar_t* from, const wchar_t* to, unsigned long flags);

    static FileSystemCalls& current();
    static void install(FileSystemCalls* calls); // nullptr restores the real calls
};

// The reason of a failed Windows call (a GetLastError() code) in Italian, as systemReason()
// gives it for errno on POSIX systems; the system's own text for the rest.
QString systemReason(int error);

// The file's owner and permissions stay with the file system on Windows: a replacement keeps
// the old file's attributes (read-only excepted, which refuses the save) and takes its folder's
// rights.
struct FileRead
{
    enum class Outcome { Read, Missing, Refused };
    Outcome outcome = Outcome::Missing;
    QByteArray bytes;
    QString error;
    bool exists = false;
    unsigned long attributes = 0; // Read: the old file's FILE_ATTRIBUTE_* bits
};
#else
// ---- POSIX --------------------------------------------------------------------------------------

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
#endif // _WIN32

// Reads path, following symbolic links, when it is a regular file. Anything else (a folder, a
// named pipe, a device, a socket) is refused without being opened, so the call never blocks.
// With maxBytes at 0 or more, a file larger than that is refused without being read ("il file è
// troppo grande …"), also one that grows past it while it is read.
FileRead readRegularFile(const QString& path, qint64 maxBytes = -1);

// The reason readRegularFile() gives for a file of size bytes, past maxBytes.
QString tooLargeReason(qint64 size, qint64 maxBytes);

// Replaces path (see FileReplacement) with bytes, all or nothing: true when it did; otherwise
// the old file is as it was and error, when given, says why in Italian.
bool replaceFile(const QString& path, QByteArrayView bytes, QString* error = nullptr);

// The file a save writes: path itself, or the file its chain of symbolic links leads to (which
// need not exist yet). Hard links are not looked for: the name given is replaced.
QString replacementTarget(const QString& path);

// ---- Locks the system keeps ---------------------------------------------------------------------
//
// A lock on a file that the operating system holds for the process that took it and lets go of
// when that process ends, however it ends (killed included). Who holds the lock is the system's
// answer alone: the file's content and age play no part in it, so a lock file that is there but
// that nobody holds was left behind and may be taken over at once. The content may name the
// holder, for messages ("pid\nprogram\nhost\n", the layout other lock files of the system use).
//
// How it is kept: POSIX, flock() on a descriptor of the file; Windows, LockFileEx through a
// handle that shares reading, writing and deletion, on a byte far past the content (a lock on
// the content would keep others from reading who holds it).

// Whether the process pid runs on this computer (false for pid 0 or less, and for one that
// ended).
bool processAlive(qint64 pid);

// The name of this computer, as lock files name their holder's host.
QString lockHostName();

class FileLock
{
public:
    enum class Create {
        IfMissing, // the file is made when there is none
        OnlyNew,   // only a file made now: one already there is Exists
        Never,     // only a file already there: none is Missing
    };
    enum class Result {
        Taken,   // the lock is this object's
        Held,    // somebody holds it: a running process (this one too, through another object)
        Missing, // Create::Never, and there is no such file
        Exists,  // Create::OnlyNew, and the name is taken
        Failed,  // the file cannot be made, opened or locked: error() says why
    };

    FileLock() = default;
    ~FileLock(); // lets go of the lock; the file stays
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Tries to take the lock of file once, without waiting (an object holding one lets go of it
    // first). A file removed or replaced by its holder between the opening and the lock counts
    // as Held: its holder had it; a later call tries the file in its place.
    Result take(const QString& file, Create create = Create::IfMissing);
    bool held() const;
    const QString& file() const { return m_file; }
    const QString& error() const { return m_error; }

    // The file's content, read through the lock (the first 4 KiB); empty when not held.
    QByteArray content() const;
    // Replaces the file's content; false, with error(), on failure.
    bool setContent(QByteArrayView bytes);

    // Lets go of the lock. With remove, the file is removed first, while the lock is still held,
    // so that nobody can take over a file on its way out.
    void release(bool remove = false);

private:
    QString m_file;
    QString m_error;
#ifdef Q_OS_WIN
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

// The content a lock file of this program gets: "pid\nprogram\nhost\n".
QByteArray lockOwnerContent();

// What a lock file's content says of its holder: the process id (0 when it names none) and the
// program's name and host (empty when it names none).
struct LockOwner
{
    qint64 pid = 0;
    QString application;
    QString host;
};
LockOwner lockOwner(QByteArrayView content);

// A lock file left behind by a holder that is gone: nobody holds the system's lock on it, and it
// names no running process of this computer (it is empty, unreadable, or names a process that
// ended). Such a file is removed at once; one held, or naming a running process (which may be a
// program that keeps its lock by the file alone), is left as it is. A file that is still empty
// is looked at twice, a moment apart, so that a program that has just made its lock file and is
// about to fill it is not mistaken for one that is gone.
// True when no abandoned lock file is there any more (there was none, or it was removed).
bool removeAbandonedLock(const QString& lockFile);

// ---- Names in a folder ------------------------------------------------------------------------

// Whether something (a file, a folder, a symbolic link even one that leads nowhere) has the name.
bool pathExists(const QString& path);
// Removes the file (a symbolic link, not what it leads to); true when it is gone, also when
// there was none.
bool removeFile(const QString& path);
// Gives the file from the name to, never replacing anything that has that name; false, with the
// file left where it was, when to is taken or the move fails.
bool moveWithoutReplacing(const QString& from, const QString& to);
// Makes folder (and the folders on the way) when missing; the folder is then readable by its
// owner alone. False when it cannot be made.
bool makePrivateFolder(const QString& folder);

// ---- Replacing a file ---------------------------------------------------------------------------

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
    // that keeps two saves of one file from interleaving (a FileLock on lockName(target), which
    // names this program), waiting up to lockWaitMs for a save of another process to end. A
    // lock file nobody holds (empty, or left by a program that was killed) is taken over at once.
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

private:
    bool fail(const QString& reason);
    void discard();
    QString temporaryName() const;
    // Takes the save's lock, waiting up to lockWaitMs while another save holds it. false: the
    // other save's message is the error, or, with *noLockFile set, the lock file could not be
    // had (its reason is the folder's, which begin() tells).
    bool takeLock(int lockWaitMs, bool* noLockFile);

    QString m_target;
    QString m_temporary;
    QString m_error;
#ifdef _WIN32
    void* m_file = nullptr; // the new file's HANDLE
#else
    int m_fd = -1;
#endif
    FileLock m_lock;
};

#pragma once

// Faults of the file system for the tests of saving and loading. Header-only and toolkit-free,
// so the profile file's tests use it without a window.
#include "core/file/filesystem.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

// The system calls of a save, failing as a test asks: a write at byte failAt of the new file
// (the bytes before it are written, as a disk that fills up writes them), the flush or the
// rename, each with the error given. Installed while it lives.
class FailingFileSystem : public FileSystemCalls
{
public:
    std::optional<qint64> failAt; // the first byte that cannot be written
    int writeError = 0;           // errno of that write; 0: writes succeed
    int fsyncError = 0;
    int renameError = 0;

    FailingFileSystem() { FileSystemCalls::install(this); }
    ~FailingFileSystem() override { FileSystemCalls::install(nullptr); }
    FailingFileSystem(const FailingFileSystem&) = delete;
    FailingFileSystem& operator=(const FailingFileSystem&) = delete;

    ssize_t write(int fd, const void* data, size_t size) override
    {
        if (writeError && failAt) {
            const qint64 room = *failAt - m_written;
            if (room <= 0) {
                errno = writeError;
                return -1;
            }
            size = std::min(size, size_t(room));
        }
        const ssize_t n = FileSystemCalls::write(fd, data, size);
        if (n > 0)
            m_written += n;
        return n;
    }
    int fsync(int fd) override
    {
        if (fsyncError) {
            errno = fsyncError;
            return -1;
        }
        return FileSystemCalls::fsync(fd);
    }
    int rename(const char* from, const char* to) override
    {
        if (renameError) {
            errno = renameError;
            return -1;
        }
        return FileSystemCalls::rename(from, to);
    }

private:
    qint64 m_written = 0;
};

// The administrator passes every permission check, so a test of a refused permission runs the
// step as the ordinary user "nobody" when the tests run as root: the effective user and group
// change for the life of this object and come back afterwards. Outside root nothing changes.
// prepare() first hands a test folder to that user, so that the step may work in it.
class AsOrdinaryUser
{
public:
    static constexpr uid_t Nobody = 65534;

    static bool isRoot() { return ::geteuid() == 0; }

    // Gives folder and everything in it to "nobody" (when root); false when that failed.
    static bool prepare(const QString& folder)
    {
        if (!isRoot())
            return true;
        bool ok = ::chown(QFile::encodeName(folder).constData(), Nobody, Nobody) == 0;
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            ok = ::lchown(QFile::encodeName(it.next()).constData(), Nobody, Nobody) == 0 && ok;
        return ok;
    }

    AsOrdinaryUser()
    {
        if (!isRoot())
            return;
        m_group = ::setegid(Nobody) == 0;
        m_user = m_group && ::seteuid(Nobody) == 0;
    }
    ~AsOrdinaryUser()
    {
        if ((m_user && ::seteuid(0) != 0) || (m_group && ::setegid(0) != 0))
            qFatal("could not become root again");
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // The step runs as a user that permissions bind.
    bool ok() const { return !isRoot(); }

private:
    bool m_group = false;
    bool m_user = false;
};

// What the file layer does alike on POSIX systems and on Windows: the names it gives, what a
// lock file says of its holder, and the lock files their holders left behind.
#include "filesystem.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

QString replacementTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

QString tooLargeReason(qint64 size, qint64 maxBytes)
{
    return QStringLiteral("il file è troppo grande: %1 KB, al massimo %2 KB")
        .arg((size + 1023) / 1024)
        .arg(maxBytes / 1024);
}

bool replaceFile(const QString& path, QByteArrayView bytes, QString* error)
{
    FileReplacement replacement(path);
    bool done = replacement.begin();
    if (done) {
        const FileRead old = readRegularFile(replacement.target()); // for its mode and owner
        done = replacement.open(old) && replacement.write(bytes) && replacement.commit();
    }
    if (!done && error)
        *error = replacement.error();
    return done;
}

FileReplacement::FileReplacement(const QString& path) : m_target(replacementTarget(path)) {}

FileReplacement::~FileReplacement()
{
    discard();
}

bool FileReplacement::fail(const QString& reason)
{
    m_error = reason;
    discard();
    return false;
}

// The lock is the system's: a lock file that nobody holds (left empty, or by a save that was
// killed) is taken at once, while one held waits for its save to end.
bool FileReplacement::takeLock(int lockWaitMs, bool* noLockFile)
{
    const QString lock = lockName(m_target);
    QDeadlineTimer deadline(qMax(lockWaitMs, 0));
    for (int pause = 5;; pause = qMin(pause * 2, 100)) {
        const FileLock::Result result = m_lock.take(lock);
        if (result == FileLock::Result::Taken) {
            if (m_lock.setContent(lockOwnerContent()))
                return true;
            break; // no room for the few bytes of the lock: the folder says why
        }
        if (result == FileLock::Result::Failed)
            break;
        if (deadline.hasExpired()) {
            const LockOwner owner = lockOwner(readRegularFile(lock).bytes);
            return fail(
                QStringLiteral("un altro programma sta salvando lo stesso file (%1, "
                               "processo %2); riprovare tra poco")
                    .arg(owner.application.isEmpty() ? QStringLiteral("?") : owner.application)
                    .arg(owner.pid));
        }
        QThread::msleep(ulong(qMin<qint64>(pause, qMax<qint64>(deadline.remainingTime(), 1))));
    }
    *noLockFile = true;
    return false;
}

QString FileReplacement::lockName(const QString& target)
{
    return target + QStringLiteral(".lock");
}

QString lockHostName()
{
    return QSysInfo::machineHostName();
}

// ---- Lock files, whoever keeps them ------------------------------------------------------------

QByteArray lockOwnerContent()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' + lockHostName().toUtf8() + '\n';
}

LockOwner lockOwner(QByteArrayView content)
{
    LockOwner owner;
    const QList<QByteArray> lines = content.toByteArray().split('\n');
    bool number = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&number);
    if (!number || pid <= 0)
        return owner; // names nobody: empty, cut before its first line ended, or not a lock
    owner.pid = pid;
    owner.application = QString::fromUtf8(lines.value(1)).trimmed();
    owner.host = QString::fromUtf8(lines.value(2)).trimmed();
    return owner;
}

namespace {

// A holder named by content that may still be running: a process of this computer that is
// there, or one of another computer, which this one cannot look at.
bool namesLivingHolder(QByteArrayView content)
{
    const LockOwner owner = lockOwner(content);
    if (owner.pid <= 0)
        return false;
    if (!owner.host.isEmpty() && owner.host != lockHostName())
        return true;
    return processAlive(owner.pid);
}

} // namespace

bool removeAbandonedLock(const QString& lockFile)
{
    FileLock lock;
    switch (lock.take(lockFile, FileLock::Create::Never)) {
    case FileLock::Result::Missing:
        return true;
    case FileLock::Result::Taken:
        break;
    default:
        return false; // held by a running program, or not to be looked at
    }
    QByteArray content = lock.content();
    if (content.isEmpty()) {
        // A program that makes its lock file names itself in it a moment later: give it that
        // moment before taking the file for one left empty by a program that is gone.
        QThread::msleep(50);
        content = lock.content();
    }
    if (namesLivingHolder(content))
        return false;
    lock.release(true);
    return true;
}

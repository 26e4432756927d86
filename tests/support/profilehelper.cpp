// A second program for the tests of saving: it holds the lock of a save, or saves many times
// into one file, in a process of its own.
//   quarvento_profilehelper hold <file>
//       takes the lock a save of <file> takes, prints "locked" and keeps it until its input ends
//       (or until it is killed, which leaves the lock file behind).
//   quarvento_profilehelper open <file> [<ms>]
//       opens <file> for reading as Qt opens files, prints "opened" and keeps it open until its
//       input ends, or for <ms> milliseconds. (On Windows that open shares no deletion, so the
//       file cannot be replaced meanwhile; on POSIX systems it changes nothing.)
//   quarvento_profilehelper recovery <file>
//       takes the system's lock of <file> (as a recovery copy's lock is taken), prints "locked"
//       and keeps it until its input ends or it is killed.
//   quarvento_profilehelper write <file> <section> <count>
//       <count> saves of <file>, each setting key K<i> of <section> to <i>; exit code 1, with
//       the reason, at the first that fails.
#include "core/file/filesystem.h"
#include "core/file/profilo.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("hold")) {
        FileLock lock;
        const QString name = FileReplacement::lockName(replacementTarget(args[2]));
        for (int tries = 0; lock.take(name) != FileLock::Result::Taken; ++tries) {
            if (tries == 1000)
                return 1;
            QThread::msleep(10);
        }
        if (!lock.setContent(lockOwnerContent()))
            return 1;
        std::puts("locked");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        lock.release(true); // as a save that ends removes its lock file
        return 0;
    }
    if (args.size() >= 3 && args.size() <= 4 && args[1] == QStringLiteral("open")) {
        QFile file(args[2]);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        std::puts("opened");
        std::fflush(stdout);
        if (args.size() == 4)
            QThread::msleep(args[3].toULong());
        else
            while (std::getchar() != EOF) {
            }
        return 0;
    }
    if (args.size() == 3 && args[1] == QStringLiteral("recovery")) {
        FileLock lock;
        if (lock.take(args[2]) != FileLock::Result::Taken)
            return 1;
        std::puts("locked");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (args.size() == 5 && args[1] == QStringLiteral("write")) {
        const int count = args[4].toInt();
        for (int i = 0; i < count; ++i) {
            QString error;
            if (!WritePrivateProfileString(args[3], QStringLiteral("K%1").arg(i),
                                           QString::number(i), args[2], &error)) {
                std::fprintf(stderr, "save %d: %s\n", i, qPrintable(error));
                return 1;
            }
        }
        return 0;
    }
    std::fprintf(stderr,
                 "usage: %s hold <file> | open <file> [<ms>] | recovery <file> | write <file> "
                 "<section> <count>\n",
                 argv[0]);
    return 2;
}

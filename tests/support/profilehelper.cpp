// A second program for the tests of saving: it holds the lock of a save, or saves many times
// into one file, in a process of its own.
//   quarvento_profilehelper hold <file>
//       takes the lock a save of <file> takes, prints "locked" and keeps it until its input ends
//       (or until it is killed, which leaves the lock file behind).
//   quarvento_profilehelper write <file> <section> <count>
//       <count> saves of <file>, each setting key K<i> of <section> to <i>; exit code 1, with
//       the reason, at the first that fails.
#include "core/file/filesystem.h"
#include "core/file/profilo.h"

#include <QCoreApplication>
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
    std::fprintf(stderr, "usage: %s hold <file> | write <file> <section> <count>\n", argv[0]);
    return 2;
}

#include "app/Comune/schermo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Where the window can appear: the choice between X11 and Wayland, the servers of a real
// session (a Wayland socket the test listens on, a virtual X server when Xvfb is installed, both
// also gone), and the program started where no display can be reached.
class TestSchermo : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void waylandSocket();
    void x11Server();
    void noDisplay_data();
    void noDisplay();

private:
    QTemporaryDir m_dir;
};

namespace {

// An X display number with nothing at it: no socket, no lock file.
int freeDisplay()
{
    for (int n = 150; n < 250; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return n;
    return -1;
}

// A Unix socket bound at a path: listening, as a compositor's, until closed; the file stays
// until removed, as a compositor that died leaves it.
class UnixSocket
{
public:
    explicit UnixSocket(const QString& path) : m_fd(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (m_fd < 0 || name.size() >= qsizetype(sizeof address.sun_path))
            return;
        std::copy(name.begin(), name.end(), address.sun_path);
        m_bound = bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~UnixSocket() { close(); }
    UnixSocket(const UnixSocket&) = delete;
    UnixSocket& operator=(const UnixSocket&) = delete;

    bool listen() { return m_bound && ::listen(m_fd, 4) == 0; }
    // From now on every connection is taken and closed at once, as a compositor that is going
    // away closes them, while the event loop runs.
    void closeEveryConnection()
    {
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            const int c = accept(m_fd, nullptr, nullptr);
            if (c >= 0)
                ::close(c);
        });
    }
    void close()
    {
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
    bool m_bound = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace

void TestSchermo::choice_data()
{
    QTest::addColumn<QByteArray>("platforms"); // QT_QPA_PLATFORM
    QTest::addColumn<bool>("x11");             // an X server answers
    QTest::addColumn<bool>("wayland");         // a compositor answers
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QByteArray>("chosen"); // what QT_QPA_PLATFORM becomes; empty: unchanged
    QTest::addColumn<QString>("asked");     // the servers asked, in order, each once at most

    QTest::newRow("nothing answers")
        << QByteArray() << false << false << false << QByteArray() << "x11 wayland";
    QTest::newRow("X alone answers: xcb, whatever Qt would pick")
        << QByteArray() << true << false << true << QByteArray("xcb") << "x11 wayland";
    QTest::newRow("Wayland alone answers: wayland, not Qt's xcb")
        << QByteArray() << false << true << true << QByteArray("wayland") << "x11 wayland";
    QTest::newRow("both answer: Qt's own choice")
        << QByteArray() << true << true << true << QByteArray() << "x11 wayland";
    QTest::newRow("offscreen asks no server")
        << QByteArray("offscreen") << false << false << true << QByteArray() << "";
    QTest::newRow("a platform with options asks no server")
        << QByteArray("vnc:size=800x600") << false << false << true << QByteArray() << "";
    QTest::newRow("xcb with X gone: not Wayland instead")
        << QByteArray("xcb") << false << true << false << QByteArray() << "x11";
    QTest::newRow("xcb with options")
        << QByteArray("xcb:nograb") << true << false << true << QByteArray() << "x11";
    QTest::newRow("wayland-egl is a Wayland one")
        << QByteArray("wayland-egl") << false << true << true << QByteArray() << "wayland";
    QTest::newRow("wayland;xcb: Qt falls back to X")
        << QByteArray("wayland;xcb") << true << false << true << QByteArray() << "wayland x11";
    QTest::newRow("wayland;xcb, both gone")
        << QByteArray("wayland;xcb") << false << false << false << QByteArray() << "wayland x11";
    QTest::newRow("wayland;wayland-egl asks once") << QByteArray("wayland;wayland-egl") << false
                                                   << false << false << QByteArray() << "wayland";
    QTest::newRow("empty entries are skipped")
        << QByteArray(";;xcb") << true << false << true << QByteArray() << "x11";
    QTest::newRow("xcb gone, then one that needs no server")
        << QByteArray("xcb;offscreen") << false << false << true << QByteArray() << "x11";
}

void TestSchermo::choice()
{
    QFETCH(QByteArray, platforms);
    QFETCH(bool, x11);
    QFETCH(bool, wayland);
    QStringList asked;
    const ServerGrafici servers{[&] {
                                    asked << QStringLiteral("x11");
                                    return x11;
                                },
                                [&] {
                                    asked << QStringLiteral("wayland");
                                    return wayland;
                                }};

    const SceltaSchermo scelta = scegliSchermo(platforms, servers);
    QTEST(scelta.raggiungibile, "reachable");
    QTEST(scelta.piattaforma, "chosen");
    QTEST(asked.join(u' '), "asked");
}

void TestSchermo::waylandSocket()
{
    QVERIFY(m_dir.isValid());
    qunsetenv("WAYLAND_SOCKET");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    const auto answers = [] { return serverDiSistema().wayland(); };

    const QString path = m_dir.filePath(QStringLiteral("wayland-live"));
    UnixSocket compositor(path);
    QVERIFY(compositor.listen());
    qputenv("WAYLAND_DISPLAY", "wayland-live");
    QVERIFY2(answers(), "a listening socket in XDG_RUNTIME_DIR");
    qputenv("WAYLAND_DISPLAY", QFile::encodeName(path));
    QVERIFY2(answers(), "the same socket by its path");
    compositor.close();
    QVERIFY2(!answers(), "a socket nobody listens on any more");
    QVERIFY(QFile::remove(path));
    QVERIFY2(!answers(), "the socket is gone");
    qunsetenv("WAYLAND_DISPLAY");
    QVERIFY2(!answers(), "no WAYLAND_DISPLAY");
    qputenv("WAYLAND_SOCKET", "3");
    QVERIFY2(answers(), "a socket handed over is taken as it is");
    qunsetenv("WAYLAND_SOCKET");
}

void TestSchermo::x11Server()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed (scripts/install-deps.sh --with-screens installs it)");
    const int n = freeDisplay();
    QVERIFY(n > 0);
    const QString display = QStringLiteral(":%1").arg(n);
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
    qputenv("DISPLAY", display.toLatin1());
    const auto answers = [] { return serverDiSistema().x11(); };
    QVERIFY2(!answers(), "no server yet");

    QProcess server;
    server.start(xvfb, {display, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(answers(), 10000);

    // The program's whole start-up on that server, with Qt left to choose the platform.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(QUARVENTO_SONDA));
    QVERIFY(probe.waitForFinished(30000));
    QVERIFY2(probe.exitCode() == 0, probe.readAllStandardError().constData());
    QVERIFY(probe.readAllStandardOutput().startsWith("titolo: "));

    // Killed, the server leaves its socket and lock file behind: nobody answers there.
    ::kill(pid_t(server.processId()), SIGKILL);
    QVERIFY(server.waitForFinished());
    const bool leftSocket = QFile::exists(socket);
    QVERIFY2(!answers(), "the server is gone");
    if (leftSocket) {
        QFile::remove(socket);
        QFile::remove(QStringLiteral("/tmp/.X%1-lock").arg(n));
    }
    qunsetenv("DISPLAY");
}

void TestSchermo::noDisplay_data()
{
    QTest::addColumn<QStringList>("environment"); // "@" stands for the test's folder
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    const QStringList none;
    const QString gone = QStringLiteral(":%1").arg(freeDisplay());
    QTest::newRow("nothing set") << none << none << 1;
    QTest::newRow("DISPLAY names no server") << QStringList{"DISPLAY=" + gone} << none << 1;
    QTest::newRow("the Wayland socket is gone")
        << QStringList{"WAYLAND_DISPLAY=@/wayland-gone"} << none << 1;
    QTest::newRow("both gone, a file to open")
        << QStringList{"DISPLAY=" + gone, "WAYLAND_DISPLAY=wayland-gone", "XDG_RUNTIME_DIR=@"}
        << QStringList{"@/magazzino.mag"} << 1;
    QTest::newRow("xcb named, X gone")
        << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + gone} << none << 1;
    QTest::newRow("--version needs no display") << none << QStringList{"--version"} << 0;
    // The check finds the platform, Qt's connection then fails: a display gone in between.
    QTest::newRow("a platform that fails to start after the check")
        << QStringList{"QT_QPA_PLATFORM=nessuna"} << none << 1;
    QTest::newRow("the Wayland compositor closes the connection after the check")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=@/wayland-chiude",
                       "XDG_RUNTIME_DIR=@"}
        << none << 1;
}

// The real program, where no display can be reached: one line of its own, in Italian, and exit
// status 1, instead of Qt's abort.
void TestSchermo::noDisplay()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QVERIFY(m_dir.isValid());
    for (QString& a : arguments)
        a.replace(u'@', m_dir.path());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    for (QString e : environment) {
        e.replace(u'@', m_dir.path());
        env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
    }
    // A compositor that takes every connection and closes it at once: the program's check
    // finds it listening, Qt's own connection breaks.
    QFile::remove(m_dir.filePath(QStringLiteral("wayland-chiude"))); // an earlier row's
    UnixSocket compositore(m_dir.filePath(QStringLiteral("wayland-chiude")));
    QVERIFY(compositore.listen());
    compositore.closeEveryConnection();
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUARVENTO_PROGRAMMA), arguments);
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 30000);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    if (exitCode == 1)
        QCOMPARE(err, messaggioSenzaSchermo());
    else
        QVERIFY2(err.isEmpty(), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestSchermo)
#include "tst_schermo.moc"

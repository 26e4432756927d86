#include "app/Comune/schermo.h"

#include <QByteArrayList>
#include <QList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

// The X client library's calls, looked up at run time: the program itself does not link it (Qt's
// X11 platform plugin does), and where it is missing no X server can be used anyway.
struct xcb_connection_t;
using XcbConnect = xcb_connection_t* (*)(const char*, int*);
using XcbHasError = int (*)(xcb_connection_t*);
using XcbDisconnect = void (*)(xcb_connection_t*);

bool serverX11()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        return false;
    const auto connect = reinterpret_cast<XcbConnect>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<XcbHasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<XcbDisconnect>(dlsym(xcb, "xcb_disconnect"));
    bool risponde = false;
    if (connect && hasError && disconnect) {
        // Also on failure xcb_connect returns a connection, in an error state, to be freed.
        xcb_connection_t* connessione = connect(nullptr, nullptr);
        risponde = hasError(connessione) == 0;
        disconnect(connessione);
    }
    dlclose(xcb);
    return risponde;
}

// The socket as Wayland's client library finds it: WAYLAND_DISPLAY, a path of its own or a name
// in XDG_RUNTIME_DIR; a socket handed over in WAYLAND_SOCKET is taken as it is.
bool serverWayland()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true;
    const QByteArray nome = qgetenv("WAYLAND_DISPLAY");
    if (nome.isEmpty())
        return false;
    QByteArray percorso = nome;
    if (!nome.startsWith('/')) {
        const QByteArray cartella = qgetenv("XDG_RUNTIME_DIR");
        if (cartella.isEmpty())
            return false;
        percorso = cartella + '/' + nome;
    }
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    if (percorso.size() >= qsizetype(sizeof indirizzo.sun_path))
        return false;
    std::memcpy(indirizzo.sun_path, percorso.constData(), size_t(percorso.size()));
    const int presa = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (presa < 0)
        return false;
    const bool risponde =
        ::connect(presa, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) == 0;
    close(presa);
    return risponde;
}

// Qt's messages while a GuardiaSchermo lives.
struct Trattenuto
{
    QtMsgType tipo;
    QByteArray file, funzione, categoria;
    int riga;
    QString testo;
};
QtMessageHandler g_gestorePrecedente = nullptr;
QList<Trattenuto> g_trattenuti;

void gestoreDurante(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo)
{
    // Qt's Wayland platform ends the process itself, right after this warning, when the
    // compositor closes the connection.
    const bool waylandPerso = testo.startsWith(QLatin1String("The Wayland connection"));
    if (tipo == QtFatalMsg || waylandPerso) {
        // The platform could not start: the display went away after the check.
        std::fputs(messaggioSenzaSchermo().toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    g_trattenuti.append(
        {tipo, contesto.file, contesto.function, contesto.category, contesto.line, testo});
}

} // namespace

GuardiaSchermo::GuardiaSchermo()
{
    g_trattenuti.clear();
    g_gestorePrecedente = qInstallMessageHandler(gestoreDurante);
}

GuardiaSchermo::~GuardiaSchermo()
{
    qInstallMessageHandler(g_gestorePrecedente);
    for (const Trattenuto& t : std::exchange(g_trattenuti, {})) {
        const QMessageLogContext contesto(t.file.isNull() ? nullptr : t.file.constData(), t.riga,
                                          t.funzione.isNull() ? nullptr : t.funzione.constData(),
                                          t.categoria.isNull() ? nullptr : t.categoria.constData());
        qt_message_output(t.tipo, contesto, t.testo);
    }
}

SceltaSchermo scegliSchermo(const QByteArray& piattaforme, const ServerGrafici& server)
{
    std::optional<bool> x11, wayland;
    const auto haX11 = [&] { return x11 ? *x11 : *(x11 = server.x11()); };
    const auto haWayland = [&] { return wayland ? *wayland : *(wayland = server.wayland()); };

    if (piattaforme.isEmpty()) {
        const bool x = haX11();
        const bool w = haWayland();
        if (x && w)
            return {}; // Qt's own choice, by the kind of session
        if (x || w)
            return {true, x ? QByteArrayLiteral("xcb") : QByteArrayLiteral("wayland")};
        return {false, {}};
    }
    for (const QByteArray& voce : piattaforme.split(';')) {
        const QByteArray nome = voce.split(':').constFirst();
        if (nome.isEmpty())
            continue;
        const bool raggiunta = nome == "xcb"                ? haX11()
                               : nome.startsWith("wayland") ? haWayland()
                                                            : true; // offscreen, vnc, eglfs...
        if (raggiunta)
            return {};
    }
    return {false, {}};
}

ServerGrafici serverDiSistema()
{
    return {serverX11, serverWayland};
}

QString messaggioSenzaSchermo()
{
    return QStringLiteral(
        "quarvento: nessuno schermo raggiungibile: la finestra del programma ha bisogno di una "
        "sessione grafica. Avvia quarvento da un terminale del desktop, oppure su uno schermo "
        "virtuale con \"xvfb-run quarvento\" (pacchetti xvfb e xauth).\n");
}

bool preparaSchermo()
{
    const SceltaSchermo scelta = scegliSchermo(qgetenv("QT_QPA_PLATFORM"), serverDiSistema());
    if (!scelta.raggiungibile) {
        std::fputs(messaggioSenzaSchermo().toLocal8Bit().constData(), stderr);
        return false;
    }
    if (!scelta.piattaforma.isEmpty())
        qputenv("QT_QPA_PLATFORM", scelta.piattaforma);
    return true;
}

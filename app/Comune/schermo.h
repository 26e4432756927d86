#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Where the window can appear, found before the application starts: a display that cannot be
// reached would otherwise end the program in Qt's abort, with advice to reinstall it.

// Which display servers answer; each is asked at most once, and only when the choice needs it.
struct ServerGrafici
{
    std::function<bool()> x11;     // an X server accepts a connection at DISPLAY
    std::function<bool()> wayland; // a Wayland compositor listens at WAYLAND_DISPLAY
};

struct SceltaSchermo
{
    bool raggiungibile = true; // false: no platform the window may use can be reached
    QByteArray piattaforma;    // the value to give QT_QPA_PLATFORM; empty: leave it as it is
};

// piattaforme is QT_QPA_PLATFORM's value: Qt's platforms separated by ";", each with optional
// ":options", tried in turn. Empty, Qt chooses between X11 and Wayland; where only one of them
// answers, that one is chosen. Listed, the list stands and is reachable when one of its entries
// is: xcb, a wayland one, or a platform that needs no display server (offscreen, vnc...).
SceltaSchermo scegliSchermo(const QByteArray& piattaforme, const ServerGrafici& server);

// The servers of this session: the X server with the X client library, when it is installed;
// the compositor's socket as Wayland's client library finds it.
ServerGrafici serverDiSistema();

// The one line, in Italian, for a start with no display to reach.
QString messaggioSenzaSchermo();

// Applies the choice for this process (QT_QPA_PLATFORM) before the application starts; false,
// with the message printed on standard error, when no display can be reached.
bool preparaSchermo();

// Qt connects to the display only after preparaSchermo() has found it: a display that goes away
// in between (an X server resetting) would end the program in Qt's abort, with its English
// advice, or Wayland's. While a GuardiaSchermo lives (around the application's creation), a
// platform that fails to start prints messaggioSenzaSchermo() instead and ends the process with
// status 1;
// Qt's other messages of that time are held, and given on as usual when the guard goes.
class GuardiaSchermo
{
public:
    GuardiaSchermo();
    ~GuardiaSchermo();
    GuardiaSchermo(const GuardiaSchermo&) = delete;
    GuardiaSchermo& operator=(const GuardiaSchermo&) = delete;
};

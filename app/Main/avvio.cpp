#include "app/Main/avvio.h"

#include "app/Comune/appsetup.h"
#include "app/Comune/preferenze.h"
#include "app/Comune/rigacomando.h"
#ifndef Q_OS_WIN
#include "app/Comune/schermo.h"
#include "app/Comune/segnalifine.h"
#endif
#include "app/Imposta/timposta_f.h"
#include "app/Lista/tlista_f.h"
#include "app/Main/tmain_f.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <memory>

int avviaProgramma(int argc, char* argv[], const std::function<void(TMain_F&)>& avviato)
{
    const RigaComando riga = leggiRigaComando(argomentiDi(argc, argv));
    if (!riga.avvia) {
        std::fputs(riga.testo.toLocal8Bit().constData(), riga.codice == 0 ? stdout : stderr);
        return riga.codice;
    }
#ifndef Q_OS_WIN
    // Windows always has its desktop: the display check is for X11 and Wayland.
    if (!preparaSchermo())
        return 1;
#endif

    // Qt reads its own options (-style, -reverse, -qwindowtitle...) from the arguments it is
    // given: it gets the program's name alone. Its environment variables still apply.
    int argcQt = 1;
#ifndef Q_OS_WIN
    auto guardia = std::make_unique<GuardiaSchermo>(); // the display may go away meanwhile
#endif
    QApplication app(argcQt, argv);
#ifndef Q_OS_WIN
    guardia.reset();
#endif
    setupApplication(app);
    TMain_F mainWindow;
    TImposta_F imposta(&mainWindow);
    TLista_F lista(&mainWindow);
    // The size the window has when it is no longer maximised; it still opens maximised.
    mainWindow.restoreGeometry(geometriaFinestra());
    mainWindow.setWindowState(mainWindow.windowState() | Qt::WindowMaximized);
    mainWindow.show();
#ifdef Q_OS_WIN
    // Windows has no SIGTERM or SIGHUP: when the session ends (logging off, shutting down) it
    // asks the program for its data first, and ends it soon after. The recovery copy is brought
    // up to date then, so the next start offers the work back.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainWindow,
                     [&mainWindow](QSessionManager&) { mainWindow.conservaRecupero(); });
#else
    // A shutdown, a closed terminal or `kill` ends the program as "Esci" would, asking nothing.
    SegnaliFine segnali;
    QObject::connect(&segnali, &SegnaliFine::ricevuto, &mainWindow,
                     [&mainWindow] { mainWindow.fineDaSegnale(); });
#endif
    QTimer::singleShot(0, &mainWindow, [&] {
        mainWindow.offriRecupero();
        if (!riga.file.isEmpty())
            mainWindow.caricaFile(riga.file);
        if (avviato)
            avviato(mainWindow);
    });
    return QApplication::exec();
}

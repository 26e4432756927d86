#include "app/Main/avvio.h"

#include "app/Comune/appsetup.h"
#include "app/Comune/preferenze.h"
#include "app/Comune/rigacomando.h"
#include "app/Comune/schermo.h"
#include "app/Comune/segnalifine.h"
#include "app/Imposta/timposta_f.h"
#include "app/Lista/tlista_f.h"
#include "app/Main/tmain_f.h"

#include <QApplication>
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
    if (!preparaSchermo())
        return 1;

    // Qt reads its own options (-style, -reverse, -qwindowtitle...) from the arguments it is
    // given: it gets the program's name alone. Its environment variables still apply.
    int argcQt = 1;
    auto guardia = std::make_unique<GuardiaSchermo>(); // the display may go away meanwhile
    QApplication app(argcQt, argv);
    guardia.reset();
    setupApplication(app);
    TMain_F mainWindow;
    TImposta_F imposta(&mainWindow);
    TLista_F lista(&mainWindow);
    // The size the window has when it is no longer maximised; it still opens maximised.
    mainWindow.restoreGeometry(geometriaFinestra());
    mainWindow.setWindowState(mainWindow.windowState() | Qt::WindowMaximized);
    mainWindow.show();
    // A shutdown, a closed terminal or `kill` ends the program as "Esci" would, asking nothing.
    SegnaliFine segnali;
    QObject::connect(&segnali, &SegnaliFine::ricevuto, &mainWindow,
                     [&mainWindow] { mainWindow.fineDaSegnale(); });
    QTimer::singleShot(0, &mainWindow, [&] {
        mainWindow.offriRecupero();
        if (!riga.file.isEmpty())
            mainWindow.caricaFile(riga.file);
        if (avviato)
            avviato(mainWindow);
    });
    return QApplication::exec();
}

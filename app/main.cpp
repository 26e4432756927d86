#include "app/Comune/appsetup.h"
#include "app/Imposta/timposta_f.h"
#include "app/Lista/tlista_f.h"
#include "app/Main/tmain_f.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    setupApplication(app);
    TMain_F mainWindow;
    TImposta_F imposta(&mainWindow);
    TLista_F lista(&mainWindow);
    mainWindow.show();
    return QApplication::exec();
}

// The program exactly as it starts from a command line, for the command-line tests: every
// message it would show is printed instead (and answered OK), and once the start-up is done it
// prints what it shows and ends.
#include "app/Comune/captionlabel.h"
#include "app/Comune/dialogs.h"
#include "app/Main/avvio.h"
#include "app/Main/tmain_f.h"
#include "core/model/modello.h"

#include <QApplication>
#include <QWindow>
#include <cstdio>

namespace {

void stampa(const QString& riga)
{
    std::fputs((riga + u'\n').toUtf8().constData(), stdout);
}

class DialoghiStampati final : public Dialogs
{
public:
    MessageButton message(QWidget*, const QString&, const QString& text, MessageType,
                          const MessageButtons&) override
    {
        stampa(QStringLiteral("messaggio: ") + text);
        return MessageButton::Ok;
    }
    SaveChoice askToSave(QWidget*, const QString&, const QString& text) override
    {
        stampa(QStringLiteral("domanda: ") + text);
        return SaveChoice::Discard;
    }
    bool openFile(QWidget*, FileDialogSettings&) override { return false; }
    bool saveFile(QWidget*, FileDialogSettings&) override { return false; }
    bool print(QWidget*, QPrinter&) override { return false; }
};

} // namespace

int main(int argc, char* argv[])
{
    DialoghiStampati dialoghi;
    Dialogs::install(&dialoghi);
    return avviaProgramma(argc, argv, [](TMain_F& finestra) {
        int locazioni = 0;
        for (int i = 1; i <= NumLocazioni; ++i)
            locazioni += !modello().Locazioni[i]->Articolo.isEmpty();
        stampa(QStringLiteral("titolo: ") + finestra.windowHandle()->title());
        stampa(QStringLiteral("locazioni: %1").arg(locazioni));
        if (const auto* rosso = finestra.findChild<CaptionLabel*>(QStringLiteral("Label1")))
            stampa(QStringLiteral("in rosso: ") + rosso->caption());
        stampa(QStringLiteral("scala: %1").arg(finestra.devicePixelRatio()));
        stampa(
            QStringLiteral("da destra a sinistra: %1")
                .arg(QApplication::isRightToLeft() ? QStringLiteral("sì") : QStringLiteral("no")));
        QCoreApplication::quit();
    });
}

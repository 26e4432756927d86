// The program exactly as it starts from a command line, for the command-line tests: every
// message it would show is printed instead (and answered OK), and once the start-up is done it
// prints what it shows and ends.
//
// The question about a warehouse left unsaved is printed too, and answered as
// QUARVENTO_SONDA_RECUPERO says ("recupera", "scarta"; "Più tardi" otherwise), its detail on a
// line "dettaglio: " after it. The question before a file changed by another program is replaced
// is printed ("sostituzione: ") and answered as QUARVENTO_SONDA_SOSTITUZIONE says
// ("sostituisci"; "Annulla" otherwise). With
// QUARVENTO_SONDA_COMANDI set the probe does not end after printing: it reads commands from its
// standard input, one a line, and prints "fatto" after each one:
//   carrello <col> <riga>   the trolley placed on that cell, as a double-click places it
//   salva <file>            "Salva", its dialog answered with file
//   stato                   what it shows, printed again
//   esci                    the window closed (the question about unsaved changes answered
//                           "Non salvare")
#include "app/Comune/captionlabel.h"
#include "app/Comune/dialogs.h"
#include "app/Main/avvio.h"
#include "app/Main/tmain_f.h"
#include "core/model/modello.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWindow>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

void stampa(const QString& riga)
{
    std::fputs((riga + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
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
    RecoveryChoice askToRecover(QWidget*, const QString&, const QString& text,
                                const QString& detail) override
    {
        stampa(QStringLiteral("recupero: ") + text);
        stampa(QStringLiteral("dettaglio: ") + QString(detail).replace(u'\n', u' '));
        const QByteArray risposta = qgetenv("QUARVENTO_SONDA_RECUPERO");
        if (risposta == "recupera")
            return RecoveryChoice::Recover;
        return risposta == "scarta" ? RecoveryChoice::Discard : RecoveryChoice::Later;
    }
    bool askToReplace(QWidget*, const QString&, const QString& text, const QString&) override
    {
        stampa(QStringLiteral("sostituzione: ") + text);
        return qgetenv("QUARVENTO_SONDA_SOSTITUZIONE") == "sostituisci";
    }
    bool openFile(QWidget*, FileDialogSettings&) override { return false; }
    bool saveFile(QWidget*, FileDialogSettings& settings) override
    {
        if (salvaIn.isEmpty())
            return false;
        settings.fileName = std::exchange(salvaIn, QString());
        return true;
    }
    bool print(QWidget*, QPrinter&) override { return false; }

    QString salvaIn; // the next save dialog's answer; none cancels it
};

DialoghiStampati* g_dialoghi = nullptr;

void stampaStato(TMain_F& finestra)
{
    const Modello& m = modello();
    int locazioni = 0;
    for (int i = 1; i <= m.numLocazioni(); ++i)
        locazioni += !m.Locazioni[i]->Articolo.isEmpty();
    stampa(QStringLiteral("titolo: ") + finestra.windowHandle()->title());
    stampa(QStringLiteral("locazioni: %1").arg(locazioni));
    stampa(QStringLiteral("carrello: %1,%2").arg(m.ColCarrello).arg(m.RigaCarrello));
    if (const auto* rosso = finestra.findChild<CaptionLabel*>(QStringLiteral("Label1")))
        stampa(QStringLiteral("in rosso: ") + rosso->caption());
    stampa(QStringLiteral("scala: %1").arg(finestra.devicePixelRatio()));
    stampa(QStringLiteral("da destra a sinistra: %1")
               .arg(QApplication::isRightToLeft() ? QStringLiteral("sì") : QStringLiteral("no")));
}

void esegui(TMain_F& finestra, const QString& riga)
{
    const QStringList parole = riga.split(u' ', Qt::SkipEmptyParts);
    if (parole.value(0) == u"carrello" && parole.size() == 3) {
        bool seleziona = true;
        finestra.StGrSelectCell(parole.at(1).toInt(), parole.at(2).toInt(), seleziona);
        finestra.StGrDblClick();
    } else if (parole.value(0) == u"salva" && parole.size() >= 2) {
        g_dialoghi->salvaIn = riga.section(u' ', 1);
        finestra.Salva1Click();
    } else if (parole.value(0) == u"stato") {
        stampaStato(finestra);
    } else if (parole.value(0) == u"esci") {
        finestra.close();
    }
    stampa(QStringLiteral("fatto"));
}

// Reads the commands from standard input as they come.
void leggiComandi(TMain_F& finestra)
{
    auto* notifica = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &finestra);
    auto letto = std::make_shared<QByteArray>();
    QObject::connect(notifica, &QSocketNotifier::activated, &finestra,
                     [&finestra, notifica, letto] {
                         char blocco[256];
                         const ssize_t n = ::read(STDIN_FILENO, blocco, sizeof blocco);
                         if (n <= 0) {
                             notifica->setEnabled(false); // the test closed the pipe
                             return;
                         }
                         letto->append(blocco, n);
                         for (qsizetype fine; (fine = letto->indexOf('\n')) >= 0;) {
                             const QString riga = QString::fromUtf8(letto->left(fine));
                             letto->remove(0, fine + 1);
                             esegui(finestra, riga);
                         }
                     });
}

} // namespace

int main(int argc, char* argv[])
{
    DialoghiStampati dialoghi;
    g_dialoghi = &dialoghi;
    Dialogs::install(&dialoghi);
    return avviaProgramma(argc, argv, [](TMain_F& finestra) {
        stampaStato(finestra);
        if (qEnvironmentVariableIsSet("QUARVENTO_SONDA_COMANDI"))
            leggiComandi(finestra);
        else
            QCoreApplication::quit();
    });
}

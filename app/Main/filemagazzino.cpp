// The warehouse file: "Salva" and "Ricarica" of the popup menu. The warehouse occupies section
// "Magazzino" of an initialisation file; everything else in the file is left as it was.
#include "tmain_f.h"

#include "app/Comune/dialogs.h"
#include "app/Comune/errorreport.h"
#include "app/Lista/tlista_f.h"
#include "core/file/magazzino.h"
#include "core/file/profilo.h"
#include "core/model/modello.h"

#include <QScopeGuard>

void TMain_F::Salva1Click()
{
    if (!fileDaSalvare() || !sostituzioneConsentita(SaveDialog1.fileName))
        return;
    ProfileFile file(SaveDialog1.fileName);
    if (file.readable()) {
        salvaMagazzino(modello(), testiListaPrelievo(), file);
        if (file.commit()) {
            magazzinoSalvato();
            return;
        }
    }
    QString testo = QStringLiteral("Il magazzino non è stato salvato nel file \"%1\": %2.")
                        .arg(SaveDialog1.fileName, file.errorString());
    if (file.exists())
        testo += QStringLiteral("\r\nIl file già esistente non è stato modificato.");
    showMessage(testo, MessageType::Error, {MessageButton::Ok});
}

void TMain_F::Ricarica1Click()
{
    if (!fileDaCaricare())
        return;
    const ProfileFile file(OpenDialog1.fileName); // a missing file reads as empty
    if (!file.readable()) {
        showMessage(QStringLiteral("Il magazzino non è stato caricato dal file \"%1\": %2.")
                        .arg(OpenDialog1.fileName, file.errorString()),
                    MessageType::Error, {MessageButton::Ok});
        return;
    }

    mostraMagazzino([&file](Modello& m, std::vector<VoceLista>& voci, QStringList* avvisi) {
        caricaMagazzino(file, m, voci, avvisi);
    });
    magazzinoCaricato();
}

void TMain_F::mostraMagazzino(
    const std::function<void(Modello&, std::vector<VoceLista>&, QStringList*)>& leggi)
{
    magazzinoSostituito();
    // What the load brought to the nearest valid value (the floor's size) is told once the
    // warehouse is on the map, or before the error that ends the load.
    QStringList avvisi;
    const auto avvisa = [&avvisi] {
        if (!avvisi.isEmpty())
            reportError(avvisi.join(QStringLiteral(".\r\n")));
    };
    try {
        // Also when a conversion error ends the load: the entries read up to it are in the
        // pick list all the same, and the map has the floor's size and racks, read first.
        std::vector<VoceLista> voci;
        const auto riempi = qScopeGuard([this, &voci] {
            riempiListaPrelievo(voci);
            adattaMappa();
            svuotaScaffali();
        });
        leggi(modello(), voci, &avvisi);
    } catch (...) {
        avvisa();
        throw;
    }

    mostraSoloMagazzino(); // nothing of the warehouse before stays on the map
    modello().StatoGuida = 4;
    StatoAvvio();
    avvisa();
}

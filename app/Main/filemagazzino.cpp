// The warehouse file: "Salva" and "Ricarica" of the popup menu. The warehouse occupies section
// "Magazzino" of an initialisation file; everything else in the file is left as it was.
#include "tmain_f.h"

#include "app/Comune/dialogs.h"
#include "app/Lista/tlista_f.h"
#include "core/file/magazzino.h"
#include "core/file/profilo.h"
#include "core/model/modello.h"

#include <QScopeGuard>

void TMain_F::Salva1Click()
{
    if (!fileDaSalvare())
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

    mostraMagazzino(
        [&file](Modello& m, std::vector<VoceLista>& voci) { caricaMagazzino(file, m, voci); });
    magazzinoCaricato();
}

void TMain_F::mostraMagazzino(const std::function<void(Modello&, std::vector<VoceLista>&)>& leggi)
{
    magazzinoSostituito();
    {
        // Also when a conversion error ends the load: the entries read up to it are in the
        // pick list all the same.
        std::vector<VoceLista> voci;
        const auto riempi = qScopeGuard([&voci] { riempiListaPrelievo(voci); });
        leggi(modello(), voci);
    }

    RicaricaGriglia();
    modello().StatoGuida = 4;
    StatoAvvio();
}

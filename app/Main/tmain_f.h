#pragma once

#include "app/Comune/dialogs.h"

#include <QWidget>
#include <memory>

class QMenu;
class QTimer;
class StringGrid;
struct Modello;

namespace Ui {
class TMain_F;
}

// The main window: the warehouse map on the left, the results and the step buttons on the right,
// the popup menu as context menu. Its creation numbers the map's headers and creates the ten
// location records of the model.
class TMain_F : public QWidget
{
    Q_OBJECT

public:
    explicit TMain_F(QWidget* parent = nullptr);
    ~TMain_F() override;

    StringGrid* grid() const;

    // Start-up and end
    void FormCreate();
    void ChiudiClick();
    void Esci1Click();

    // Guidance
    void StatoAvvio();
    void ImpostaClick();
    void BtListacarClick();

    // Map drawing and reset
    void RicaricaGriglia();
    void Ridisegna1Click();
    void Azzera();
    void Azzera1Click();

    // Map interaction and popup menu
    void StGrSelectCell(int col, int row, bool& canSelect);
    void StGrDblClick();
    void PosizionaCarrello1Click();
    void PosizionaUscita1Click();
    void BitBtn1Click();

    // Route search and playback
    void RicercaClick();
    void Timer1Timer();

    // Warehouse file
    void Salva1Click();
    void Ricarica1Click();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupIcons();
    void setupPopupMenu();
    void setupConnections();
    bool ricercaPronta() const;

    enum class Marcatore { Carrello, Uscita };
    // Whether the marker other than marcatore is placed, and on (col, riga).
    bool altroMarcatoreSu(Marcatore marcatore, qint16 col, qint16 riga) const;
    void lasciaCella(Marcatore marcatore);
    void posizionaMarcatore(Marcatore marcatore);

    // Route search and playback (ricercaclick.cpp, riproduzione.cpp)
    bool chiediOkAnnulla(const QString& testo, MessageType tipo); // Cancel ends the program
    void fineRicerca(); // "&Ricerca" and "&Chiudi" usable again, no search running
    void intervalloTimer1(int ms);
    void passoRiproduzione(); // one tick of the walk
    void fineRiproduzione();
    // Ends a running walk before a command that changes the map under it (a reset, a load):
    // the timer stops with its interval back to 1000 ms and "&Chiudi" is usable again;
    // "&Ricerca" is left to the command's guidance. Does nothing while no walk runs.
    void interrompiRiproduzione();

    std::unique_ptr<Ui::TMain_F> ui;
    QMenu* PopupMenu1;
    QTimer* Timer1;
    FileDialogSettings OpenDialog1;
    FileDialogSettings SaveDialog1;
    bool m_searching = false; // a search or its playback is running
};

extern TMain_F* Main_F;

#pragma once

#include "app/Comune/dialogs.h"
#include "core/route/pickroute.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Cronologia;
class CustodeRecupero;
class Documento;
class EditorScaffali;
class Pianta;
class MenuFileRecenti;
class QKeyEvent;
class QMenu;
class QPrinter;
class QTimer;
struct PrintedMap;
class RouteOverlay;
class StringGrid;
class RecuperoLasciato;
class TLocazione;
struct Modello;
struct StatoMagazzino;
struct VoceLista;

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

    // The racks on the map (scaffali.cpp). Every change of them goes through cambiaPianta: the
    // map shows the new floor, a route found on the old one is no longer drawn, and a search or
    // a walk running on the old one ends as after a reset.
    void PosizionaScaffali1Click();
    void TogliScaffali1Click();
    void cambiaPianta(const Pianta& pianta);
    // Runs cambia, which changes the aisles (the racks, or the edge of a floor with racks): a
    // route found on the floor as it was is no longer drawn, and a search or a walk running on
    // it ends as after a reset.
    void corsieCambiate(const std::function<void()>& cambia);

    // Route search and playback
    void RicercaClick();
    void Timer1Timer();

    // Warehouse file
    void Salva1Click();
    void Ricarica1Click();

    // The warehouse as a document (documento.cpp): its file, unsaved changes, files from outside.
    // Loads file as "Ricarica" does, without its dialog (command line, a drop); the question
    // about unsaved changes comes first, and errors are reported as "Ricarica" reports them.
    void caricaFile(const QString& file);
    // Whether the warehouse differs from the file it was last loaded from or saved to (from the
    // empty warehouse of start-up when there is none).
    bool modificato() const;
    // Before the warehouse is replaced or the program ends: with unsaved changes, asks whether
    // to save them. True when the caller may go on (nothing to save, saved, or not to be saved),
    // false when the user cancelled or the save did not happen.
    bool chiediSalvataggio();
    // A session ending (logout): false when it must be cancelled. puoChiedere asks the session
    // manager whether the user may be asked.
    bool lasciaFinireSessione(const std::function<bool()>& puoChiedere);

    // The route the last search took: drawn on the map, copied, printed (percorsomappa.cpp)
    void CopiaPercorso1Click();
    void StampaPercorso1Click();

    // CSV files (csvmagazzino.cpp): "Importa locazioni…" after "File recenti", "Esporta
    // percorso…" beside "Copia percorso" and usable when it is.
    void ImportaLocazioni1Click();
    void EsportaPercorso1Click();
    // The locations (up to MaxLocazioni) in place of the records, filled in order and the rest
    // emptied, as if typed into the setup of the warehouse on screen (see locazioniCambiate());
    // one step of the history, "importazione locazioni".
    void importaLocazioni(const QList<TLocazione>& locazioni);
    PrintedMap mappaStampata() const; // the map's cells with the route drawn over them

    // The floor's size (dimensioni.cpp). "Dimensioni magazzino…" asks for it and changes it
    // with ridimensionaMagazzino: the one step that changes the size, true when it did. A smaller
    // floor that would leave a location, a marker or a rack outside is refused with a message
    // naming them, and nothing changes. adattaMappa gives the map the model's floor: its cells,
    // their numbered headers, the route drawn over them.
    void DimensioniMagazzino1Click();
    bool ridimensionaMagazzino(int righe, int colonne);
    void adattaMappa();

    // Work that survives (lavoro.cpp): undo and redo, the recovery copy, the recent files.
    // Runs cambia as one step of the history, named nome ("posizione carrello") in "Annulla …"
    // and "Ripeti …": recorded when the warehouse is not the same afterwards.
    void registraPasso(const QString& nome, const std::function<void()>& cambia);
    // At start-up: offers the warehouses left unsaved by programs that did not end normally.
    void offriRecupero();
    // SIGTERM or SIGHUP: the recovery copy brought up to date, then the program ends normally,
    // asking nothing.
    void fineDaSegnale();
    // A file of "File recenti": loaded as "Ricarica" loads it, or reported and taken off the
    // list when it is gone.
    void apriFileRecente(const QString& file);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setupIcons();
    void setupPopupMenu();
    void setupConnections();
    bool ricercaPronta() const;
    // "&Imposta Magazzino" on a warehouse that came from elsewhere (a load, a recovery, an undo):
    // the dialog shows its records; "&OK" copies the table back, and anything else leaves the
    // warehouse as it was.
    void impostaLocazioni();
    // The records were changed in place (the setup of a loaded warehouse, an import): the map
    // shows them with the markers, the floor and its racks as they were (a location on a rack
    // frees it), the pick list keeps the articles some record bears, and the guidance goes on.
    void locazioniCambiate();
    // After the setup dialog changed the records: the pick list keeps the articles some record
    // bears, and the red label names the entries taken off.
    void togliVociSenzaLocazione();
    // The map shows the model's warehouse alone (a load, a recovery, the setup of a loaded
    // warehouse): every cell but the numbered headers emptied, then the records and the markers
    // drawn, each marker covering what the warehouse puts beneath it.
    void mostraSoloMagazzino();

    enum class Marcatore { Carrello, Uscita };
    // Whether the marker other than marcatore is placed, and on (col, riga).
    bool altroMarcatoreSu(Marcatore marcatore, qint16 col, qint16 riga) const;
    void lasciaCella(Marcatore marcatore);
    void posizionaMarcatore(Marcatore marcatore);
    void setupScaffali();
    void svuotaScaffali(); // rack cells show no text

    // Route search and playback (ricercaclick.cpp, riproduzione.cpp)
    // OK (true) or Cancel, which ends the program, or the search when the program goes on
    bool chiediOkAnnulla(const QString& testo, MessageType tipo);
    // "Passo-Passo" usable only while the pick list takes the exhaustive search.
    void aggiornaPassoPasso();
    // "&Ricerca" and "&Chiudi" usable again, no search running. After a search whose warehouse
    // was reset or replaced meanwhile (altroMagazzino), "&Ricerca" only where the guidance of
    // the warehouse now on screen enables it.
    void fineRicerca(bool altroMagazzino = false);
    void intervalloTimer1(int ms);
    void passoRiproduzione(); // one tick of the walk
    void fineRiproduzione();
    // Ends a running walk before a command that changes the map under it (a reset, a load):
    // the timer stops with its interval back to 1000 ms, "&Chiudi" is usable again and the
    // trolley goes back where the user put it (rimettiCarrello), as the file has it;
    // "&Ricerca" is left to the command's guidance. Does nothing while no walk runs.
    void interrompiRiproduzione();
    void rimettiCarrello();
    // The map and the records are reset or replaced (a reset, a load): a running walk ends, and
    // a running search will neither draw nor walk the route it finds, which it measured, at
    // least in part, on the warehouse that is gone.
    void magazzinoSostituito();

    // Documents and keyboard (documento.cpp, accessibilita.cpp)
    void setupDocumento();
    void setupAccessibilita();
    void aggiornaTitolo(); // the file's name and its modified mark in the title
    bool fileDaCaricare(); // the file "Ricarica" loads: from outside, or its dialog's
    bool fileDaSalvare();  // the file "Salva" writes: the current one, or its dialog's
    // Whether the save may write into file: false when the user declined to replace a file that
    // another program changed since the recovered changes began.
    bool sostituzioneConsentita(const QString& file);
    void magazzinoCaricato();
    void magazzinoSalvato();
    bool invioSullaMappa(const QKeyEvent* tasto);

    // The route found: shown from the end of the search that took it until the map is reset or
    // redrawn or a marker moves; while it is shown, "Copia percorso" and "Stampa percorso…" work.
    void setupPercorso();
    void setupDimensioni();
    void mostraPercorso();
    void cancellaPercorso();
    void avanzaPercorso();                    // after every tick of the walk
    void proponiPdf(QPrinter& printer) const; // the PDF file the print dialog offers

    // Work that survives (lavoro.cpp)
    void setupLavoro();
    void setupCsv();
    StatoMagazzino statoAttuale() const;
    void ripristinaStato(const StatoMagazzino& stato);
    void lavoroFissato(const QString& file, bool nuovaStoria); // just loaded or saved
    void recuperaMagazzino(RecuperoLasciato& recupero);
    // A warehouse read by leggi into the model and the pick list, drawn and guided as a load.
    void mostraMagazzino(
        const std::function<void(Modello&, std::vector<VoceLista>&, QStringList*)>& leggi);

    std::unique_ptr<Ui::TMain_F> ui;
    QMenu* PopupMenu1;
    QTimer* Timer1;
    FileDialogSettings OpenDialog1;
    FileDialogSettings SaveDialog1;
    bool m_searching = false;    // a search or its playback is running
    bool m_fermaRicerca = false; // "&Ferma": the search by improvements stops, keeping its walk
    int m_magazzino = 0;         // counts the resets and loads, so a search knows its warehouse
    std::unique_ptr<Documento> m_documento;
    QString m_titolo;   // the caption FormCreate gives
    QString m_caricaDa; // a file from outside, for the next load
    QString m_salvaIn;  // the current file, for the save the question asks for
    bool m_salvato = false;

    RouteOverlay* m_tracciato = nullptr;
    std::optional<PickRoute> m_percorso;
    EditorScaffali* m_scaffali = nullptr;

    Cronologia* m_cronologia = nullptr;
    CustodeRecupero* m_custode = nullptr;
    MenuFileRecenti* m_recenti = nullptr;
};

extern TMain_F* Main_F;

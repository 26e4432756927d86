#pragma once

#include "core/model/locazione.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

class StringGrid;

namespace Ui {
class TImposta_F;
}

// The quantities of the demonstration warehouse: each draw is uniform over 1..99 (a draw of
// 0..99, drawn again while it is 0).
class GeneratoreQuantita
{
public:
    GeneratoreQuantita();                            // seeded from the clock
    explicit GeneratoreQuantita(std::uint64_t seed); // repeatable draws

    int operator()();

private:
    std::mt19937_64 m_engine;
    std::uniform_int_distribution<int> m_draw{0, 99};
};

// The setup dialog: the locations as an editable table StGr2, row r for Locazioni[r], columns
// Articolo, Pta, Riga, Col., Qta [Kg]. Created once at start-up with ten rows and the
// demonstration warehouse; "Altre righe" adds ten empty rows at a time, up to MaxLocazioni.
// Afterwards only the user writes the table, so it keeps its texts and rows between showings,
// except while it shows a warehouse that came from elsewhere (see mostraLocazioni()).
// Shown with exec(): "&OK" copies the table into the records and ends with Accepted, also when a
// cell is not a number (the error report tells which, and the copy stops there); "&Esci", Esc
// and the close box end with Rejected and copy nothing.
class TImposta_F : public QDialog
{
    Q_OBJECT

public:
    explicit TImposta_F(QWidget* parent = nullptr);
    ~TImposta_F() override;

    StringGrid* grid() const;

    void FormCreate();
    // Copies rows 1..NumLocazioni into Locazioni[1..], field by field from the left; a cell that
    // is not a valid integer throws AppError and leaves that field and every later one as it was.
    // So does a row whose location would be drawn (Col above 0) on a cell off the floor: the
    // error names the row, the cell and the floor's size, and Riga, Col and Qta stay as they were.
    // Rows past the tenth are copied the same way up to the last one that is not wholly empty
    // (the records grow to it); a wholly empty row among them, and every record past the last
    // one, becomes an empty record. Nothing past the failing field changes.
    void BtOkClick();
    // "Altre righe": ten more rows, numbered and empty, up to MaxLocazioni; then it is disabled.
    void AltreRigheClick();
    void BtEsciClick();

    // "Importa locazioni…": the locations of a CSV file, after its preview, in place of the
    // table's rows (see mettiInTabella); "&OK" then copies them as it copies what is typed.
    void ImportaLocazioniClick();
    // "Esporta locazioni…": every row with an article, its cells as they are, into a CSV file.
    void EsportaLocazioniClick();
    // The table holds locazioni (up to MaxLocazioni), row r the r-th, in as many rows as they
    // need and at least ten; the first ten rows past them hold an empty article with 0 in every
    // number (empty records, as "&OK" copies them).
    void mettiInTabella(const QList<TLocazione>& locazioni);

    // A text being typed into a cell belongs to the table, however the dialog is left.
    void done(int result) override;

    // Whether the records hold a warehouse other than the one "&OK" last copied into them (a
    // load, a recovery, an undo put it there): the dialog is then opened on the records, with
    // mostraLocazioni(), not on its own table.
    bool altreLocazioni() const;
    // The table shows the records, one row each (at least ten, an empty record of the first ten
    // as an empty article with zeros), its own texts kept for ripristinaTabella().
    void mostraLocazioni();
    // The table's own texts and rows back, as before mostraLocazioni() (the dialog was left
    // without copying).
    void ripristinaTabella();

private:
    void setupGrid();
    void setupIcons();
    void setupConnections();
    void commitEditor();
    bool rigaVuota(int r) const; // all five cells of row r are empty

    void dimensionaTabella(int righe); // data rows 1..righe, numbered; "Altre righe" follows
    void scriviRiga(int r, const TLocazione& l); // row r shows l as "&OK" would copy it back

    std::unique_ptr<Ui::TImposta_F> ui;
    std::vector<TLocazione> m_copiate;  // the records as "&OK" last left them
    std::vector<QStringList> m_tabella; // the table's own rows, while it shows the records
};

extern TImposta_F* Imposta_F;

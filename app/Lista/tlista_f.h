#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

class QListWidget;
struct VoceLista;

namespace Ui {
class TLista_F;
}

// The pick-list dialog. SrcList shows every article named in the locations, once, sorted
// alphabetically without regard to case; DstList is the pick list, in the order the articles
// arrived. Every entry carries its article's lot count (the number of named locations bearing
// the name) as its Qt::UserRole datum, and the entry takes it along when it moves.
//
// After every opening and every move modello().PartiteLista[j] is the lot count of pick-list
// entry j - 1 (j = 1..n) and modello().NumCombinazioni their product, 1 for an empty list.
//
// Each opening (exec() or show()) rebuilds both lists from the locations, discarding any earlier
// pick list. OkBtn (the default button) and BtEsci both close the dialog, which then ends as
// Rejected: nothing is undone, and callers do not look at the result. Escape does nothing.
// Keyboard: Ctrl+Right is ">", Ctrl+Left "<", Ctrl+Shift+Left "<<" (their tooltips say so), and
// Enter in a source list with entries moves the selected ones like ">".
class TLista_F : public QDialog
{
    Q_OBJECT

public:
    explicit TLista_F(QWidget* parent = nullptr);
    ~TLista_F() override;

    // The pick list: article names in list order, each with its lot count as Qt::UserRole.
    QListWidget* DstList() const;
    QListWidget* SrcList() const;

    void FormCreate();
    void FormActivate();
    void IncludeBtnClick();
    void ExcludeBtnClick();
    void ExcAllBtnClick();
    void OkBtnClick();
    void BtEsciClick();
    // "Importa lista…": the articles of a CSV file (see leggiListaCsv) become the pick list, in
    // the file's order, each that a source entry matches as the lookup matches names; a message
    // names those no entry matches. A file that cannot be read changes nothing and says why.
    void ImportaListaClick();

    // Moves the selected entries of List, last to first, with their lot counts into Items (the
    // other list box), each at its sorted place in SrcList or at the end of DstList.
    void MoveSelected(QListWidget* List, QListWidget* Items);
    // Focuses List and adds its entry at Index to the selection: -1 means the first entry, an
    // index past the end the last one, and an empty list selects nothing. Then SetButtons.
    void SetItem(QListWidget* List, int Index);
    // The lowest selected index of List, -1 when nothing is selected.
    int GetFirstSelection(const QListWidget* List) const;
    // ">" is enabled while SrcList has entries, "<" and "<<" while DstList has entries.
    void SetButtons();

signals:
    // The pick list and its lot counts are as the opening or a move left them.
    void listaCambiata();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupIcons();
    void setupTastiera();
    void setupConnections();
    void centraSulloSchermo();
    void aggiungi(QListWidget* list, const QString& nome, int partite);
    int cercaNome(const QString& nome) const;
    void aggiornaPartite();

    std::unique_ptr<Ui::TLista_F> ui;
};

extern TLista_F* Lista_F;

// The pick list's texts in list order; empty while the dialog does not exist.
QStringList testiListaPrelievo();

// The pick list's entries in list order, each with its lot count where it has one; and the pick
// list made of such entries (the lot count, where there is one, as each entry's datum).
std::vector<VoceLista> vociListaPrelievo();
void riempiListaPrelievo(const std::vector<VoceLista>& voci);

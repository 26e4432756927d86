/*
 * Lets the user move articles between a sorted source list and an ordered pick list, and keeps the
 * model's lot counts in step with the latter. Each opening runs FormActivate, which fills the
 * source from the locations and counts one lot per named location in the entry's Qt::UserRole. A
 * move goes through aggiungi, which makes a new entry with the same name and count;
 * aggiornaPartite then writes the pick list's counts to modello() and emits listaCambiata. The
 * free functions reach the dialog through the global Lista_F, which the constructor sets and the
 * destructor clears.
 */
#include "tlista_f.h"

#include "ui_Lista_F.h"

#include "app/Comune/colori.h"
#include "app/Comune/errorreport.h"
#include "app/Comune/testointero.h"
#include "core/file/magazzino.h"
#include "core/model/modello.h"
#include "core/text/apptitle.h"

#include <QCollator>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

TLista_F* Lista_F = nullptr;

QStringList testiListaPrelievo()
{
    QStringList testi;
    if (const QListWidget* lista = Lista_F ? Lista_F->DstList() : nullptr) {
        for (int k = 0; k < lista->count(); ++k)
            testi << lista->item(k)->text();
    }
    return testi;
}

std::vector<VoceLista> vociListaPrelievo()
{
    std::vector<VoceLista> voci;
    if (const QListWidget* lista = Lista_F ? Lista_F->DstList() : nullptr) {
        for (int k = 0; k < lista->count(); ++k) {
            const QVariant partite = lista->item(k)->data(Qt::UserRole);
            // An entry without a datum stays apart from one with a count of 0, since toInt would
            // give 0 for both.
            voci.push_back({lista->item(k)->text(), partite.isValid()
                                                        ? std::optional(qint16(partite.toInt()))
                                                        : std::nullopt});
        }
    }
    return voci;
}

// Needs a living dialog, unlike the two readers above. It fills the widget alone: the model's
// PartiteLista and NumCombinazioni stay as they were, and listaCambiata is not emitted.
void riempiListaPrelievo(const std::vector<VoceLista>& voci)
{
    QListWidget* lista = Lista_F->DstList();
    lista->clear();
    for (const VoceLista& v : voci) {
        // Built with the list as its parent, the entry is appended to it and owned by it.
        auto* voce = new QListWidgetItem(v.testo, lista);
        if (v.partite)
            voce->setData(Qt::UserRole, *v.partite);
    }
}

namespace {

// The source list's order: alphabetical without regard to case, accents after their base
// letter, digits compared one by one ("Filo 10" before "Filo 2"), as a Windows list box sorts.
const QCollator& collazione()
{
    // Built at the first call and shared from then on, as aggiungi compares once for each entry it
    // passes.
    static const QCollator c = [] {
        QCollator collator(QLocale(QLocale::Italian, QLocale::Italy));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(false);
        return collator;
    }();
    return c;
}

// The lists' entries are 13 pixels high, as the form gives them. An entry's tooltip tells its
// lot count, which travels with it between the lists; its text stays the article's name.
class AltezzaVoce : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 13};
    }
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        // An entry without a count reads as 0 here and falls to the default handling, as do events
        // other than tooltips.
        const int lotti = index.data(Qt::UserRole).toInt();
        if (event->type() != QEvent::ToolTip || lotti < 1)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(),
                           lotti == 1 ? QStringLiteral("1 partita a magazzino")
                                      : QStringLiteral("%1 partite a magazzino").arg(lotti),
                           view->viewport(), view->visualRect(index));
        return true;
    }
};

int partite(const QListWidgetItem* item)
{
    return item->data(Qt::UserRole).toInt();
}

} // namespace

TLista_F::TLista_F(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TLista_F>())
{
    Lista_F = this;
    // Creates the widgets that the setup calls below work on, so it has to come before them.
    ui->setupUi(this);
    setupIcons();
    setupTastiera();
    setupConnections();
    guarded([this] { FormCreate(); });
    adattaAlTesto(this);
}

TLista_F::~TLista_F()
{
    // Leaves the pointer alone when a dialog built later has taken it over.
    if (Lista_F == this)
        Lista_F = nullptr;
}

QListWidget* TLista_F::DstList() const
{
    return ui->DstList;
}
QListWidget* TLista_F::SrcList() const
{
    return ui->SrcList;
}

void TLista_F::setupIcons()
{
    ui->OkBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
}

void TLista_F::setupTastiera()
{
    // The move buttons take no focus, as speed buttons; a key each reaches them, and Enter in a
    // source list with entries moves the selected ones like ">" (elsewhere, and in an empty
    // source list, Enter still presses the default "&OK").
    const auto tasto = [](QToolButton* pulsante, const QKeySequence& sequenza,
                          const QString& descrizione) {
        pulsante->setShortcut(sequenza);
        pulsante->setToolTip(QStringLiteral("%1 (%2)").arg(
            descrizione, sequenza.toString(QKeySequence::NativeText)));
    };
    tasto(ui->IncludeBtn, QKeySequence(Qt::CTRL | Qt::Key_Right),
          QStringLiteral("Sposta gli articoli scelti nella lista di carico"));
    tasto(ui->ExcludeBtn, QKeySequence(Qt::CTRL | Qt::Key_Left),
          QStringLiteral("Rimetti gli articoli scelti fra quelli a magazzino"));
    tasto(ui->ExAllBtn, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left),
          QStringLiteral("Rimetti tutta la lista di carico fra gli articoli a magazzino"));
    // The filter sees the list's key presses before the list does; eventFilter picks Enter out of
    // them.
    ui->SrcList->installEventFilter(this);
    // A view does not own its delegate, so each delegate gets its list as parent, which deletes
    // it.
    ui->SrcList->setItemDelegate(new AltezzaVoce(ui->SrcList));
    ui->DstList->setItemDelegate(new AltezzaVoce(ui->DstList));

    // Black as the form gives it, the palette's own text colour on a dark palette.
    for (QWidget* w : {static_cast<QWidget*>(ui->SrcLabel), static_cast<QWidget*>(ui->SrcList),
                       static_cast<QWidget*>(ui->IncludeBtn), static_cast<QWidget*>(ui->ExcludeBtn),
                       static_cast<QWidget*>(ui->ExAllBtn), static_cast<QWidget*>(ui->DstLabel),
                       static_cast<QWidget*>(ui->DstList)})
        coloraTesto(w, QColor(0x00, 0x00, 0x00));
}

bool TLista_F::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->SrcList && event->type() == QEvent::KeyPress) {
        const auto* tasto = static_cast<const QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, which is therefore masked out; with Ctrl,
        // Shift or Alt held the key is not taken.
        if ((tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) &&
            !(tasto->modifiers() & ~Qt::KeypadModifier) && ui->SrcList->count() > 0) {
            guarded([this] { IncludeBtnClick(); });
            // Ends the event here. Passed on, Enter would reach the dialog and press the default
            // button, closing it right after the move.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TLista_F::setupConnections()
{
    connect(ui->IncludeBtn, &QToolButton::clicked, this, handler(this, &TLista_F::IncludeBtnClick));
    connect(ui->ExcludeBtn, &QToolButton::clicked, this, handler(this, &TLista_F::ExcludeBtnClick));
    connect(ui->ExAllBtn, &QToolButton::clicked, this, handler(this, &TLista_F::ExcAllBtnClick));
    connect(ui->OkBtn, &QPushButton::clicked, this, handler(this, &TLista_F::OkBtnClick));
    connect(ui->BtEsci, &QPushButton::clicked, this, handler(this, &TLista_F::BtEsciClick));
    connect(ui->ImportaLista, &QPushButton::clicked, this,
            handler(this, &TLista_F::ImportaListaClick));
}

void TLista_F::showEvent(QShowEvent* event)
{
    // A window restored or re-exposed is no new opening: only a show the program asked for is.
    if (!event->spontaneous())
        centraSulloSchermo();
    QDialog::showEvent(event);
    // FormActivate empties DstList, so running it when the window is merely restored would throw
    // away the list composed so far.
    if (!event->spontaneous())
        guarded([this] { FormActivate(); });
}

void TLista_F::keyPressEvent(QKeyEvent* event)
{
    // QDialog::keyPressEvent would reject the dialog on this key, so the base class must not see
    // it.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept(); // no button of this dialog answers Escape
        return;
    }
    QDialog::keyPressEvent(event);
}

void TLista_F::centraSulloSchermo()
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    // The frame, title bar included, is what gets centred, and move() too takes the frame's corner
    // rather than the content's.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

void TLista_F::FormCreate()
{
    setWindowTitle(ApplicationTitle + QStringLiteral(" Preparazione Lista di Carico."));
}

void TLista_F::FormActivate()
{
    ui->DstList->clear();
    SetItem(ui->DstList, 0);
    ui->SrcList->clear();
    // Coming second, this call leaves the focus on SrcList. Both lists are still empty, so no
    // entry is selected.
    SetItem(ui->SrcList, 0);
    Modello& m = modello();
    // The product of no lots is 1, so later products can start from it and an empty pick list
    // needs no special case.
    m.NumCombinazioni = 1;
    m.PartiteLista.fill(1);
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        const TLocazione* L = m.Locazioni[i].get();
        if (!L || L->Articolo.isEmpty())
            continue;
        // The first location with a name makes its entry with 1 lot and each further one adds 1:
        // Ferro, Rame, Ferro give Ferro with 2 and Rame with 1.
        const int trovato = cercaNome(L->Articolo);
        if (trovato < 0) {
            aggiungi(ui->SrcList, L->Articolo, 1);
        } else {
            QListWidgetItem* item = ui->SrcList->item(trovato);
            item->setData(Qt::UserRole, partite(item) + 1);
        }
    }
    SetButtons();
    emit listaCambiata();
}

void TLista_F::IncludeBtnClick()
{
    // Read before the move, which takes the selection away. With entries 1 and 3 of five selected,
    // first is 1; afterwards SetItem selects the new entry 1, which was entry 2.
    const int first = GetFirstSelection(ui->SrcList);
    MoveSelected(ui->SrcList, ui->DstList);
    aggiornaPartite();
    SetItem(ui->SrcList, first);
}

void TLista_F::ExcludeBtnClick()
{
    const int first = GetFirstSelection(ui->DstList);
    MoveSelected(ui->DstList, ui->SrcList);
    aggiornaPartite();
    SetItem(ui->DstList, first);
}

void TLista_F::ExcAllBtnClick()
{
    // The entries are copied first and deleted together by clear() below, so the indexes hold
    // still during the loop.
    for (int i = 0; i < ui->DstList->count(); ++i) {
        const QListWidgetItem* item = ui->DstList->item(i);
        aggiungi(ui->SrcList, item->text(), partite(item));
    }
    ui->DstList->clear();
    aggiornaPartite();
    SetItem(ui->DstList, 0);
}

void TLista_F::OkBtnClick()
{
    BtEsciClick();
}

void TLista_F::BtEsciClick()
{
    close();
}

void TLista_F::MoveSelected(QListWidget* List, QListWidget* Items)
{
    // Runs backwards because takeItem shifts the entries after i. Moves into DstList therefore
    // arrive reversed: with A and C selected out of A, B, C, it receives C, then A.
    for (int i = List->count() - 1; i >= 0; --i) {
        if (!List->item(i)->isSelected())
            continue;
        std::unique_ptr<QListWidgetItem> item(List->takeItem(i));
        aggiungi(Items, item->text(), partite(item.get()));
    }
}

void TLista_F::SetItem(QListWidget* List, int Index)
{
    List->setFocus(Qt::OtherFocusReason);
    const int max = List->count() - 1;
    if (Index == -1)
        Index = 0;
    else if (Index > max)
        Index = max;
    // Still needed after the clamping: in an empty list max is -1, so an Index of -1 has become 0
    // and fails here, while an Index of 5 has become -1 and fails too.
    if (Index >= 0 && Index <= max)
        List->item(Index)->setSelected(true);
    SetButtons();
}

int TLista_F::GetFirstSelection(const QListWidget* List) const
{
    for (int i = 0; i < List->count(); ++i) {
        if (List->item(i)->isSelected())
            return i;
    }
    return -1;
}

void TLista_F::SetButtons()
{
    const bool srcPiena = ui->SrcList->count() > 0;
    const bool dstPiena = ui->DstList->count() > 0;
    ui->IncludeBtn->setEnabled(srcPiena);
    ui->ExcludeBtn->setEnabled(dstPiena);
    ui->ExAllBtn->setEnabled(dstPiena);
}

void TLista_F::aggiungi(QListWidget* list, const QString& nome, int partite)
{
    int at = list->count();
    if (list == ui->SrcList) {
        // After the names that sort the same, so that equal names keep their arrival order.
        at = 0;
        // Relies on SrcList being sorted already, which holds while entries enter it through here.
        // "Filo 2" going into "Ferro", "Filo 10", "Legno" passes the first two and stops at
        // "Legno", so it lands at index 2.
        while (at < list->count() && collazione().compare(list->item(at)->text(), nome) <= 0)
            ++at;
    }
    auto* item = new QListWidgetItem(nome);
    item->setData(Qt::UserRole, partite);
    list->insertItem(at, item);
}

int TLista_F::cercaNome(const QString& nome) const
{
    // Equality is up to stessoArticolo, not to the collation that orders the entries, so the scan
    // goes through the list one by one and the lowest match wins.
    for (int i = 0; i < ui->SrcList->count(); ++i) {
        if (stessoArticolo(ui->SrcList->item(i)->text(), nome))
            return i;
    }
    return -1;
}

void TLista_F::aggiornaPartite()
{
    // The lot counts add up to at most the number of records: within ten the product stays
    // within 36; past them it keeps its low 16 bits, as the load keeps them, rather than
    // overflowing.
    Modello& m = modello();
    // Keeps the writes below inside PartiteLista when the pick list is longer than the array.
    const int n = qMin(ui->DstList->count(), m.PartiteLista.size());
    quint32 prodotto = 1;
    for (int j = 1; j <= n; ++j) {
        const int lotti = partite(ui->DstList->item(j - 1));
        m.PartiteLista[j] = qint16(lotti);
        // Unsigned, so that a large product wraps instead of overflowing: 70000 would end up in
        // NumCombinazioni as 4464. Counts of 3, 4 and 3 give 36.
        prodotto *= quint32(lotti);
    }
    m.NumCombinazioni = qint16(quint16(prodotto));
    emit listaCambiata();
}

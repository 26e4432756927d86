#pragma once

#include <QStyledItemDelegate>

class Pianta;

// Paints the map's cells by what they show, so that locations, the trolley, the exit and picked
// cells are told apart at a glance. The tints are mixed into the palette's base colour, so the
// text stays readable in light and dark themes alike. A rack of the floor set with setPianta()
// is drawn in a grey of its own, with no text. Cell texts wrap at blanks; a map cell whose
// text is cut off shows the whole text as its tooltip, every other place of the map leaves the
// tooltip to the grid (the guidance hint).
class MapDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    enum class Ruolo { Vuota, Intestazione, Locazione, Carrello, Uscita, Prelievo, Scaffale };
    static Ruolo ruolo(int col, int row, const QString& text);
    // A rack's grey is dark on light themes and light on dark ones, at a contrast of 3:1 or more
    // against a free cell.
    static QColor tinta(Ruolo ruolo, const QPalette& palette);

    // The floor whose racks are drawn (it must outlive the delegate); none: no rack.
    void setPianta(const Pianta* pianta) { m_pianta = pianta; }

    // True when option.text shows whole in option.rect, laid out as the cell paints it.
    static bool testoEntra(const QStyleOptionViewItem& option, const QWidget* widget);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // A rack that is the current cell keeps its grey, framed in the highlight's colour: the
    // highlight itself would hide that it is a rack.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const Pianta* m_pianta = nullptr;
};

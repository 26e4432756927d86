#pragma once

#include <QStyledItemDelegate>

// Paints the map's cells by what they show, so that locations, the trolley, the exit and picked
// cells are told apart at a glance. The tints are mixed into the palette's base colour, so the
// text stays readable in light and dark themes alike. Cell texts wrap at blanks; a map cell whose
// text is cut off shows the whole text as its tooltip, every other place of the map leaves the
// tooltip to the grid (the guidance hint).
class MapDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    enum class Ruolo { Vuota, Intestazione, Locazione, Carrello, Uscita, Prelievo };
    static Ruolo ruolo(int col, int row, const QString& text);
    static QColor tinta(Ruolo ruolo, const QPalette& palette);

    // True when option.text shows whole in option.rect, laid out as the cell paints it.
    static bool testoEntra(const QStyleOptionViewItem& option, const QWidget* widget);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

#pragma once

#include <QStyledItemDelegate>

// Paints the map's cells by what they show, so that locations, the trolley, the exit and picked
// cells are told apart at a glance. The tints are mixed into the palette's base colour, so the
// text stays readable in light and dark themes alike.
class MapDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    enum class Ruolo { Vuota, Intestazione, Locazione, Carrello, Uscita, Prelievo };
    static Ruolo ruolo(int col, int row, const QString& text);
    static QColor tinta(Ruolo ruolo, const QPalette& palette);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

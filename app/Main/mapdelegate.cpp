#include "mapdelegate.h"

#include "app/Main/testimappa.h"

#include <QPalette>

MapDelegate::Ruolo MapDelegate::ruolo(int col, int row, const QString& text)
{
    if (col == 0 || row == 0)
        return Ruolo::Intestazione;
    if (text.isEmpty())
        return Ruolo::Vuota;
    if (text == TestoCarrello)
        return Ruolo::Carrello;
    if (text == TestoUscita)
        return Ruolo::Uscita;
    if (text.startsWith(TestoPrelievo))
        return Ruolo::Prelievo;
    return Ruolo::Locazione;
}

QColor MapDelegate::tinta(Ruolo ruolo, const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    QColor hue;
    switch (ruolo) {
    case Ruolo::Vuota:
        return base;
    case Ruolo::Intestazione:
        return palette.color(QPalette::Button);
    case Ruolo::Locazione:
        hue = QColor(0x3d, 0x7e, 0xd8); // blue
        break;
    case Ruolo::Carrello:
        hue = QColor(0xf0, 0x8c, 0x00); // orange
        break;
    case Ruolo::Uscita:
        hue = QColor(0x2e, 0xa0, 0x43); // green
        break;
    case Ruolo::Prelievo:
        hue = QColor(0x9b, 0x4d, 0xca); // purple
        break;
    }
    const double mix = 0.45;
    return QColor::fromRgbF(float(base.redF() * (1 - mix) + hue.redF() * mix),
                            float(base.greenF() * (1 - mix) + hue.greenF() * mix),
                            float(base.blueF() * (1 - mix) + hue.blueF() * mix));
}

void MapDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const Ruolo r = ruolo(index.column(), index.row(), option->text);
    if (r == Ruolo::Vuota)
        return;
    option->backgroundBrush = tinta(r, option->palette);
    if (r == Ruolo::Intestazione)
        option->displayAlignment = Qt::AlignCenter;
    if (r == Ruolo::Carrello || r == Ruolo::Uscita)
        option->font.setBold(true);
}

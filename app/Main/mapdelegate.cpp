/*
 * Gives each map cell a role from its position, its text and the floor's racks, and turns that
 * role into a background colour. The role and its look are worked out in initStyleOption(), which
 * the base class's paint() calls for every cell and helpEvent() calls on its own copy, so the
 * tooltip test measures the same text and font that are painted. The floor pointer is the only
 * state kept here, and without one no cell counts as a rack.
 */
#include "mapdelegate.h"

#include "app/Comune/colori.h"
#include "app/Comune/tooltiptext.h"
#include "app/Main/testimappa.h"
#include "core/model/pianta.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

// The order of the tests matters: position comes first, so a header cell stays a header whatever
// it says. The pick test compares only the start of the text, so more may follow it. Scaffale is
// not returned here, since a text cannot tell a rack; initStyleOption() sets it from the floor.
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
    case Ruolo::Scaffale:
        return coloreLeggibile(base.lightness() >= 128 ? QColor(0x5c, 0x5c, 0x5c)
                                                       : QColor(0xb4, 0xb4, 0xb4),
                               base, 3.0);
    }
    // Each channel is 55% base and 45% hue. On a white base the blue 3d7ed8 gives red 255 * 0.55 +
    // 61 * 0.45, about 168, and in all about (168, 197, 237).
    const double mix = 0.45;
    return QColor::fromRgbF(float(base.redF() * (1 - mix) + hue.redF() * mix),
                            float(base.greenF() * (1 - mix) + hue.greenF() * mix),
                            float(base.blueF() * (1 - mix) + hue.blueF() * mix));
}

void MapDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // Must run first: it fills text, font and palette from the model, and the lines below read or
    // override them.
    QStyledItemDelegate::initStyleOption(option, index);
    option->features |= QStyleOptionViewItem::WrapText;
    Ruolo r = ruolo(index.column(), index.row(), option->text);
    // A rack wins over whatever text the cell holds. Only the option's copy is cleared, so the
    // model keeps its text, and helpEvent() finds nothing to show.
    if (m_pianta && m_pianta->scaffale(index.column(), index.row())) {
        r = Ruolo::Scaffale;
        option->text.clear();
    }
    if (r == Ruolo::Vuota)
        return;
    option->backgroundBrush = tinta(r, option->palette);
    if (r == Ruolo::Intestazione) {
        // The header's text in the grid's own palette too (a printed map uses a light one).
        option->palette.setBrush(QPalette::Text, option->palette.brush(QPalette::ButtonText));
        option->displayAlignment = Qt::AlignCenter;
    }
    if (r == Ruolo::Carrello || r == Ruolo::Uscita)
        option->font.setBold(true);
}

void MapDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const
{
    const bool scaffale = m_pianta && index.column() > 0 && index.row() > 0 &&
                          m_pianta->scaffale(index.column(), index.row());
    if (!scaffale || !(option.state & QStyle::State_Selected)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The base class paints a selected item with the highlight instead of its background brush, so
    // the state is dropped from a copy to let the grey through.
    QStyleOptionViewItem grigio = option;
    grigio.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus); // the frame tells both
    QStyledItemDelegate::paint(painter, grigio, index);
    painter->save();
    QPen cornice(option.palette.color(QPalette::Active, QPalette::Highlight), 2);
    cornice.setJoinStyle(Qt::MiterJoin);
    painter->setPen(cornice);
    painter->setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its line, so the inset of 1 keeps the frame inside the
    // cell: across 0 to 20 the strokes cover 0 to 2 and 18 to 20.
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

bool MapDelegate::testoEntra(const QStyleOptionViewItem& option, const QWidget* widget)
{
    // The text's room and its wrapping as the style lays out an item's text.
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget)
                           .adjusted(margin, 0, -margin, 0);
    QTextOption wrap;
    wrap.setWrapMode(option.features & QStyleOptionViewItem::WrapText ? QTextOption::WordWrap
                                                                      : QTextOption::ManualWrap);
    QTextLayout layout(option.text, option.font);
    layout.setTextOption(wrap);
    qreal height = 0, width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        height += line.height();
        // A word too long to wrap makes its line wider than the room, which this maximum catches.
        width = qMax(width, line.naturalTextWidth());
    }
    layout.endLayout();
    // Lines break within the text's margins, but a line is painted up to the cell's edge.
    return width <= room.width() + margin && height <= room.height();
}

bool MapDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                            const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && index.isValid() && index.row() > 0 &&
        index.column() > 0) {
        // The option passed in does not yet carry the cell's text, so a copy is filled before
        // measuring.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (!cell.text.isEmpty() && !testoEntra(cell, view)) {
            QToolTip::showText(event->globalPos(), fittedToolTip(cell.text, view->screen()),
                               view->viewport(), view->visualRect(index));
            event->accept();
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

#include "app/Main/printedmap.h"

#include "app/Main/mapdelegate.h"
#include "app/Main/routeoverlay.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <array>

namespace {

// The sizes a cell's text may take, largest first, in points: legible on paper down to the last.
constexpr std::array<double, 8> Corpi{8, 7.5, 7, 6.5, 6, 5.5, 5, 4.5};
// The look of the route is that of a map with cells this many pixels wide.
constexpr double CellaModello = 48;

// Lays text out in width: broken between words only (intere), or inside a word too where the
// word alone is wider than the line. True when every line fits width and all of them height.
bool disponi(QTextLayout& layout, double width, double height, bool intere)
{
    QTextOption option(layout.textOption());
    option.setWrapMode(intere ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0, larghezza = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        larghezza = std::max(larghezza, line.naturalTextWidth());
    }
    layout.endLayout();
    return y <= height && larghezza <= width;
}

void scriviCella(QPainter& painter, const QRectF& box, const QString& text, QFont font,
                 bool intestazione)
{
    const QPaintDevice* device = painter.device();
    const double margine = box.width() * 0.04;
    const QRectF room = box.adjusted(margine, margine, -margine, -margine);
    const auto origine = [&](const QTextLayout& layout, int righe) {
        double altezza = 0;
        for (int i = 0; i < righe; ++i)
            altezza += layout.lineAt(i).height();
        return QPointF(room.left(), intestazione ? room.center().y() - altezza / 2 : room.top());
    };
    // The largest size at which the text fits whole, its words whole if it can be.
    for (const bool intere : {true, false}) {
        for (const double corpo : Corpi) {
            font.setPointSizeF(corpo);
            QTextLayout layout(text, font, device);
            layout.setTextOption(QTextOption(intestazione ? Qt::AlignHCenter : Qt::AlignLeft));
            if (disponi(layout, room.width(), room.height(), intere)) {
                layout.draw(&painter, origine(layout, layout.lineCount()));
                return;
            }
        }
    }
    // Too long for the cell at every size: the lines that fit, the last of them ending with "…".
    font.setPointSizeF(Corpi.back());
    QTextLayout layout(text, font, device);
    disponi(layout, room.width(), room.height(), false);
    int righe = 0;
    for (double altezza = 0; righe < layout.lineCount(); ++righe) {
        altezza += layout.lineAt(righe).height();
        if (altezza > room.height())
            break;
    }
    const QPointF inizio = origine(layout, righe);
    const QFontMetricsF metrics(font, device);
    painter.setFont(font);
    for (int i = 0; i < righe; ++i) {
        const QTextLine line = layout.lineAt(i);
        QString parte = text.mid(line.textStart(), i + 1 < righe ? line.textLength() : -1);
        if (i + 1 == righe)
            parte = metrics.elidedText(parte.simplified(), Qt::ElideRight, room.width());
        painter.drawText(inizio + line.position() + QPointF(0, line.ascent()), parte);
    }
}

} // namespace

double paintPrintedMap(QPainter& painter, const QRectF& area, const PrintedMap& map)
{
    const qsizetype righe = map.rows.size();
    qsizetype colonne = 0;
    for (const QStringList& r : map.rows)
        colonne = std::max(colonne, r.size());
    if (righe == 0 || colonne == 0)
        return 0;
    const double cella = std::min(area.width() / double(colonne), area.height() / double(righe));
    if (cella <= 0)
        return 0;
    const QPointF angolo(area.left() + (area.width() - cella * double(colonne)) / 2, area.top());
    const auto riquadro = [&](qsizetype c, qsizetype r) {
        return QRectF(angolo.x() + double(c) * cella, angolo.y() + double(r) * cella, cella, cella);
    };
    const QPalette palette = QApplication::style()->standardPalette();

    painter.save();
    for (qsizetype r = 0; r < righe; ++r) {
        for (qsizetype c = 0; c < colonne; ++c) {
            const bool scaffale = map.pianta.scaffale(int(c), int(r));
            const QString text = scaffale ? QString() : map.rows.at(r).value(c);
            const MapDelegate::Ruolo ruolo =
                scaffale ? MapDelegate::Ruolo::Scaffale : MapDelegate::ruolo(int(c), int(r), text);
            const QRectF box = riquadro(c, r);
            painter.fillRect(box, MapDelegate::tinta(ruolo, palette));
            if (text.isEmpty())
                continue;
            const bool intestazione = ruolo == MapDelegate::Ruolo::Intestazione;
            painter.setPen(palette.color(intestazione ? QPalette::ButtonText : QPalette::Text));
            QFont font = map.font;
            font.setBold(ruolo == MapDelegate::Ruolo::Carrello ||
                         ruolo == MapDelegate::Ruolo::Uscita);
            scriviCella(painter, box, text, font, intestazione);
        }
    }
    // The grid's lines, thin, over the tints.
    painter.setPen(QPen(palette.color(QPalette::Mid), cella / 60));
    for (qsizetype c = 0; c <= colonne; ++c)
        painter.drawLine(riquadro(c, 0).topLeft(), riquadro(c, righe).topLeft());
    for (qsizetype r = 0; r <= righe; ++r)
        painter.drawLine(riquadro(0, r).topLeft(), riquadro(colonne, r).topLeft());
    painter.restore();

    paintRoute(
        painter, map.path, 0, cella, cella / CellaModello,
        [&](QPoint c) { return riquadro(c.x(), c.y()).center(); }, palette, map.font, true);
    return cella * double(righe);
}

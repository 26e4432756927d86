#include "picksheet.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>
#include <algorithm>

namespace {

struct Column
{
    QString title;
    double widthMm; // 0: takes the room the others leave
    Qt::Alignment alignment;
};

const QList<Column>& columns()
{
    static const QList<Column> all{
        {QStringLiteral("Fatto"), 17, Qt::AlignCenter},
        {QStringLiteral("N."), 10, Qt::AlignCenter},
        {QStringLiteral("Articolo"), 0, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("Partita"), 20, Qt::AlignCenter},
        {QStringLiteral("Riga"), 16, Qt::AlignCenter},
        {QStringLiteral("Colonna"), 23, Qt::AlignCenter},
        {QStringLiteral("Kg"), 18, Qt::AlignCenter},
    };
    return all;
}

QString cellsText(QPoint cell)
{
    return QStringLiteral("riga %1, colonna %2").arg(cell.y()).arg(cell.x());
}

} // namespace

void paintPickSheet(QPainter& painter, const QRectF& page, const PickSheet& sheet,
                    const std::function<bool()>& newPage)
{
    const double mm = painter.device()->logicalDpiY() / 25.4;
    const QFont base = painter.font();
    const auto font = [&](double points, bool bold) {
        QFont f = base;
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    };
    const QColor ink(Qt::black);
    painter.save();
    painter.setPen(ink);
    double y = page.top();

    // Heading
    const auto textLine = [&](const QString& text, const QFont& f, double gapMm) {
        painter.setFont(f);
        const double h = painter.fontMetrics().height();
        painter.drawText(QRectF(page.left(), y, page.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                         text);
        y += h + gapMm * mm;
    };
    textLine(QStringLiteral("Percorso di prelievo"), font(18, true), 2);
    textLine(QStringLiteral("Data: ") + sheet.date.toString(QStringLiteral("dd/MM/yyyy")),
             font(10, false), 1);
    textLine(QStringLiteral("Partenza dal carrello: ") + cellsText(sheet.route.trolley) +
                 QStringLiteral(" — Uscita: ") + cellsText(sheet.route.exit),
             font(10, false), 5);

    // The stops, one row each, under a header row
    double fixed = 0;
    for (const Column& c : columns())
        fixed += c.widthMm * mm;
    const double flexible = std::max(20 * mm, page.width() - fixed);
    const double rowHeight = 8 * mm;
    const auto row = [&](const QStringList& texts, bool header) {
        painter.setFont(font(11, header));
        if (header)
            painter.fillRect(QRectF(page.left(), y, fixed + flexible, rowHeight),
                             QColor(0xe4, 0xe4, 0xe4));
        double x = page.left();
        for (qsizetype i = 0; i < columns().size(); ++i) {
            const Column& c = columns().at(i);
            const QRectF box(x, y, c.widthMm > 0 ? c.widthMm * mm : flexible, rowHeight);
            painter.setPen(QPen(ink, 0.25 * mm));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            const QRectF inside = box.adjusted(1.5 * mm, 0, -1.5 * mm, 0);
            if (!header && i == 0) {
                const double side = 5 * mm;
                painter.drawRect(
                    QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
            } else {
                const QString text = painter.fontMetrics().elidedText(
                    texts.value(i), Qt::ElideRight, int(inside.width()));
                painter.drawText(inside, int(c.alignment), text);
            }
            x += box.width();
        }
        y += rowHeight;
    };
    QStringList titles;
    for (const Column& c : columns())
        titles << c.title;
    row(titles, true);
    for (qsizetype i = 0; i < sheet.route.stops.size(); ++i) {
        const PickStop& s = sheet.route.stops.at(i);
        row({QString(), QString::number(i + 1), s.article, QString::number(s.lot),
             QString::number(s.row), QString::number(s.col), QString::number(s.kg)},
            false);
    }
    y += 4 * mm;
    textLine(routeSummary(sheet.route), font(12, true), 6);

    // The map with the route, as large as the rest of the page allows
    if (!sheet.map.isNull()) {
        double side = std::min(page.width(), page.bottom() - y);
        if (side < 70 * mm && newPage && newPage()) {
            y = page.top();
            side = std::min(page.width(), page.height());
        }
        if (side > 0) {
            const QSizeF size = QSizeF(sheet.map.size()).scaled(side, side, Qt::KeepAspectRatio);
            const QRectF target(page.left() + (page.width() - size.width()) / 2, y, size.width(),
                                size.height());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, sheet.map);
        }
    }
    painter.restore();
}

bool printPickSheet(QPagedPaintDevice& device, const PickSheet& sheet)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    paintPickSheet(painter, QRectF(0, 0, device.width(), device.height()), sheet,
                   [&device] { return device.newPage(); });
    return painter.end();
}

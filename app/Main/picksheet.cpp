#include "picksheet.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <vector>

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
        {QStringLiteral("Fatto"), 17, Qt::AlignHCenter},
        {QStringLiteral("N."), 10, Qt::AlignHCenter},
        {QStringLiteral("Articolo"), 0, Qt::AlignLeft},
        {QStringLiteral("Partita"), 20, Qt::AlignHCenter},
        {QStringLiteral("Riga"), 16, Qt::AlignHCenter},
        {QStringLiteral("Colonna"), 23, Qt::AlignHCenter},
        {QStringLiteral("Kg"), 18, Qt::AlignHCenter},
    };
    return all;
}

// The article's column is never narrower than this, about twenty characters of the table's
// type: on narrower paper the whole table is drawn smaller.
constexpr double LeastArticleMm = 40;

QString cellsText(QPoint cell)
{
    return QStringLiteral("riga %1, colonna %2").arg(cell.y()).arg(cell.x());
}

// A text laid out in lines of the given width, broken between words, and inside a word only
// where the word alone is wider than the line: every character is printed, none runs over.
class Block
{
public:
    Block(const QString& text, const QFont& font, double width, Qt::Alignment alignment,
          const QPaintDevice* device)
        : m_layout(text, font, device)
    {
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, m_height));
            m_height += line.height();
        }
        m_layout.endLayout();
    }

    double height() const { return m_height; }
    void draw(QPainter& painter, QPointF topLeft) const { m_layout.draw(&painter, topLeft); }

private:
    QTextLayout m_layout;
    double m_height = 0;
};

} // namespace

void paintPickSheet(QPainter& painter, const QRectF& page, const PickSheet& sheet,
                    const std::function<bool()>& newPage)
{
    const QPaintDevice* device = painter.device();
    const double mm = device->logicalDpiY() / 25.4;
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
    // A fresh page, where the device has pages; y then starts again at the top.
    const auto freshPage = [&] {
        if (!newPage || !newPage())
            return false;
        y = page.top();
        return true;
    };

    // Heading and summary: lines as wide as the page, wrapped where they are longer.
    const auto textBlock = [&](const QString& text, const QFont& f, double gapMm) {
        const Block block(text, f, page.width(), Qt::AlignLeft, device);
        if (y + block.height() > page.bottom() && y > page.top())
            freshPage();
        block.draw(painter, QPointF(page.left(), y));
        y += block.height() + gapMm * mm;
    };
    textBlock(QStringLiteral("Percorso di prelievo"), font(18, true), 2);
    textBlock(QStringLiteral("Data: ") + sheet.date.toString(QStringLiteral("dd/MM/yyyy")),
              font(10, false), 1);
    textBlock(QStringLiteral("Partenza dal carrello: ") + cellsText(sheet.route.trolley) +
                  QStringLiteral(" — Uscita: ") + cellsText(sheet.route.exit),
              font(10, false), 5);

    // The stops, one row each, under a header row that every page of the table repeats. A row
    // is as tall as its article's name needs.
    double fixedMm = 0;
    for (const Column& c : columns())
        fixedMm += c.widthMm;
    const double scale = std::min(1.0, page.width() / ((fixedMm + LeastArticleMm) * mm));
    const double flexible = page.width() - fixedMm * scale * mm;
    const auto width = [&](const Column& c) {
        return c.widthMm > 0 ? c.widthMm * scale * mm : flexible;
    };
    const double padding = 1.5 * scale * mm, leastRow = 8 * scale * mm;
    struct Row
    {
        std::vector<std::unique_ptr<Block>> cells;
        double height = 0;
    };
    const auto layRow = [&](const QStringList& texts, bool header) {
        const QFont f = font(11 * scale, header);
        Row r;
        r.height = leastRow;
        for (qsizetype i = 0; i < columns().size(); ++i) {
            const Column& c = columns().at(i);
            r.cells.push_back(std::make_unique<Block>(texts.value(i), f, width(c) - 2 * padding,
                                                      c.alignment, device));
            r.height = std::max(r.height, r.cells.back()->height() + 2 * padding);
        }
        return r;
    };
    const auto drawRow = [&](const Row& r, bool header) {
        if (header)
            painter.fillRect(QRectF(page.left(), y, page.width(), r.height),
                             QColor(0xe4, 0xe4, 0xe4));
        double x = page.left();
        for (qsizetype i = 0; i < columns().size(); ++i) {
            const QRectF box(x, y, width(columns().at(i)), r.height);
            painter.setPen(QPen(ink, 0.25 * mm));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            if (!header && i == 0) {
                const double side = 5 * scale * mm;
                painter.drawRect(
                    QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
            } else {
                const Block& b = *r.cells.at(size_t(i));
                b.draw(painter,
                       QPointF(box.left() + padding, box.top() + (box.height() - b.height()) / 2));
            }
            x += box.width();
        }
        y += r.height;
    };
    QStringList titles;
    for (const Column& c : columns())
        titles << c.title;
    const Row header = layRow(titles, true);
    drawRow(header, true);
    int rowsOnPage = 0;
    for (qsizetype i = 0; i < sheet.route.stops.size(); ++i) {
        const PickStop& s = sheet.route.stops.at(i);
        const Row r =
            layRow({QString(), QString::number(i + 1), s.article, QString::number(s.lot),
                    QString::number(s.row), QString::number(s.col), QString::number(s.kg)},
                   false);
        if (rowsOnPage > 0 && y + r.height > page.bottom() && freshPage()) {
            drawRow(header, true);
            rowsOnPage = 0;
        }
        drawRow(r, false);
        ++rowsOnPage;
    }
    y += 4 * mm;
    textBlock(routeSummary(sheet.route), font(12, true), 6);

    // The map with the route, as large as the rest of the page allows
    if (!sheet.map.isEmpty()) {
        double side = std::min(page.width(), page.bottom() - y);
        if (side < 70 * mm && freshPage())
            side = std::min(page.width(), page.height());
        if (side > 0)
            paintPrintedMap(painter, QRectF(page.left(), y, page.width(), side), sheet.map);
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

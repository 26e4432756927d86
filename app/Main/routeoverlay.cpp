#include "routeoverlay.h"

#include "app/Comune/stringgrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

RouteOverlay::RouteOverlay(StringGrid* grid)
    : QWidget(grid), m_grid(grid), m_viewport(grid->viewport())
{
    setObjectName(QStringLiteral("RouteOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_viewport->installEventFilter(this);
    const auto repaint = [this] { update(); };
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(grid->verticalHeader(), &QHeaderView::sectionResized, this, repaint);
    follow();
    hide();
}

void RouteOverlay::showPath(const RoutePath& path)
{
    m_path = path;
    m_walked = 0;
    setVisible(!m_path.cells.isEmpty());
    follow();
    update();
}

void RouteOverlay::clear()
{
    m_path = {};
    m_walked = 0;
    hide();
}

void RouteOverlay::setWalked(int walked)
{
    walked = std::clamp(walked, 0, std::max(0, int(m_path.cells.size()) - 1));
    if (walked != m_walked) {
        m_walked = walked;
        update();
    }
}

QColor RouteOverlay::colore(const QPalette& palette)
{
    // A crimson that none of the map's tints (blue, orange, green, purple) comes near.
    return palette.color(QPalette::Base).lightness() >= 128 ? QColor(0xa8, 0x00, 0x4e)
                                                            : QColor(0xff, 0x8a, 0xc4);
}

bool RouteOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport kept from the start: while the grid is being destroyed it is no scroll area
    // any more, and cannot be asked for its viewport.
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        follow();
    return QWidget::eventFilter(watched, event);
}

void RouteOverlay::follow()
{
    setGeometry(m_viewport->geometry());
    raise();
}

void RouteOverlay::clipHeaders(QPainter& painter) const
{
    // The header row and column stay in place over the cells that scroll beneath them, and so
    // over the route on those cells.
    QRegion room(rect());
    if (m_grid->verticalScrollBar()->value() > 0)
        room -= QRect(0, 0, width(), m_grid->rowHeight(0));
    if (m_grid->horizontalScrollBar()->value() > 0)
        room -= QRect(0, 0, m_grid->columnWidth(0), height());
    if (room != QRegion(rect()))
        painter.setClipRegion(room);
}

double RouteOverlay::cellSize() const
{
    return m_grid->colCount() > 1 ? m_grid->columnWidth(1) : m_grid->columnWidth(0);
}

QPointF RouteOverlay::centre(QPoint cell) const
{
    // Cells beyond the grid (a hand-edited file) lie where they would if the grid went on.
    const auto along = [this](int i, int count, auto position, auto size) {
        const int edge = std::clamp(i, 0, count - 1);
        return position(edge) + size(edge) / 2.0 + double(i - edge) * cellSize();
    };
    const double x = along(
        cell.x(), m_grid->colCount(), [this](int c) { return m_grid->columnViewportPosition(c); },
        [this](int c) { return m_grid->columnWidth(c); });
    const double y = along(
        cell.y(), m_grid->rowCount(), [this](int r) { return m_grid->rowViewportPosition(r); },
        [this](int r) { return m_grid->rowHeight(r); });
    return {x, y};
}

void RouteOverlay::paintEvent(QPaintEvent*)
{
    if (m_path.cells.isEmpty())
        return;
    QPainter painter(this);
    clipHeaders(painter);
    paintRoute(
        painter, m_path, m_walked, cellSize(), 1.0, [this](QPoint cell) { return centre(cell); },
        palette(), font());
}

void paintRoute(QPainter& painter, const RoutePath& path, int walked, double cell, double unit,
                const std::function<QPointF(QPoint)>& centre, const QPalette& palette, QFont font,
                bool numbersAsShapes)
{
    if (path.cells.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = std::max(2.5 * unit, cell / 11);
    const QColor colour = RouteOverlay::colore(palette);
    QColor halo = palette.color(QPalette::Base);

    // The walked part and the part ahead, each through the centres of the cells it passes.
    QPolygonF done, ahead;
    for (int i = 0; i < path.cells.size(); ++i) {
        const QPointF c = centre(path.cells.at(i));
        if (i <= walked && (done.isEmpty() || done.last() != c))
            done << c;
        if (i >= walked && (ahead.isEmpty() || ahead.last() != c))
            ahead << c;
    }
    const auto line = [&](const QPolygonF& points, int alpha) {
        // A thin seam of the base colour keeps the line apart from the tints it crosses; both are
        // a little transparent, so the cells' texts show through.
        QColor under = halo, over = colour;
        under.setAlpha(alpha / 2);
        over.setAlpha(alpha);
        painter.setPen(QPen(under, width + 2 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(points);
        painter.setPen(QPen(over, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(points);
    };
    // Where the walk starts: a ring, since the trolley leaves that cell.
    const QPointF start = centre(path.cells.constFirst());
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(start, cell * 0.18, cell * 0.18);
    if (done.size() > 1)
        line(done, 80);
    if (ahead.size() > 1) {
        // The line ends in an arrowhead on the exit cell's edge, leaving its text free.
        const QPointF end = ahead.last(), from = ahead.at(ahead.size() - 2);
        const double dx = end.x() - from.x(), dy = end.y() - from.y();
        const double d = std::hypot(dx, dy), size = std::max(7.0 * unit, cell * 0.3);
        const QPointF u(dx / d, dy / d), n(-u.y(), u.x());
        const QPointF tip = end - u * std::min(d / 2, cell * 0.38), base = tip - u * size;
        ahead.last() = base;
        line(ahead, 200);
        painter.setPen(QPen(halo, unit));
        painter.setBrush(colour);
        painter.drawPolygon(QPolygonF{tip, base + n * (size / 2), base - n * (size / 2)});
    }

    // The stops' badges, numbered in visiting order, side by side where stops share a cell.
    const double badge = std::clamp(cell * 0.5, 13.0 * unit, 24.0 * unit);
    font.setBold(true);
    font.setPixelSize(std::max(1, int(badge * 0.62)));
    painter.setFont(font);
    halo.setAlpha(255);
    const QColor ink = colour.lightness() >= 128 ? Qt::black : Qt::white;
    for (int s = 0; s < path.stopAt.size(); ++s) {
        const QPoint at = path.cells.at(path.stopAt.at(s));
        int before = 0;
        for (int t = 0; t < s; ++t)
            before += path.cells.at(path.stopAt.at(t)) == at;
        const QPointF corner = centre(at) - QPointF(cell / 2, cell / 2);
        const QRectF r(corner.x() + unit + before * badge * 0.85, corner.y() + unit, badge, badge);
        painter.setPen(QPen(halo, 1.5 * unit));
        painter.setBrush(colour);
        painter.drawEllipse(r);
        const QString number = QString::number(s + 1);
        if (numbersAsShapes) {
            QPainterPath shape;
            shape.addText(QPointF(), font, number);
            shape.translate(r.center() - shape.boundingRect().center());
            painter.fillPath(shape, ink);
        } else {
            painter.setPen(ink);
            painter.drawText(r, Qt::AlignCenter, number);
        }
    }
    painter.restore();
}

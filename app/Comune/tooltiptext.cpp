#include "app/Comune/tooltiptext.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTextLayout>
#include <QToolTip>

namespace {

constexpr int CaratteriPerRiga = 60;
// The tooltip's frame and margins, and a little room from the screen's edges.
constexpr int Cornice = 24;

QStringList righe(const QString& text, const QFont& font, qreal width)
{
    QStringList lines;
    for (const QString& paragraph : QString(text).remove(u'\r').split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The blanks a line breaks at would only widen it.
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            while (piece.size() > 1 && piece.back().isSpace())
                piece.chop(1);
            lines << piece;
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace

QString fittedToolTip(const QString& text, const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QFont font = QToolTip::font();
    const QFontMetricsF metrics(font);
    const QRect room = screen ? screen->availableGeometry().adjusted(0, 0, -Cornice, -Cornice)
                              : QRect(0, 0, 1024, 768);
    const qreal widest = qMax<qreal>(room.width(), metrics.maxWidth());
    qreal width = qMin(widest, metrics.averageCharWidth() * CaratteriPerRiga);
    QStringList lines = righe(text, font, width);
    // Taller than the screen: as wide as it takes, in steps of a tenth of the screen.
    while (lines.size() * metrics.lineSpacing() > room.height() && width < widest) {
        width = qMin(widest, width + widest / 10);
        lines = righe(text, font, width);
    }
    const QString wrapped = lines.join(u'\n');
    if (!Qt::mightBeRichText(wrapped))
        return wrapped;
    // Taken for markup, the text would be wrapped again at the markup's own width: kept as laid
    // out here instead.
    return QStringLiteral("<p style=\"white-space:pre\">") + wrapped.toHtmlEscaped() +
           QStringLiteral("</p>");
}

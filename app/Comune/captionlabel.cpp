/*
 * Keeps the caption as it was given beside the text on display, and works out the tooltip again
 * when the caption, the size or the font changes.
 */
#include "captionlabel.h"

#include <QEvent>
#include <QTextDocument>

void CaptionLabel::setCaption(const QString& caption)
{
    m_caption = caption;
    setText(QString(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    updateToolTip();
}

void CaptionLabel::setToolTipWhenCut(bool on)
{
    m_toolTipWhenCut = on;
    updateToolTip();
}

bool CaptionLabel::cut() const
{
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // The text is measured at the label's width with practically no limit on height, so wrapped
    // lines show up as extra height and an unbreakable long word as extra width.
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect needed = fontMetrics().boundingRect(
        QRect(room.topLeft(), QSize(room.width(), QWIDGETSIZE_MAX)), flags, text());
    return needed.width() > room.width() || needed.height() > room.height();
}

void CaptionLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

void CaptionLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateToolTip();
}

void CaptionLabel::updateToolTip()
{
    // While the option is off, a tooltip set by other code is left alone.
    if (!m_toolTipWhenCut)
        return;
    const QString whole = QString(m_caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setToolTip(!whole.trimmed().isEmpty() && cut() ? plainToolTip(whole.trimmed()) : QString());
}

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

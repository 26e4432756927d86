#include "captionlabel.h"

void CaptionLabel::setCaption(const QString& caption)
{
    m_caption = caption;
    setText(QString(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

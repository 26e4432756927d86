/*
 * Cuts texts to MaxLength code points, at once or as they grow by concatenation.
 */
#include "shortstring.h"

QString ShortString::cut(const QString& text)
{
    if (text.size() <= MaxLength)
        return text;
    qsizetype units = 0;
    // A pair counts once but advances two units: 300 pairs are cut to 510 units.
    for (qsizetype chars = 0; chars < MaxLength && units < text.size(); ++chars)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.left(units);
}

ShortString& ShortString::operator+=(const QString& more)
{
    if (m_text.size() + more.size() <= MaxLength)
        m_text += more; // short enough in code units, so short enough in characters
    else
        m_text = cut(m_text + more);
    return *this;
}

/*
 * Reads integers in one left-to-right scan in tryStrToInt; strToInt turns its refusal into an
 * exception, and strToInt16 narrows what strToInt returns.
 */
#include "conversion.h"

#include "apperror.h"

#include <limits>

bool tryStrToInt(const QString& text, qint32& value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text.at(i) == u'$') {
        base = 16;
        ++i;
    }
    // Refuses an empty text, blanks alone, and a sign or "$" with no digit after it.
    if (i == n)
        return false;

    // The magnitude may reach 2^31 for the most negative value; anything above fails at once,
    // so a long run of digits can never overflow the accumulator.
    constexpr qint64 limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return false;
    }
    // The limit above is one too high for a positive number: "2147483648" gets this far and fails
    // here, while "-2147483648" passes.
    const qint64 signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<qint32>::max())
        return false;
    // The destination is written only on success, so a refused text leaves the caller's value
    // alone.
    value = qint32(signedValue);
    return true;
}

qint32 strToInt(const QString& text)
{
    qint32 value = 0;
    if (!tryStrToInt(text, value))
        throw ConversionError(text);
    return value;
}

qint16 strToInt16(const QString& text)
{
    // "65535" gives -1 and "65536" gives 0; a value outside 32 bits still throws.
    return qint16(quint16(quint32(strToInt(text)) & 0xFFFFu));
}

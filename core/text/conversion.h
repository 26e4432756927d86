#pragma once

#include <QString>
#include <QtGlobal>

// Number to text: decimal, a leading "-" when negative, no leading zeros, no grouping.
inline QString intToStr(qint64 value)
{
    return QString::number(value);
}

// The strict text-to-integer conversion used for every number the user types or a file holds:
// leading blanks are skipped, an optional "+" or "-" follows, then decimal digits or "$" and
// hexadecimal digits of either case, and nothing after them, not even a blank. The value must
// lie within the 32-bit signed range.
// Throws ConversionError, an AppError whose message is "'<text>' is not a valid integer value",
// when the text is not such a number.
qint32 strToInt(const QString& text);

// The same conversion into a 16-bit destination, which keeps the low 16 bits of the value.
qint16 strToInt16(const QString& text);

// The same rules without the error: false when the text is not a valid integer.
bool tryStrToInt(const QString& text, qint32& value);

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// The two encodings of the program's text files: UTF-8, and Windows-1252 for files of the older
// Windows program and of spreadsheets that write it.

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing past
// U+10FFFF; the rule the decoder follows, so that what is found valid here decodes unchanged.
bool isValidUtf8(QByteArrayView bytes);

// Windows-1252: Latin-1 except 0x80..0x9F; the five bytes it leaves undefined map to the
// control characters of the same number, as Windows itself maps them.
QString fromWindows1252(QByteArrayView bytes);

// The text in Windows-1252, or nothing when a character of it has no place there.
std::optional<QByteArray> toWindows1252(const QString& text);

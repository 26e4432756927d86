/*
 * Decodes and encodes Windows-1252 and checks bytes for well-formed UTF-8. Both Windows-1252
 * directions share one table for 0x80..0x9F, so they stay inverse to each other; other bytes keep
 * their value as the code point. No state is kept between calls.
 */
#include "core/text/codifica.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Windows-1252: Latin-1 except 0x80..0x9F; the five bytes it leaves undefined map to the
// control characters of the same number, as Windows itself maps them.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // Where char is signed, a byte such as 0x80 would be negative and miss the range test
        // below.
        const auto b = static_cast<unsigned char>(byte);
        text += (b >= 0x80 && b <= 0x9F) ? QChar(Windows1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

std::optional<QByteArray> toWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += char(u);
            continue;
        }
        // The position in the table gives the byte: U+20AC is entry 0, so 0x80. U+0080 is not in
        // the table and fails, as does either half of a surrogate pair.
        const auto* found = std::find(std::begin(Windows1252High), std::end(Windows1252High), u);
        if (found == std::end(Windows1252High))
            return std::nullopt;
        bytes += char(0x80 + (found - std::begin(Windows1252High)));
    }
    return bytes;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        quint64 word;
        // Skips eight ASCII bytes at a time; memcpy allows any alignment. The byte loop handles
        // the rest.
        while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ULL) == 0))
            p += 8;
        if (p == end)
            break;
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        unsigned low = 0x80, high = 0xBF; // the range of the second byte
        // The narrowed second byte rules out overlong forms (E0, F0), surrogates (ED) and values
        // past U+10FFFF (F4).
        if (c >= 0xC2 && c <= 0xDF)
            more = 1;
        else if (c == 0xE0)
            more = 2, low = 0xA0;
        else if (c == 0xED)
            more = 2, high = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF)
            more = 2;
        else if (c == 0xF0)
            more = 3, low = 0x90;
        else if (c == 0xF4)
            more = 3, high = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3)
            more = 3;
        else
            return false;
        // The length test must come first, as it guards the reads of p[1] and p[k]: E2 82 at the
        // end has two bytes left and more = 2, so it fails.
        if (end - p <= more || p[1] < low || p[1] > high)
            return false;
        for (int k = 2; k <= more; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return false;
        p += more + 1;
    }
    return true;
}

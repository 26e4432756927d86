// The strict text-to-integer conversion against an independent reading of its rules, and the
// short string's cut, on every text: the bytes taken one character per byte, and the bytes taken
// as UTF-8.
#include "core/text/apperror.h"
#include "core/text/conversion.h"
#include "core/text/shortstring.h"
#include "verifica.h"

#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

int cifra(char16_t c, int base)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The rules read literally: blanks, an optional sign, decimal digits or "$" and hexadecimal
// digits, nothing after them, the value within the 32-bit signed range. The digits are first
// checked, then the value is built with leading zeros dropped, so that no length of input can
// overflow the check itself.
std::optional<qint32> attesa(const QString& testo)
{
    const std::u16string s = testo.toStdU16String();
    std::size_t i = s.find_first_not_of(u' ');
    if (i == std::u16string::npos)
        return std::nullopt;
    bool negativo = false;
    if (s[i] == u'+' || s[i] == u'-')
        negativo = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    }
    if (i == s.size())
        return std::nullopt;
    for (std::size_t k = i; k < s.size(); ++k)
        if (cifra(s[k], base) < 0)
            return std::nullopt;
    while (i + 1 < s.size() && s[i] == u'0')
        ++i;
    if (s.size() - i > 11)
        return std::nullopt; // more significant digits than any 32-bit value has
    qint64 valore = 0;
    for (; i < s.size(); ++i)
        valore = valore * base + cifra(s[i], base);
    if (negativo)
        valore = -valore;
    if (valore < -2147483648LL || valore > 2147483647LL)
        return std::nullopt;
    return qint32(valore);
}

void verifica(const QString& testo)
{
    const std::optional<qint32> atteso = attesa(testo);

    qint32 valore = 12345;
    const bool valido = tryStrToInt(testo, valore);
    VERIFICA(valido == atteso.has_value(),
             QStringLiteral("tryStrToInt(\"%1\") gives %2").arg(testo).arg(valido));
    if (valido)
        VERIFICA(valore == *atteso, QStringLiteral("tryStrToInt(\"%1\") = %2, expected %3")
                                        .arg(testo)
                                        .arg(valore)
                                        .arg(*atteso));
    else
        VERIFICA(valore == 12345, QStringLiteral("a rejected text changed the destination"));

    try {
        const qint32 v32 = strToInt(testo);
        VERIFICA(atteso && v32 == *atteso,
                 QStringLiteral("strToInt(\"%1\") = %2").arg(testo).arg(v32));
        const qint16 v16 = strToInt16(testo);
        VERIFICA(
            v16 == qint16(quint16(quint32(*atteso) & 0xFFFFu)),
            QStringLiteral("strToInt16(\"%1\") = %2 keeps no low 16 bits").arg(testo).arg(v16));
    } catch (const AppError& e) {
        VERIFICA(!atteso, QStringLiteral("strToInt(\"%1\") refused a valid text").arg(testo));
        VERIFICA(e.message() == u'\'' + testo + QStringLiteral("' is not a valid integer value"),
                 QStringLiteral("wrong message: %1").arg(e.message()));
    }
}

// The first 255 characters (code points) of the text, whether set at once or by concatenation.
void verificaTaglio(const QString& testo)
{
    const QList<uint> tutti = testo.toUcs4();
    const QList<uint> attesi = tutti.first(std::min<qsizetype>(tutti.size(), 255));
    const ShortString intero(testo);
    VERIFICA(intero.text().toUcs4() == attesi,
             QStringLiteral("the cut of a text of %1 characters kept %2")
                 .arg(tutti.size())
                 .arg(intero.text().toUcs4().size()));
    ShortString aPezzi;
    for (qsizetype i = 0; i < testo.size();) {
        const qsizetype pezzo = std::min<qsizetype>(testo.size() - i, 7 + i % 5);
        const qsizetype fine =
            (testo.at(i + pezzo - 1).isHighSurrogate() && i + pezzo < testo.size())
                ? i + pezzo + 1
                : i + pezzo; // never split a pair between two pieces
        aPezzi += testo.sliced(i, fine - i);
        i = fine;
    }
    VERIFICA(aPezzi == intero, QStringLiteral("concatenation cut the text elsewhere"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    for (const QString& testo :
         {QString::fromLatin1(bytes, qsizetype(size)), QString::fromUtf8(bytes, qsizetype(size))}) {
        verifica(testo);
        verificaTaglio(testo);
    }
    return 0;
}

#include "profilo.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QString NewLineEnd = QStringLiteral("\r\n");

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimmed(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool isQuoted(QStringView text)
{
    return text.size() >= 2 && isQuote(text.front()) && text.front() == text.back();
}

// The name in a header line, or nullopt when the line is no header.
std::optional<QStringView> headerName(QStringView line)
{
    const QStringView t = trimmed(line);
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt; // "[" without "]" is a damaged line, not a header
    return trimmed(t.sliced(1, close - 1));
}

// The position of the "=" of a key line, or -1 when the line holds no key.
qsizetype keyEquals(QStringView line)
{
    const QStringView t = trimmed(line);
    if (t.startsWith(u';') || t.startsWith(u'['))
        return -1;
    return line.indexOf(u'=');
}

bool isKeyLine(QStringView line, QStringView key)
{
    const qsizetype eq = keyEquals(line);
    return eq >= 0 && sameName(trimmed(line.first(eq)), trimmed(key));
}

// The value as written: quoted where the reader would otherwise change it.
QString encodedValue(const QString& value)
{
    QString v = value;
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    const bool needsQuotes =
        !v.isEmpty() && (isBlank(v.front()) || isBlank(v.back()) || isQuoted(v));
    return needsQuotes ? u'"' + v + u'"' : v;
}

// Windows-1252: Latin-1 except 0x80..0x9F; the five bytes it leaves undefined map to the
// control characters of the same number, as Windows itself maps them.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text += (b >= 0x80 && b <= 0x9F) ? QChar(Windows1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

// The text in Windows-1252, or nothing when a character of it has no place there.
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
        const auto* found = std::find(std::begin(Windows1252High), std::end(Windows1252High), u);
        if (found == std::end(Windows1252High))
            return std::nullopt;
        bytes += char(0x80 + (found - std::begin(Windows1252High)));
    }
    return bytes;
}

} // namespace

ProfileFile::ProfileFile(const QString& fileName) : m_fileName(fileName)
{
    const QFileInfo info(fileName);
    m_exists = info.exists();
    if (!m_exists)
        return;
    QFile file(fileName);
    if (info.isDir()) {
        m_readable = false;
        m_error = QStringLiteral("è una cartella, non un file");
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_readable = false;
        m_error = QStringLiteral("il file non si può leggere (%1)").arg(file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_readable = false;
        m_error = QStringLiteral("il file non si può leggere (%1)").arg(file.errorString());
        return;
    }

    m_bom = bytes.startsWith(Utf8Bom);
    // The mark is taken off here, so the decoder must keep any other U+FEFF it meets; and it
    // must be stateless, or a character cut off at the end would be dropped, not reported.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                    QStringConverter::Flag::Stateless);
    const QByteArray body = bytes.sliced(m_bom ? Utf8Bom.size() : 0);
    QString text = utf8.decode(body);
    if (utf8.hasError()) {
        text = fromWindows1252(body); // a file of the older program, or one edited with it
        m_windows1252 = true;
    }
    parse(text);
}

void ProfileFile::parse(const QString& text)
{
    m_lines.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        const qsizetype eolLength = (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ? 2 : 1;
        m_lines.push_back({text.sliced(start, i - start), text.sliced(i, eolLength)});
        i += eolLength - 1;
        start = i + 1;
    }
    if (start < n)
        m_lines.push_back({text.sliced(start), QString()});
}

qsizetype ProfileFile::findSection(QStringView section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = headerName(m_lines[i].text);
        if (name && sameName(*name, trimmed(section)))
            return qsizetype(i);
    }
    return -1;
}

qsizetype ProfileFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < qsizetype(m_lines.size()) && !headerName(m_lines[std::size_t(i)].text))
        ++i;
    return i;
}

std::optional<QString> ProfileFile::value(QStringView section, QStringView key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const QString& line = m_lines[std::size_t(i)].text;
        if (!isKeyLine(line, key))
            continue;
        QStringView v = trimmed(QStringView(line).sliced(keyEquals(line) + 1));
        if (isQuoted(v))
            v = v.sliced(1, v.size() - 2);
        return v.toString();
    }
    return std::nullopt;
}

bool ProfileFile::setValue(QStringView section, QStringView key, const QString& value)
{
    const auto hasLineBreak = [](QStringView s) { return s.contains(u'\r') || s.contains(u'\n'); };
    const QStringView k = trimmed(key);
    if (section.contains(u']') || hasLineBreak(section) || k.isEmpty() || key.contains(u'=') ||
        hasLineBreak(key) || k.startsWith(u'[') || k.startsWith(u';'))
        return false;
    m_touched = true;
    const QString encoded = encodedValue(value);

    qsizetype header = findSection(section);
    if (header < 0) {
        if (!m_lines.empty()) {
            if (m_lines.back().eol.isEmpty())
                m_lines.back().eol = NewLineEnd;
            if (!trimmed(m_lines.back().text).isEmpty())
                m_lines.push_back({QString(), NewLineEnd});
        }
        m_lines.push_back({u'[' + section.toString() + u']', NewLineEnd});
        m_lines.push_back({key.toString() + u'=' + encoded, NewLineEnd});
        return true;
    }

    const qsizetype end = sectionEnd(header);
    qsizetype after = header; // the line the new key goes after: the section's last key
    for (qsizetype i = header + 1; i < end; ++i) {
        Line& line = m_lines[std::size_t(i)];
        const qsizetype eq = keyEquals(line.text);
        if (eq < 0)
            continue;
        if (sameName(trimmed(QStringView(line.text).first(eq)), k)) {
            qsizetype valueStart = eq + 1;
            while (valueStart < line.text.size() && isBlank(line.text.at(valueStart)))
                ++valueStart;
            line.text = line.text.first(valueStart) + encoded;
            return true;
        }
        after = i;
    }
    Line& previous = m_lines[std::size_t(after)];
    if (previous.eol.isEmpty())
        previous.eol = NewLineEnd;
    m_lines.insert(m_lines.begin() + after + 1, Line{key.toString() + u'=' + encoded, NewLineEnd});
    return true;
}

void ProfileFile::remove(QStringView section, QStringView key)
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = end - 1; i > header; --i) {
        if (isKeyLine(m_lines[std::size_t(i)].text, key)) {
            m_lines.erase(m_lines.begin() + i);
            m_touched = true;
        }
    }
}

QByteArray ProfileFile::content() const
{
    QString text;
    for (const Line& line : m_lines)
        text += line.text + line.eol;
    // A file of the older program stays in its encoding, so that every byte of it that no write
    // touched stays as it was; only a text that Windows-1252 cannot hold turns it into UTF-8.
    if (m_windows1252) {
        if (const auto bytes = toWindows1252(text))
            return (m_bom ? Utf8Bom : QByteArray()) + *bytes;
    }
    return (m_bom ? Utf8Bom : QByteArray()) + text.toUtf8();
}

bool ProfileFile::failCommit(const QString& reason)
{
    m_error = reason;
    return false;
}

bool ProfileFile::commit()
{
    if (!m_readable)
        return false; // writing would lose the content that could not be read
    if (!m_touched)
        return true;

    const QFileInfo info(m_fileName);
    if (info.exists()) {
        if (info.isDir())
            return failCommit(QStringLiteral("è una cartella, non un file"));
        if (!info.isFile())
            return failCommit(QStringLiteral("non è un file ordinario"));
        // Checked on the permission bits too: the administrator may write anywhere, yet a file
        // marked read-only is not to be replaced behind the user's back.
        constexpr auto anyWrite =
            QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!info.isWritable() || !(info.permissions() & anyWrite))
            return failCommit(QStringLiteral("il file è di sola lettura"));
    } else if (!QFileInfo(info.absolutePath()).isDir()) {
        return failCommit(QStringLiteral("la cartella \"%1\" non esiste").arg(info.absolutePath()));
    }

    QSaveFile file(m_fileName); // keeps the old file's permissions
    if (!file.open(QIODevice::WriteOnly))
        return failCommit(
            QStringLiteral("non si può scrivere nella cartella (%1)").arg(file.errorString()));
    const QByteArray bytes = content();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return failCommit(QStringLiteral("la scrittura non è riuscita, forse il disco è pieno (%1)")
                              .arg(file.errorString()));
    m_exists = true;
    m_touched = false;
    m_error.clear();
    return true;
}

int profileInt(QStringView text)
{
    const QStringView t = trimmed(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    quint32 magnitude = 0;
    for (; i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9'; ++i)
        magnitude = magnitude * 10u + quint32(t.at(i).unicode() - u'0');
    return int(negative ? 0u - magnitude : magnitude);
}

QString profileCut(const QString& text, qsizetype size)
{
    qsizetype units = 0;
    for (qsizetype chars = 0; chars < size - 1 && units < text.size(); ++chars)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.first(units);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& fileName)
{
    const std::optional<QString> v = ProfileFile(fileName).value(section, key);
    return v ? profileInt(*v) : defaultValue;
}

QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, qsizetype size,
                                const QString& fileName)
{
    return profileCut(ProfileFile(fileName).value(section, key).value_or(defaultValue), size);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName, QString* error)
{
    ProfileFile file(fileName);
    if (file.readable() && !file.setValue(section, key, value)) {
        if (error)
            *error = QStringLiteral("nome di sezione o di chiave non valido");
        return false;
    }
    const bool ok = file.readable() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& fileName,
                             QString* error)
{
    ProfileFile file(fileName);
    if (file.readable())
        file.remove(section, key);
    const bool ok = file.readable() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

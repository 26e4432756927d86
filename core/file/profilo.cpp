/*
 * Reads and edits INI-style profile files while leaving untouched text as it was found. The bytes
 * stay as read, and a scan notes where each section starts. A section is decoded into lines when a
 * lookup or an edit first needs it, and just the changed ones are rebuilt when writing. Edits are
 * applied in memory at once and also queued. The commit takes a lock, reads the file again,
 * replays the queue in order on the fresh bytes and writes the result. The free functions at the
 * end do one such read or edit per call.
 */
#include "profilo.h"

#include "core/file/filesystem.h"
#include "core/text/codifica.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#include <QStringDecoder>

namespace {

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
// Used for the lines added here. Lines already in the file keep their own ends, so a file with
// bare "\n" ends becomes mixed after an insertion.
const QString NewLineEnd = QStringLiteral("\r\n");

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Strips spaces and tabs only, unlike Qt's own trimmed(): a no-break space at the end of a value,
// for instance, stays part of it.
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

// The two ends must be the same mark, so "abc' is not quoted. The size test keeps a lone quote
// from serving as both ends, which would make value() slice a negative length.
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
    // The name ends at the first "]" and what follows on the line is ignored: "[ Magazzino ] x"
    // gives "Magazzino".
    return trimmed(t.sliced(1, close - 1));
}

// The position of the "=" of a key line, or -1 when the line holds no key.
qsizetype keyEquals(QStringView line)
{
    const QStringView t = trimmed(line);
    if (t.startsWith(u';') || t.startsWith(u'['))
        return -1;
    // Searched in the untrimmed line, because callers cut the line itself at this position. The
    // first "=" counts, so "a=b=c" is key "a" with value "b=c".
    return line.indexOf(u'=');
}

bool isKeyLine(QStringView line, QStringView key)
{
    const qsizetype eq = keyEquals(line);
    return eq >= 0 && sameName(trimmed(line.first(eq)), trimmed(key));
}

// Whether the line holds the key stem + n for an n in first..last, n written in decimal without
// a sign or leading zeros.
bool isNumberedKeyLine(QStringView line, QStringView stem, int first, int last)
{
    const qsizetype eq = keyEquals(line);
    if (eq < 0)
        return false;
    const QStringView name = trimmed(line.first(eq));
    stem = trimmed(stem);
    // The name must be longer than the stem, so at least one character is left to be the number:
    // "Articolo" alone does not match stem "Articolo".
    if (name.size() <= stem.size() || !sameName(name.first(stem.size()), stem))
        return false;
    const QStringView digits = name.sliced(stem.size());
    // Nine digits at most keep n within an int without an overflow test. Refusing leading zeros
    // means "Articolo07" is another key than "Articolo7" and survives the removal of 1..10.
    if (digits.size() > 9 || (digits.size() > 1 && digits.front() == u'0'))
        return false;
    int n = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n >= first && n <= last;
}

// The value as written: quoted where the reader would otherwise change it.
QString encodedValue(const QString& value)
{
    QString v = value;
    // A line break inside a value would split it into two lines of the file. The pair is replaced
    // first so that "\r\n" becomes one space and not two.
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    // Blanks at the ends would be trimmed by the reader, and a value with quotes of its own would
    // lose them. So "a" with its quotes is written as ""a"", and value() takes off just the outer
    // pair.
    const bool needsQuotes =
        !v.isEmpty() && (isBlank(v.front()) || isBlank(v.back()) || isQuoted(v));
    return needsQuotes ? u'"' + v + u'"' : v;
}

bool hasNonAscii(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) != 0; });
}

bool hasLineBreak(QStringView s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

bool validSection(QStringView section)
{
    // The reader ends a section name at the first "]", so "A]B" would come back as "A" and the
    // section would not be found again.
    return !section.contains(u']') && !hasLineBreak(section);
}

bool validKey(QStringView key)
{
    // Refuses keys that would be written but not found again: with "=" inside, the name would be
    // cut there, and a line starting with "[" or ";" is not taken as a key line.
    const QStringView k = trimmed(key);
    return !k.isEmpty() && !key.contains(u'=') && !hasLineBreak(key) && !k.startsWith(u'[') &&
           !k.startsWith(u';');
}

// Where the lines of data[begin, size) that are section headers begin: "[" after blanks, and a
// "]" after it on the line. starts receives begin first, for the lines before any header.
void findHeaders(const char* data, qsizetype begin, qsizetype size, std::vector<qsizetype>& starts)
{
    starts.push_back(begin);
    const char* p = data + begin;
    const char* const end = data + size;
    // Gives end when the character is not found, so the results can be compared without a null
    // case.
    const auto next = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, std::size_t(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    const char* lf = next(p, '\n');
    const char* cr = next(p, '\r');
    while (p < end) {
        // The next "\n" and "\r" are searched again only once the scan has passed them. In a file
        // without "\r", cr stays at end and the bytes are not searched for it on each line, which
        // keeps the scan linear.
        if (lf < p)
            lf = next(p, '\n');
        if (cr < p)
            cr = next(p, '\r');
        const char* lineEnd = std::min(lf, cr);
        const char* q = p;
        while (q < lineEnd && (*q == ' ' || *q == '\t'))
            ++q;
        // Must accept the same lines as headerName: the other methods count on the first line of
        // each section from index 1 on being a header. Working on bytes is enough, since in UTF-8
        // and windows-1252 these ASCII bytes are not part of another character.
        if (q < lineEnd && *q == '[' && std::memchr(q, ']', std::size_t(lineEnd - q)))
            starts.push_back(p - data);
        if (lineEnd == end)
            break;
        p = lineEnd + 1;
        if (*lineEnd == '\r' && p < end && *p == '\n')
            ++p;
    }
}

} // namespace

ProfileFile::ProfileFile(const QString& fileName) : m_fileName(fileName)
{
    FileRead read = readRegularFile(fileName);
    m_exists = read.exists;
    // The object stays usable for lookups, which then see whatever bytes came with the refusal,
    // but commit() declines to write.
    if (read.outcome == FileRead::Outcome::Refused) {
        m_readable = false;
        m_error = read.error;
    }
    load(std::move(read.bytes));
}

// Replaces the content and all that was derived from it. The decoded sections and the found names
// are keyed by section index, so they must go whenever m_starts is rebuilt; edits made in memory
// go with them, and commit() replays these from m_changes.
void ProfileFile::load(QByteArray bytes)
{
    m_bytes = std::move(bytes);
    m_bom = m_bytes.startsWith(Utf8Bom);
    m_bodyStart = m_bom ? Utf8Bom.size() : 0;
    // A file of the older program, or one edited with it.
    m_windows1252 = !isValidUtf8(QByteArrayView(m_bytes).sliced(m_bodyStart));
    m_starts.clear();
    findHeaders(m_bytes.constData(), m_bodyStart, m_bytes.size(), m_starts);
    m_decoded.clear();
    m_found.clear();
}

// Keeps each line's end beside its text, so that joining them gives the same text again. "a\r\nb"
// gives "a" with "\r\n" and "b" with an empty end; a line end at the very end adds no empty line
// after it.
std::vector<ProfileFile::Line> ProfileFile::parseLines(const QString& text)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        const qsizetype eolLength = (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ? 2 : 1;
        lines.push_back({text.sliced(start, i - start), text.sliced(i, eolLength)});
        i += eolLength - 1;
        start = i + 1;
    }
    if (start < n)
        lines.push_back({text.sliced(start), QString()});
    return lines;
}

QByteArrayView ProfileFile::span(qsizetype section) const
{
    // A section added in memory starts at the end of the bytes, so its span is empty and its text
    // exists in m_decoded alone.
    const qsizetype begin = m_starts[std::size_t(section)];
    const qsizetype end =
        section + 1 < sectionCount() ? m_starts[std::size_t(section + 1)] : m_bytes.size();
    return QByteArrayView(m_bytes).sliced(begin, end - begin);
}

QString ProfileFile::decode(QByteArrayView bytes) const
{
    if (m_windows1252)
        return fromWindows1252(bytes);
    // The file's own mark is off already, so the decoder must keep any other U+FEFF it meets.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                    QStringConverter::Flag::Stateless);
    return utf8.decode(bytes);
}

// Looks in m_decoded first, because an added section has no bytes to read its header from.
// Otherwise it decodes just the first line, so that searching for a name does not decode whole
// sections. Not for section 0, whose lines may be empty.
QString ProfileFile::headerOf(qsizetype section) const
{
    std::optional<QStringView> name;
    // Declared outside the branch because name is a view into it and is read after the branch
    // ends.
    QString line;
    if (const auto it = m_decoded.find(section); it != m_decoded.end()) {
        name = headerName(it->second.lines.front().text);
    } else {
        const QByteArrayView bytes = span(section);
        qsizetype end = 0;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        line = decode(bytes.first(end));
        name = headerName(line);
    }
    return name ? name->toString() : QString();
}

// Returns the first section with the name, so a later duplicate is not reached. The search starts
// at 1, as section 0 holds the lines before any header. Misses are remembered too, as -1, which is
// why appendSection must clear m_found.
qsizetype ProfileFile::findSection(QStringView section) const
{
    const QString wanted = trimmed(section).toString();
    if (const auto it = m_found.find(wanted); it != m_found.end())
        return it->second;
    qsizetype found = -1;
    for (qsizetype i = 1; i < sectionCount() && found < 0; ++i) {
        if (sameName(headerOf(i), wanted))
            found = i;
    }
    m_found.emplace(wanted, found);
    return found;
}

// Decodes a section on first use and hands out the stored copy. Whoever edits the lines must set
// changed, otherwise visitPieces writes the old bytes and the edit is lost.
ProfileFile::Decoded& ProfileFile::decoded(qsizetype section) const
{
    auto it = m_decoded.find(section);
    if (it == m_decoded.end())
        it = m_decoded.emplace(section, Decoded{parseLines(decode(span(section))), false}).first;
    return it->second;
}

// With "[A]\r\nx=1" in the file, adding B gives "[A]\r\nx=1\r\n\r\n[B]\r\n". The caller must have
// checked that the section does not exist yet.
qsizetype ProfileFile::appendSection(QStringView section)
{
    // The file's last line gets a line end, and a blank line goes before the new header.
    const auto hasLines = [this](qsizetype i) {
        const auto it = m_decoded.find(i);
        return it != m_decoded.end() ? !it->second.lines.empty() : !span(i).isEmpty();
    };
    // Goes back over sections without lines, such as section 0 of a file that opens with a header.
    // With none left, the file is empty and the new header needs no blank line before it.
    qsizetype last = sectionCount() - 1;
    while (last >= 0 && !hasLines(last))
        --last;
    if (last >= 0) {
        Decoded& d = decoded(last);
        if (d.lines.back().eol.isEmpty()) {
            d.lines.back().eol = NewLineEnd;
            d.changed = true;
        }
        if (!trimmed(d.lines.back().text).isEmpty()) {
            d.lines.push_back({QString(), NewLineEnd});
            d.changed = true;
        }
    }
    const qsizetype added = sectionCount();
    m_starts.push_back(m_bytes.size());
    m_decoded.emplace(added, Decoded{{Line{u'[' + section.toString() + u']', NewLineEnd}}, true});
    m_found.clear();
    return added;
}

// The view points into the line stored in m_decoded, so it must be used or copied before the next
// edit. With the same key twice in a section the first one counts, as it does when apply() sets a
// value.
std::optional<QStringView> ProfileFile::rawValue(QStringView section, QStringView key) const
{
    const qsizetype index = findSection(section);
    if (index < 0)
        return std::nullopt;
    const std::vector<Line>& lines = decoded(index).lines;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i].text;
        if (isKeyLine(line, key))
            return trimmed(QStringView(line).sliced(keyEquals(line) + 1));
    }
    return std::nullopt;
}

std::optional<QString> ProfileFile::value(QStringView section, QStringView key) const
{
    std::optional<QStringView> v = rawValue(section, key);
    if (!v)
        return std::nullopt;
    if (isQuoted(*v))
        v = v->sliced(1, v->size() - 2);
    return v->toString();
}

// Tells a value written in quotes from a bare one, which value() no longer shows: x="" and x= both
// give an empty text there. False when the key is missing.
bool ProfileFile::quoted(QStringView section, QStringView key) const
{
    const std::optional<QStringView> v = rawValue(section, key);
    return v && isQuoted(*v);
}

// Runs once when an edit is requested and again for each queued edit at the commit, on content
// that may differ by then, so it looks everything up anew. Returns whether the edit did something;
// setting a value counts even when the same value was already there.
bool ProfileFile::apply(const Change& change)
{
    qsizetype index = findSection(change.section);
    if (change.kind == Change::Kind::AddSection) {
        if (index >= 0)
            return false;
        appendSection(change.section);
        return true;
    }
    if (change.kind == Change::Kind::Remove || change.kind == Change::Kind::RemoveNumbered) {
        if (index < 0)
            return false;
        Decoded& d = decoded(index);
        bool found = false;
        // Backwards, so that erasing a line does not move those still to be checked, and down to
        // 1, so that the header stays. It does not stop at the first match: a duplicate left
        // behind would become the key's value at the next read.
        for (qsizetype i = qsizetype(d.lines.size()) - 1; i >= 1; --i) {
            const QString& line = d.lines[std::size_t(i)].text;
            if (change.kind == Change::Kind::Remove
                    ? isKeyLine(line, change.key)
                    : isNumberedKeyLine(line, change.key, change.first, change.last)) {
                d.lines.erase(d.lines.begin() + i);
                found = true;
            }
        }
        d.changed = d.changed || found;
        return found;
    }

    const QString encoded = encodedValue(change.value);
    const QString newLine = change.key + u'=' + encoded;
    if (index < 0) {
        index = appendSection(change.section);
        decoded(index).lines.push_back({newLine, NewLineEnd});
        return true;
    }
    Decoded& d = decoded(index);
    d.changed = true;
    std::size_t after = 0; // the line the new key goes after: the section's last key
    for (std::size_t i = 1; i < d.lines.size(); ++i) {
        Line& line = d.lines[i];
        const qsizetype eq = keyEquals(line.text);
        if (eq < 0)
            continue;
        if (sameName(trimmed(QStringView(line.text).first(eq)), trimmed(change.key))) {
            // The key's spelling and the blanks around "=" are kept: setting "Righe = 20" to 30
            // gives "Righe = 30".
            qsizetype valueStart = eq + 1;
            while (valueStart < line.text.size() && isBlank(line.text.at(valueStart)))
                ++valueStart;
            line.text = line.text.first(valueStart) + encoded;
            return true;
        }
        // Comments and blank lines do not move it, so a new key goes above the blank lines that
        // separate this section from the next. In a section without keys it stays 0 and the key
        // goes right below the header.
        after = i;
    }
    Line& previous = d.lines[after];
    // The line may be the file's last one, without a line end; the new key would otherwise be
    // joined to it.
    if (previous.eol.isEmpty())
        previous.eol = NewLineEnd;
    d.lines.insert(d.lines.begin() + qsizetype(after) + 1, Line{newLine, NewLineEnd});
    return true;
}

// False means a name the file cannot hold, and nothing is queued then. A true result concerns the
// content in memory; the file changes at commit().
bool ProfileFile::setValue(QStringView section, QStringView key, const QString& value)
{
    if (!validSection(section) || !validKey(key))
        return false;
    m_changes.push_back({Change::Kind::Set, section.toString(), key.toString(), value});
    apply(m_changes.back());
    m_effective = true;
    return true;
}

void ProfileFile::remove(QStringView section, QStringView key)
{
    // Kept even when it finds nothing: the file read again at the commit may hold the key.
    m_changes.push_back({Change::Kind::Remove, section.toString(), key.toString(), QString()});
    // apply() stands on the left of ||, because on the right it would be skipped once m_effective
    // is true.
    m_effective = apply(m_changes.back()) || m_effective;
}

void ProfileFile::removeNumbered(QStringView section, QStringView stem, int first, int last)
{
    Change change{Change::Kind::RemoveNumbered, section.toString(), stem.toString(), QString()};
    change.first = first;
    change.last = last;
    m_changes.push_back(std::move(change));
    m_effective = apply(m_changes.back()) || m_effective;
}

// True also when the section is already there; false is kept for a name that cannot be written.
bool ProfileFile::addSection(QStringView section)
{
    if (!validSection(section))
        return false;
    m_changes.push_back({Change::Kind::AddSection, section.toString(), QString(), QString()});
    m_effective = apply(m_changes.back()) || m_effective;
    return true;
}

// Calls visit(bytes, text) for the pieces of the file in order: the bytes read of a run of
// unchanged sections (text null), or a changed section's text (bytes empty).
template <typename Visit> bool ProfileFile::visitPieces(Visit&& visit) const
{
    qsizetype runStart = m_bodyStart;
    // Depends on m_decoded giving the sections by rising index, the order of their bytes, since
    // runStart moves only forward.
    for (const auto& [index, d] : m_decoded) {
        if (!d.changed)
            continue;
        const qsizetype begin = m_starts[std::size_t(index)];
        if (begin > runStart &&
            !visit(QByteArrayView(m_bytes).sliced(runStart, begin - runStart), nullptr))
            return false;
        QString text;
        for (const Line& line : d.lines)
            text += line.text + line.eol;
        if (!visit(QByteArrayView(), &text))
            return false;
        // Skips the old bytes of the changed section, which its text has replaced. For an added
        // section this is zero bytes.
        runStart = begin + span(index).size();
    }
    if (m_bytes.size() > runStart)
        return visit(QByteArrayView(m_bytes).sliced(runStart), nullptr);
    return true;
}

// Must be settled before the first byte goes out, as one file cannot mix two encodings. A single
// changed section that does not fit windows-1252, say with a Greek omega, turns the whole file
// into UTF-8.
bool ProfileFile::windows1252Output() const
{
    if (!m_windows1252)
        return false;
    // Bytes that are valid UTF-8 and not plain ASCII would be read back as UTF-8, and so as
    // other characters than the ones written.
    bool readsAsUtf8 = true, nonAscii = false;
    const auto look = [&](QByteArrayView bytes) {
        if (readsAsUtf8) {
            readsAsUtf8 = isValidUtf8(bytes);
            nonAscii = nonAscii || hasNonAscii(bytes);
        }
    };
    const bool fits = visitPieces([&](QByteArrayView bytes, const QString* text) {
        if (!text) {
            look(bytes);
            return true;
        }
        const std::optional<QByteArray> encoded = toWindows1252(*text);
        if (encoded)
            look(*encoded);
        return encoded.has_value();
    });
    // A result of plain ASCII stays true, being the same bytes in both encodings. One whose only
    // non-ASCII bytes are C3 A8 gives false: meant as two characters, they would be read back as
    // one "è".
    return fits && !(readsAsUtf8 && nonAscii);
}

template <typename Sink> bool ProfileFile::writeContent(Sink&& sink) const
{
    const bool windows1252 = windows1252Output();
    if (m_bom && !sink(QByteArrayView(Utf8Bom)))
        return false;
    return visitPieces([&](QByteArrayView bytes, const QString* text) {
        // The dereference relies on windows1252Output(), which is true only after it has encoded
        // each changed text.
        if (text)
            return sink(windows1252 ? *toWindows1252(*text) : text->toUtf8());
        if (!m_windows1252 || windows1252)
            return sink(bytes);
        // A file of the older program that turns into UTF-8, a piece at a time.
        constexpr qsizetype Piece = 1 << 16;
        // One byte is one character in windows-1252, so a cut cannot split one. 150000 bytes go
        // out as 65536, 65536 and 18928, without a converted copy of the whole run in memory.
        for (qsizetype at = 0; at < bytes.size(); at += Piece) {
            if (!sink(
                    fromWindows1252(bytes.sliced(at, std::min(Piece, bytes.size() - at))).toUtf8()))
                return false;
        }
        return true;
    });
}

QByteArray ProfileFile::content() const
{
    QByteArray bytes;
    writeContent([&bytes](QByteArrayView piece) {
        bytes.append(piece);
        return true;
    });
    return bytes;
}

bool ProfileFile::failCommit(const QString& reason)
{
    m_error = reason;
    return false;
}

// On failure the queued edits are kept, so a later call can try them again, unless the file could
// not be read: m_readable then stays false and further calls fail at once. With nothing effective
// queued it succeeds without taking the lock.
bool ProfileFile::commit(int lockWaitMs)
{
    if (!m_readable)
        return false; // writing would lose the content that could not be read
    if (!m_effective)
        return true;

    FileReplacement replacement(m_fileName);
    if (!replacement.begin(lockWaitMs))
        return failCommit(replacement.error());

    // Under the lock, the freshest bytes: another program may have changed the file since it
    // was read. What was read before goes first, so that one copy of the file is held at most.
    load(QByteArray());
    FileRead fresh = readRegularFile(replacement.target());
    m_exists = fresh.exists;
    if (fresh.outcome == FileRead::Outcome::Refused) {
        m_readable = false;
        return failCommit(fresh.error);
    }
    load(std::move(fresh.bytes));
    // Replayed in the order requested, since a removal followed by a set of the same key differs
    // from the reverse.
    bool changed = false;
    for (const Change& change : m_changes)
        changed = apply(change) || changed;

    // The fresh file may already be as wanted, for instance when another program has removed the
    // same key; it is then left unwritten.
    if (changed) {
        if (!replacement.open(fresh) ||
            !writeContent([&](QByteArrayView piece) { return replacement.write(piece); }) ||
            !replacement.commit())
            return failCommit(replacement.error());
        m_exists = true;
    }
    // Cleared only after success. Edits left here would be replayed by the next commit and could
    // undo what another program wrote in between.
    m_changes.clear();
    m_effective = false;
    m_error.clear();
    return true;
}

// Reads an optional sign and the digits up to the first other character: "12abc" gives 12, "-5"
// gives -5, "abc" and an empty text give 0.
int profileInt(QStringView text)
{
    const QStringView t = trimmed(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    // Unsigned, so that too many digits wrap around instead of overflowing an int: "4294967297"
    // gives 1.
    quint32 magnitude = 0;
    for (; i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9'; ++i)
        magnitude = magnitude * 10u + quint32(t.at(i).unicode() - u'0');
    return int(negative ? 0u - magnitude : magnitude);
}

// Size counts a closing null as a C buffer would, so at most size - 1 characters remain: "abc"
// with size 3 gives "ab", and a size of 1 or less gives an empty text. A surrogate pair counts as
// one character and is not cut in half.
QString profileCut(const QString& text, qsizetype size)
{
    qsizetype units = 0;
    for (qsizetype chars = 0; chars < size - 1 && units < text.size(); ++chars)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.first(units);
}

// The default stands for a missing key only; a key with an empty or non-numeric value gives 0.
// Each call reads the file again, so a single ProfileFile suits many keys better.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& fileName)
{
    const std::optional<QString> v = ProfileFile(fileName).value(section, key);
    return v ? profileInt(*v) : defaultValue;
}

// The default is cut to size as well, just like a value found in the file.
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
    // An unreadable file skips the edit and falls through to the end, so the caller gets the read
    // error and not the one about names.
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

// Deleting a key that is not in the file succeeds, because commit() then has nothing to do.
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

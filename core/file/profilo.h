#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <map>
#include <optional>
#include <vector>

// Initialisation files ("[Section]" headers, "Key=Value" lines) read and changed without
// disturbing anything else in them: other sections, comments, blank lines, spacing, order and
// line ends stay byte for byte as they were.
//
// Reading rules, the ones hand-edited files rely on:
// - section and key names match without regard to letter case;
// - blanks (spaces, tabs) around section names, keys and values are ignored;
// - one pair of matching quotes (" or ') around a value is removed;
// - a header is "[" name "]" (anything after the "]" is ignored); a line whose first non-blank
//   character is ";" is a comment; a line without "=", or one that starts with "[" but is no
//   header, holds no key; keys before the first header belong to no section;
// - of duplicate sections the first is the one used, and of duplicate keys in it the first;
// - CR LF, LF and a lone CR all end a line;
// - the text is UTF-8, with or without a byte-order mark; a file that is not valid UTF-8 is read
//   as Windows-1252.
//
// Writing rules:
// - a key that exists gets its new value in place (the key, the "=" and the blanks after it stay);
// - a new key goes after the last key of its section, or right after the header when the section
//   has none; a missing section is added at the end, after a blank line; a missing file is
//   created; every new line ends with CR LF;
// - a value with blanks at either end, or one that is itself wrapped in matching quotes, is
//   written in double quotes so that it reads back unchanged; a line break inside a value is
//   written as a blank, since a value cannot span lines;
// - the file is written in UTF-8 (keeping a byte-order mark that was there), except that a file
//   read as Windows-1252 stays Windows-1252 while every character of it fits there and its bytes
//   would not read back as UTF-8, so that its untouched bytes stay as they were; a text beyond
//   Windows-1252, or bytes that a reader would take for UTF-8, turn the file into UTF-8;
// - a commit re-reads the file under a lock kept beside it, applies the changes made since to
//   those freshest bytes and replaces the file in one step: a new file is written beside it,
//   flushed to the disk, given the old file's permissions, owner and group (where the user may)
//   and renamed over it. On any failure the old file stays byte for byte as it was and no
//   temporary file is left. A symbolic link is followed to the file it leads to; a hard link is
//   not followed (the name given gets the new file, other names keep the old one).
//
// Only regular files (or links to them) are read or replaced: a folder, a named pipe, a device
// or a socket is refused at once, never opened. Sections other than the ones asked for are kept
// as the bytes read and never decoded or copied, so a large file costs about its own size.
class ProfileFile
{
public:
    // Reads fileName. A missing file reads as empty. A file that exists but cannot be read, or
    // one whose existence cannot be known, leaves readable() false; it then answers no key and
    // commit() refuses to write.
    explicit ProfileFile(const QString& fileName);

    const QString& fileName() const { return m_fileName; }
    // The file is there (false also when that could not be known).
    bool exists() const { return m_exists; }
    bool readable() const { return m_readable; }

    // Italian reason of the last failure (reading or commit), e.g. "il file è di sola lettura".
    const QString& errorString() const { return m_error; }

    // The value of key in section, after the reading rules above; nullopt when the section or
    // the key is missing. An empty value ("Key=") is present and empty.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // The key's value is written in a pair of matching quotes (which value() takes off).
    bool quoted(QStringView section, QStringView key) const;

    // Sets key in section to value in memory. section must not contain "]" or a line break,
    // key must not be empty nor contain "=" or a line break, nor start with "[" or ";";
    // false, with nothing changed, when they do.
    bool setValue(QStringView section, QStringView key, const QString& value);

    // Removes every line of key in the first section named section (the lines a reader could
    // find after the first is gone); nothing happens when there is none. The header stays.
    void remove(QStringView section, QStringView key);

    // Removes, as remove() does, every key stem + n of section for n in first..last, n written in
    // decimal without a sign or leading zeros ("Articolo11", not "Articolo011"): one pass over
    // the section instead of one for each key.
    void removeNumbered(QStringView section, QStringView stem, int first, int last);

    // Adds the header of section at the end when the file has no such section, so that a commit
    // leaves at least the header; false, with nothing changed, for a name setValue() refuses.
    bool addSection(QStringView section);

    // The bytes a commit writes: the file as changed so far.
    QByteArray content() const;

    // Writes the file when a change was made since it was read (see the writing rules), waiting
    // up to lockWaitMs for another program's save of the same file to end; true when there was
    // nothing to write. On failure: false, errorString() says why, and the file on disk is
    // unchanged.
    bool commit(int lockWaitMs = DefaultLockWaitMs);

    static constexpr int DefaultLockWaitMs = 3000;

private:
    struct Line
    {
        QString text; // without its line end
        QString eol;  // "\r\n", "\n", "\r", or empty for a last line without one
    };
    // A section decoded into lines, the header first (none for the lines before the first one).
    struct Decoded
    {
        std::vector<Line> lines;
        bool changed = false; // differs from the bytes read: written from the lines
    };
    struct Change
    {
        enum class Kind { Set, Remove, RemoveNumbered, AddSection } kind;
        QString section, key, value; // RemoveNumbered: key is the stem
        int first = 0, last = -1;    // RemoveNumbered: the numbers
    };

    static std::vector<Line> parseLines(const QString& text);
    void load(QByteArray bytes);
    bool apply(const Change& change);
    qsizetype sectionCount() const { return qsizetype(m_starts.size()); }
    QByteArrayView span(qsizetype section) const; // the bytes read of a section
    QString decode(QByteArrayView bytes) const;
    QString headerOf(qsizetype section) const;        // the name in its header line
    qsizetype findSection(QStringView section) const; // index, or -1
    Decoded& decoded(qsizetype section) const;
    qsizetype appendSection(QStringView section);
    std::optional<QStringView> rawValue(QStringView section, QStringView key) const;
    template <typename Visit> bool visitPieces(Visit&& visit) const;
    bool windows1252Output() const;
    template <typename Sink> bool writeContent(Sink&& sink) const;
    bool failCommit(const QString& reason);

    QString m_fileName;
    QByteArray m_bytes;              // the file as read, byte-order mark included
    qsizetype m_bodyStart = 0;       // after the byte-order mark
    std::vector<qsizetype> m_starts; // where each section's bytes begin; [0]: before any header
    mutable std::map<qsizetype, Decoded> m_decoded; // the sections read or changed
    mutable std::map<QString, qsizetype> m_found;   // findSection()'s answers
    std::vector<Change> m_changes; // since the last commit, replayed on the freshest bytes
    bool m_effective = false;      // one of them changed the file as read: a commit writes
    bool m_exists = false;
    bool m_readable = true;
    bool m_bom = false;         // the file began with a UTF-8 byte-order mark
    bool m_windows1252 = false; // the file was not UTF-8, and was read as Windows-1252
    QString m_error;
};

// The integer reading of a value: blanks skipped, an optional sign, then the leading decimal
// digits ("12abc" is 12, "abc" and "" are 0). Past 32 bits the value wraps around.
int profileInt(QStringView text);

// The first size - 1 characters of text (characters as code points; a pair of surrogates is
// never split). size 0 or less gives an empty text.
QString profileCut(const QString& text, qsizetype size);

// The three calls of the private-profile interface, each reading or writing the file once.

// The key's value read as an integer (see profileInt); defaultValue when the file, the section
// or the key is missing, or the file cannot be read.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& fileName);

// The key's value cut to size - 1 characters; defaultValue, cut the same way, when the file,
// the section or the key is missing, or the file cannot be read.
QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, qsizetype size,
                                const QString& fileName);

// Sets key in section to value; false when the file could not be read or written, with the
// Italian reason in *error when error is given. The file is unchanged on failure.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName, QString* error = nullptr);

// Removes key from section (see ProfileFile::remove); true when there was nothing to remove.
// A missing file is not created.
bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& fileName,
                             QString* error = nullptr);

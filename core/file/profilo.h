#pragma once

#include <QString>
#include <QStringView>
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
//   read as Windows-1252 stays Windows-1252 while every character of it fits there, so that its
//   untouched bytes stay as they were; a text beyond Windows-1252 turns the file into UTF-8.
// - the new content replaces the old file in one step (a temporary file beside it renamed over
//   it), keeping the old file's permissions; on any failure the old file stays as it was.
class ProfileFile
{
public:
    // Reads fileName. A missing file reads as empty. A file that exists but cannot be read
    // leaves readable() false; it then answers no key and commit() refuses to write.
    explicit ProfileFile(const QString& fileName);

    const QString& fileName() const { return m_fileName; }
    bool exists() const { return m_exists; }
    bool readable() const { return m_readable; }

    // Italian reason of the last failure (reading or commit), e.g. "il file è di sola lettura".
    const QString& errorString() const { return m_error; }

    // The value of key in section, after the reading rules above; nullopt when the section or
    // the key is missing. An empty value ("Key=") is present and empty.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // Sets key in section to value in memory. section must not contain "]" or a line break,
    // key must not be empty nor contain "=" or a line break, nor start with "[" or ";";
    // false, with nothing changed, when they do.
    bool setValue(QStringView section, QStringView key, const QString& value);

    // Removes every line of key in the first section named section (the lines a reader could
    // find after the first is gone); nothing happens when there is none. The header stays.
    void remove(QStringView section, QStringView key);

    // The bytes a commit writes: the file as changed so far.
    QByteArray content() const;

    // Writes the file when setValue() or a removal that found a key was called since it was
    // read; true when there was nothing to write. On failure: false, errorString() says why,
    // and the file on disk is unchanged.
    bool commit();

private:
    struct Line
    {
        QString text; // without its line end
        QString eol;  // "\r\n", "\n", "\r", or empty for a last line without one
    };

    void parse(const QString& text);
    qsizetype findSection(QStringView section) const; // index of the header line, or -1
    qsizetype sectionEnd(qsizetype header) const;     // index of the next header, or size
    bool failCommit(const QString& reason);

    QString m_fileName;
    std::vector<Line> m_lines;
    bool m_exists = false;
    bool m_readable = true;
    bool m_bom = false;         // the file began with a UTF-8 byte-order mark
    bool m_windows1252 = false; // the file was not UTF-8, and was read as Windows-1252
    bool m_touched = false;     // there is something to write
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

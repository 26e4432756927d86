#pragma once

#include <QString>

// A text of at most 255 characters. Every write into it keeps the first 255 characters and
// drops the rest; that is no error. Characters are counted as code points, so a name with
// accented letters is cut after as many letters as a plain one, and a pair of surrogates is
// never split.
class ShortString
{
public:
    static constexpr qsizetype MaxLength = 255;

    ShortString() = default;
    ShortString(const QString& text) : m_text(cut(text)) {}
    ShortString(const char* text) : m_text(cut(QString::fromUtf8(text))) {}

    const QString& text() const noexcept { return m_text; }
    operator const QString&() const noexcept { return m_text; }
    bool isEmpty() const noexcept { return m_text.isEmpty(); }

    ShortString& operator+=(const QString& more);
    friend ShortString operator+(ShortString left, const QString& right) { return left += right; }

    friend bool operator==(const ShortString& a, const ShortString& b) = default;

    // The first MaxLength characters of text.
    static QString cut(const QString& text);

private:
    QString m_text;
};

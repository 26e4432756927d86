#pragma once

#include <QString>
#include <exception>

// An error raised inside an event handler: it ends the handler at once and is shown to the user
// by the application-wide error report (see errorreport.h), which adds the final period.
class AppError : public std::exception
{
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The error of the strict text-to-integer conversion (see conversion.h), with the text that is
// no number, so that a caller whose message must be its own can say it in its own words.
class ConversionError : public AppError
{
public:
    explicit ConversionError(const QString& text)
        : AppError(QStringLiteral("'%1' is not a valid integer value").arg(text)), m_text(text)
    {
    }

    const QString& text() const noexcept { return m_text; }

private:
    QString m_text;
};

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

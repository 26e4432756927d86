#pragma once

#include <QString>
#include <utility>

// The application-wide error report: a message box with the application title (cut to 63
// characters) as caption, the stop icon, one OK button and the message followed by ".".
void reportError(const QString& message);

// Reports the exception being handled (for use inside a catch block only).
void reportCurrentException() noexcept;

// Runs an event handler so that no exception leaves it: an error ends the handler where it was
// raised, what the handler did before stays done, and the error is reported. Every handler is
// entered through this, so no exception ever crosses Qt's event dispatch.
template <typename F> void guarded(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        reportCurrentException();
    }
}

// A slot that runs method of object through guarded(), for connect().
template <typename T> auto handler(T* object, void (T::*method)())
{
    return [object, method] { guarded([&] { (object->*method)(); }); };
}

/*
 * Brings errors to the user: the exception in flight is rethrown to learn its type, turned into a
 * text and handed to the message box.
 */
#include "errorreport.h"

#include "app/Comune/dialogs.h"
#include "core/text/apperror.h"
#include "core/text/apptitle.h"

#include <QApplication>
#include <exception>
#include <new>

void reportError(const QString& message)
{
    Dialogs::current().message(QApplication::activeWindow(), ApplicationTitle.left(63),
                               message + u'.', MessageType::Error, {MessageButton::Ok});
}

void reportCurrentException() noexcept
{
    try {
        try {
            // Rethrows the exception the caller is handling, so that the clauses below can sort it
            // by type; with none in flight this would end in std::terminate().
            throw;
        } catch (const AppError& e) {
            reportError(e.message());
        } catch (const std::bad_alloc&) {
            reportError(QStringLiteral("Memoria insufficiente"));
        } catch (const std::exception& e) {
            reportError(QStringLiteral("Errore imprevisto: %1").arg(QString::fromUtf8(e.what())));
        } catch (...) {
            reportError(QStringLiteral("Errore imprevisto"));
        }
    } catch (...) {
        // The report itself failed (no memory for a dialog): nothing more can be shown.
    }
}

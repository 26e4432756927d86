#pragma once

#include <QList>
#include <QString>

class QPrinter;
class QWidget;

// The modal dialogs the program shows go through this seam: the program uses the real Qt
// dialogs, a test installs a scripted stand-in that answers them.

enum class MessageType { Error, Information, Warning };
enum class MessageButton { Ok = 1, Cancel = 2 };
using MessageButtons = QList<MessageButton>;

// The answers to the question before unsaved changes would be lost.
enum class SaveChoice { Save, Discard, Cancel };

// The answers to the question whether to recover a warehouse left unsaved: "Recupera",
// "Scarta", "Più tardi".
enum class RecoveryChoice { Recover, Discard, Later };

// A file dialog's settings, kept between runs as a dialog component keeps them.
struct FileDialogSettings
{
    QString defaultExt;  // added to a typed name without a suffix, e.g. "mag"
    QString filter;      // "Description|pattern|Description|pattern|..."
    int filterIndex = 1; // the choice preselected, counted from 1
    QString fileName;    // the name the dialog opens with; the confirmed name afterwards
    QString directory;   // the folder the dialog opens in; empty for the working folder
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Shows a modal message and returns the button that closed it. While the application is
    // ending (see quitRequested()) the answer is Cancel at once, without showing anything.
    virtual MessageButton message(QWidget* parent, const QString& caption, const QString& text,
                                  MessageType type, const MessageButtons& buttons) = 0;

    // Asks whether to save the unsaved changes before they would be lost, with Qt's standard
    // Save, Don't save and Cancel buttons (in Italian: "Salva", "Non salvare", "Annulla").
    virtual SaveChoice askToSave(QWidget* parent, const QString& caption, const QString& text) = 0;

    // Asks whether to recover a warehouse that a program left unsaved when it did not end
    // normally; detail says more in a smaller text. Later when the application is ending, and
    // for a seam that does not answer it, so that nothing is lost.
    virtual RecoveryChoice askToRecover(QWidget* parent, const QString& caption,
                                        const QString& text, const QString& detail);

    // Asks, before a save, whether to replace a file that another program changed since the
    // work about to be saved into it started; detail says more in a smaller text. Its buttons:
    // "Sostituisci" and "Annulla", the default. False (nothing is replaced) when the application
    // is ending, and for a seam that does not answer it.
    virtual bool askToReplace(QWidget* parent, const QString& caption, const QString& text,
                              const QString& detail);

    // Run a file dialog; true when the user confirmed a file name, which is then in
    // settings.fileName. The save dialog never asks before an existing file is written into,
    // the open dialog does not insist that the file exist.
    virtual bool openFile(QWidget* parent, FileDialogSettings& settings) = 0;
    virtual bool saveFile(QWidget* parent, FileDialogSettings& settings) = 0;

    // Runs the print dialog on printer; true when the user confirmed, and printer is then set to
    // the chosen printer or PDF file. While the application is ending the answer is false.
    virtual bool print(QWidget* parent, QPrinter& printer) = 0;

    // The dialogs in use: the real ones unless a test installed its own (nullptr restores them).
    static Dialogs& current();
    static void install(Dialogs* dialogs);
};

// Shows an expected condition the program reports itself (an error or information message with
// its own buttons). Caption: "Errore", "Informazione" or "Avviso" after the type.
MessageButton showMessage(const QString& text, MessageType type, const MessageButtons& buttons);

// The application's end: a quit request is posted to the main loop, and from then on every
// message answers Cancel at once so that nothing keeps the program from ending.
void requestQuit();
bool quitRequested();
void clearQuitRequest(); // for tests, which run many programs in one process

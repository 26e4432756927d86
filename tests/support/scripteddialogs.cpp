/*
 * Answers the program's dialogs from queues without showing anything. Each call first records what
 * was asked, then runs the hook if there is one, and last takes the next scripted answer or the
 * default of an empty queue. Only message and print look at the quit request.
 */
#include "scripteddialogs.h"

#include <QPrinter>

MessageButton ScriptedDialogs::message(QWidget*, const QString& caption, const QString& text,
                                       MessageType type, const MessageButtons& buttons)
{
    // While the program is quitting, a message is neither recorded nor does it use up a scripted
    // answer.
    if (quitRequested())
        return MessageButton::Cancel;
    messages.append({caption, text, type, buttons});
    // The hook runs before the answer is taken, so it can still queue the answer to this very
    // message.
    if (onMessage)
        onMessage(messages.constLast());
    return answers.isEmpty() ? MessageButton::Ok : answers.dequeue();
}

SaveChoice ScriptedDialogs::askToSave(QWidget*, const QString&, const QString& text)
{
    savePrompts.append(text);
    if (onSavePrompt)
        onSavePrompt();
    return saveAnswers.isEmpty() ? SaveChoice::Discard : saveAnswers.dequeue();
}

RecoveryChoice ScriptedDialogs::askToRecover(QWidget*, const QString&, const QString& text,
                                             const QString& detail)
{
    recoveryPrompts.append(text + u'\n' + detail);
    return recoveryAnswers.isEmpty() ? RecoveryChoice::Later : recoveryAnswers.dequeue();
}

bool ScriptedDialogs::askToReplace(QWidget*, const QString&, const QString& text,
                                   const QString& detail)
{
    replacePrompts.append(text + u'\n' + detail);
    // The empty check must come first, since dequeue needs a queue with something in it.
    return !replaceAnswers.isEmpty() && replaceAnswers.dequeue();
}

bool ScriptedDialogs::openFile(QWidget*, FileDialogSettings& settings)
{
    return answerFile(settings);
}

bool ScriptedDialogs::saveFile(QWidget*, FileDialogSettings& settings)
{
    return answerFile(settings);
}

bool ScriptedDialogs::print(QWidget*, QPrinter& printer)
{
    ++printDialogs;
    pdfOffers << printer.outputFileName();
    // The dialog is counted and its answer used up even when a quit request then cancels it. An
    // empty queue and a queued nullopt both mean cancel.
    const std::optional<QString> answer = pdfs.isEmpty() ? std::nullopt : pdfs.dequeue();
    if (quitRequested() || !answer)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*answer);
    if (paper) {
        printer.setPageSize(*paper);
        printer.setPageOrientation(orientation);
    }
    return true;
}

bool ScriptedDialogs::answerFile(FileDialogSettings& settings)
{
    // Recorded before the answer goes in, so the list keeps the file name the program offered.
    fileDialogs.append(settings);
    const std::optional<QString> answer = files.isEmpty() ? std::nullopt : files.dequeue();
    if (!answer)
        return false;
    settings.fileName = *answer;
    return true;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList all;
    for (const Message& m : messages)
        all << m.text;
    return all;
}

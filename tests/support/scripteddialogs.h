#pragma once

#include "app/Comune/dialogs.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QQueue>
#include <QString>
#include <functional>
#include <optional>

// Stands in for the real modal dialogs while installed: it records every message and file
// dialog the program shows and answers them from scripts (OK, or no file and no printing, when a
// script ran dry).
class ScriptedDialogs : public Dialogs
{
public:
    struct Message
    {
        QString caption;
        QString text;
        MessageType type;
        MessageButtons buttons;
    };

    ScriptedDialogs() { Dialogs::install(this); }
    ~ScriptedDialogs() override { Dialogs::install(nullptr); }

    QList<Message> messages;
    QQueue<MessageButton> answers;                 // the next message's answer
    std::function<void(const Message&)> onMessage; // runs while a message is "open"

    // The unsaved-changes question: the texts asked, and the answers; "Non salvare" (Discard)
    // when the script ran dry, so that a test that does not care goes on as if nothing was asked.
    QStringList savePrompts;
    QQueue<SaveChoice> saveAnswers;
    std::function<void()> onSavePrompt; // runs while the question is "open"

    // The question whether to recover a warehouse left unsaved: the texts asked (with their
    // detail after a line break), and the answers; "Più tardi" (Later) when the script ran dry.
    QStringList recoveryPrompts;
    QQueue<RecoveryChoice> recoveryAnswers;

    // The question before a file another program changed is replaced: the texts asked (with
    // their detail after a line break), and the answers; "Annulla" (false) when the script ran
    // dry.
    QStringList replacePrompts;
    QQueue<bool> replaceAnswers;

    QList<FileDialogSettings> fileDialogs; // the settings each file dialog opened with
    QQueue<std::optional<QString>> files;  // the next file dialog's answer; nullopt cancels

    int printDialogs = 0;                // how many print dialogs were run
    QStringList pdfOffers;               // the PDF file each print dialog opened with, "" none
    QQueue<std::optional<QString>> pdfs; // the next print dialog's answer: print into this PDF
                                         // file; nullopt cancels
    std::optional<QPageSize> paper; // the paper chosen in the print dialog; unset: the program's
    QPageLayout::Orientation orientation = QPageLayout::Portrait; // with paper

    MessageButton message(QWidget*, const QString& caption, const QString& text, MessageType type,
                          const MessageButtons& buttons) override;
    SaveChoice askToSave(QWidget*, const QString& caption, const QString& text) override;
    RecoveryChoice askToRecover(QWidget*, const QString& caption, const QString& text,
                                const QString& detail) override;
    bool askToReplace(QWidget*, const QString& caption, const QString& text,
                      const QString& detail) override;
    bool openFile(QWidget*, FileDialogSettings& settings) override;
    bool saveFile(QWidget*, FileDialogSettings& settings) override;
    bool print(QWidget*, QPrinter& printer) override;

    QStringList texts() const;

private:
    bool answerFile(FileDialogSettings& settings);
};

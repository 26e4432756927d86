/*
 * Puts the program's modal questions behind one replaceable object. Callers reach it through
 * Dialogs::current(), directly or by way of showMessage, and get the Qt dialogs unless others were
 * installed. The quit flag is shared state: requestQuit raises it and posts the quit, and the
 * message, recovery, replace and print dialogs read it both before opening and after closing,
 * because it can change while their own event loop runs. An answer given while the program is
 * ending then counts as the harmless one.
 */
#include "app/Comune/dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

bool g_quitRequested = false;

QStringList qtFilters(const QString& filter)
{
    // "Magazzini|*.mag|Testo|*.txt" becomes "Magazzini (*.mag)", "Testo (*.txt)".
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Parts are taken in pairs, so a last description without a pattern is dropped. Patterns split
    // by semicolons get blanks, as Qt expects: "*.csv;*.txt" becomes "*.csv *.txt".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts.at(i),
                                                 QString(parts.at(i + 1)).replace(u';', u' '));
    return filters;
}

// Keeps a dialog centred over a window while it is open. At start-up the window may still be
// taking its place on the screen (maximised by the window manager after the question came up),
// and Qt centres a dialog only once, over where the window stood then.
class CentraSopra final : public QObject
{
public:
    // Being a child of the dialog, the object goes away with it and needs no other owner.
    CentraSopra(QWidget* dialogo, QWidget* finestra)
        : QObject(dialogo), m_dialogo(dialogo), m_finestra(finestra)
    {
        finestra->installEventFilter(this);
        dialogo->installEventFilter(this);
    }
    // The window may already be gone, in which case the QPointer is null. The dialog is not
    // touched: it is the parent, and may be in the middle of its own destruction.
    ~CentraSopra() override
    {
        if (m_finestra)
            m_finestra->removeEventFilter(this);
    }
    CentraSopra(const CentraSopra&) = delete;
    CentraSopra& operator=(const CentraSopra&) = delete;

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        const QEvent::Type tipo = evento->type();
        // A new size of either one shifts the centre, but only the window's moves count. The
        // dialog's own moves are ignored, so the user can drag it away and the move made by centra
        // does not start another round.
        if (tipo == QEvent::Resize || (oggetto == m_finestra.data() && tipo == QEvent::Move) ||
            (oggetto == m_dialogo && tipo == QEvent::Show))
            centra();
        return false;
    }

private:
    void centra()
    {
        if (!m_finestra || !m_finestra->isVisible())
            return;
        // Frame geometry is used for both, title bars included, because move() places the frame's
        // corner and not the contents.
        QRect dove = m_dialogo->frameGeometry();
        dove.moveCenter(m_finestra->frameGeometry().center());
        m_dialogo->move(dove.topLeft());
    }

    QWidget* m_dialogo;
    QPointer<QWidget> m_finestra;
};

// Qt breaks a line after "/" and "-", so a file's name in a message would be cut in two inside a
// folder's name. A name in quotes that holds a "/" is kept whole: an invisible word joiner stands
// at each place Qt could break it, except at its blanks, where it breaks as the words do.
QString percorsiInteri(const QString& testo)
{
    // Matches a quoted stretch on a single line with at least one "/" in it; quoted words without
    // a slash stay as they are.
    static const QRegularExpression citato(QStringLiteral("\"[^\"\r\n]*/[^\"\r\n]*\""));
    QString risultato;
    // fatto marks how much of testo has been copied: the text before each match is added first,
    // then the treated name, and the rest after the loop.
    qsizetype fatto = 0;
    for (auto trovati = citato.globalMatch(testo); trovati.hasNext();) {
        const QRegularExpressionMatch m = trovati.next();
        risultato += QStringView(testo).mid(fatto, m.capturedStart() - fatto);
        const QString nome = m.captured();
        QTextBoundaryFinder a_capo(QTextBoundaryFinder::Line, nome);
        qsizetype prima = 0;
        // The finder returns -1 when it runs out, and the boundary at the very end is left out
        // too, so no joiner follows the closing quote.
        for (qsizetype dove = a_capo.toNextBoundary(); dove > 0 && dove < nome.size();
             dove = a_capo.toNextBoundary()) {
            risultato += QStringView(nome).mid(prima, dove - prima);
            if (!nome.at(dove - 1).isSpace())
                risultato += QChar(0x2060); // WORD JOINER
            prima = dove;
        }
        risultato += QStringView(nome).mid(prima);
        fatto = m.capturedEnd();
    }
    risultato += QStringView(testo).mid(fatto);
    return risultato;
}

class RealDialogs final : public Dialogs
{
public:
    MessageButton message(QWidget* parent, const QString& caption, const QString& text,
                          MessageType type, const MessageButtons& buttons) override
    {
        // While the program is ending no box is opened, since it would hold up the end.
        if (quitRequested())
            return MessageButton::Cancel;
        QMessageBox box(parent);
        box.setWindowTitle(caption);
        box.setText(
            percorsiInteri(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
        box.setTextFormat(Qt::PlainText);
        box.setIcon(type == MessageType::Error         ? QMessageBox::Critical
                    : type == MessageType::Information ? QMessageBox::Information
                                                       : QMessageBox::Warning);
        // Remembered so that the answer can be told from the button clicked.
        QAbstractButton* cancel = nullptr;
        for (MessageButton b : buttons) {
            QPushButton* button =
                box.addButton(b == MessageButton::Ok ? QMessageBox::Ok : QMessageBox::Cancel);
            if (b == MessageButton::Cancel)
                cancel = button;
        }
        box.exec();
        if (quitRequested())
            return MessageButton::Cancel;
        // Only a click on Cancel counts as Cancel. A message with just an Ok button therefore
        // returns Ok even when it is closed with Esc.
        return (cancel && box.clickedButton() == cancel) ? MessageButton::Cancel
                                                         : MessageButton::Ok;
    }

    SaveChoice askToSave(QWidget* parent, const QString& caption, const QString& text) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(caption);
        box.setText(text);
        box.setTextFormat(Qt::PlainText);
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        // Qt's Italian names the discarding button "Scarta"; the question reads "Non salvare".
        // Each has its Alt+letter, as every other button of the program has.
        box.button(QMessageBox::Save)->setText(QStringLiteral("&Salva"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("&Non salvare"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Annulla"));
        // The buttons are standard ones, so exec() returns which was pressed. Esc and closing the
        // box fall to Cancel, which loses nothing.
        switch (box.exec()) {
        case QMessageBox::Save:
            return SaveChoice::Save;
        case QMessageBox::Discard:
            return SaveChoice::Discard;
        default:
            return SaveChoice::Cancel;
        }
    }

    RecoveryChoice askToRecover(QWidget* parent, const QString& caption, const QString& text,
                                const QString& detail) override
    {
        if (quitRequested())
            return RecoveryChoice::Later;
        QMessageBox box(parent);
        box.setWindowTitle(caption);
        box.setText(percorsiInteri(text));
        box.setInformativeText(percorsiInteri(detail));
        box.setTextFormat(Qt::PlainText);
        box.setIcon(QMessageBox::Question);
        // These buttons have texts of their own and no standard code, so the answer is read from
        // clickedButton() rather than from exec().
        QPushButton* recupera = box.addButton(QStringLiteral("&Recupera"), QMessageBox::AcceptRole);
        QPushButton* scarta =
            box.addButton(QStringLiteral("&Scarta"), QMessageBox::DestructiveRole);
        QPushButton* dopo = box.addButton(QStringLiteral("&Più tardi"), QMessageBox::RejectRole);
        // Enter recovers and Esc puts the question off, so neither key can discard the work.
        box.setDefaultButton(recupera);
        box.setEscapeButton(dopo);
        // parent may be a widget inside a window; the box is to be centred over the whole window.
        if (parent)
            new CentraSopra(&box, parent->window());
        box.exec();
        if (quitRequested())
            return RecoveryChoice::Later;
        if (box.clickedButton() == recupera)
            return RecoveryChoice::Recover;
        // Anything but the two explicit choices means later.
        return box.clickedButton() == scarta ? RecoveryChoice::Discard : RecoveryChoice::Later;
    }

    bool askToReplace(QWidget* parent, const QString& caption, const QString& text,
                      const QString& detail) override
    {
        if (quitRequested())
            return false;
        QMessageBox box(parent);
        box.setWindowTitle(caption);
        box.setText(text);
        box.setInformativeText(detail);
        box.setTextFormat(Qt::PlainText);
        box.setIcon(QMessageBox::Warning);
        QPushButton* sostituisci =
            box.addButton(QStringLiteral("&Sostituisci"), QMessageBox::DestructiveRole);
        QPushButton* annulla = box.addButton(QStringLiteral("&Annulla"), QMessageBox::RejectRole);
        // Both Enter and Esc lead to "Annulla", so a file is replaced only by a deliberate choice.
        box.setDefaultButton(annulla);
        box.setEscapeButton(annulla);
        box.exec();
        return !quitRequested() && box.clickedButton() == sostituisci;
    }

    bool openFile(QWidget* parent, FileDialogSettings& settings) override
    {
        return run(parent, settings, QFileDialog::AcceptOpen);
    }
    bool saveFile(QWidget* parent, FileDialogSettings& settings) override
    {
        return run(parent, settings, QFileDialog::AcceptSave);
    }

    bool print(QWidget* parent, QPrinter& printer) override
    {
        if (quitRequested())
            return false;
        // The dialog works on the caller's printer directly, so the settings chosen are there when
        // it returns.
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted && !quitRequested();
    }

private:
    static bool run(QWidget* parent, FileDialogSettings& settings, QFileDialog::AcceptMode mode)
    {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(mode);
        dialog.setFileMode(QFileDialog::AnyFile);
        // An existing file is accepted without a question here; a caller that wants one asks it
        // afterwards, as esportaCsv does.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setDefaultSuffix(settings.defaultExt);
        const QStringList filters = qtFilters(settings.filter);
        dialog.setNameFilters(filters);
        // filterIndex counts from 1 and the list from 0. A value out of range selects nothing and
        // leaves Qt's own choice.
        if (settings.filterIndex >= 1 && settings.filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(settings.filterIndex - 1));
        if (!settings.directory.isEmpty()) {
            // The folder wins over the one of the name last chosen, which is offered in it.
            dialog.setDirectory(settings.directory);
            if (!settings.fileName.isEmpty())
                dialog.selectFile(QFileInfo(settings.fileName).fileName());
        } else if (!settings.fileName.isEmpty()) {
            dialog.selectFile(settings.fileName);
        }
        // On a cancel the settings keep their earlier values, since they are written only below.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        settings.fileName = dialog.selectedFiles().constFirst();
        // The second filter has index 1 and is stored as 2. A filter not found gives -1 and is
        // stored as 0, which the range check above skips next time.
        settings.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return true;
    }
};

// Not owned: whoever installs an object must keep it alive until another one or nullptr takes its
// place.
Dialogs* g_installed = nullptr;

} // namespace

RecoveryChoice Dialogs::askToRecover(QWidget*, const QString&, const QString&, const QString&)
{
    return RecoveryChoice::Later;
}

bool Dialogs::askToReplace(QWidget*, const QString&, const QString&, const QString&)
{
    return false;
}

Dialogs& Dialogs::current()
{
    // Created at the first call and never replaced, so the real dialogs are there again as soon as
    // the installed pointer is null.
    static RealDialogs real;
    if (g_installed)
        return *g_installed;
    return real;
}

void Dialogs::install(Dialogs* dialogs)
{
    g_installed = dialogs;
}

MessageButton showMessage(const QString& text, MessageType type, const MessageButtons& buttons)
{
    const QString caption = type == MessageType::Error         ? QStringLiteral("Errore")
                            : type == MessageType::Information ? QStringLiteral("Informazione")
                                                               : QStringLiteral("Avviso");
    // The active window becomes the parent; when the application has none, this is null and the
    // message stands on its own.
    return Dialogs::current().message(QApplication::activeWindow(), caption, text, type, buttons);
}

void requestQuit()
{
    // The flag goes up at once, while the quit is queued and runs only when control is back in an
    // event loop. The caller can therefore finish its work, and questions asked in between already
    // see the flag.
    g_quitRequested = true;
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool quitRequested()
{
    return g_quitRequested;
}

void clearQuitRequest()
{
    // Nothing else lowers the flag, so until this call the dialogs that read it keep refusing.
    g_quitRequested = false;
}

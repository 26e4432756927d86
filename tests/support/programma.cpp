/*
 * Starts the whole program for one test and drives it with events sent to its real widgets. The
 * model and the quit request outlive any one window, so both are reset before the windows are
 * built and again after they are gone. Widgets and actions are looked up by object name under the
 * main window, and mouse positions come from the map's cells. A dialog blocks the click that opens
 * it, so its answer has to be armed beforehand with whenModal.
 */
#include "programma.h"

#include "app/Comune/captionlabel.h"
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

QString tooltipShown(const QString& tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument shown;
    shown.setHtml(tip);
    return shown.toPlainText();
}

Programma::Programma()
{
    // What the program remembers between runs goes to Qt's test folder, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    // A quit request left set would make ScriptedDialogs answer each message with Cancel and
    // record none of them.
    clearQuitRequest();
    modello() = Modello{};
    main = std::make_unique<TMain_F>();
    imposta = new TImposta_F(main.get());
    lista = new TLista_F(main.get());
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get()))
        qWarning("the main window was not exposed");
}

Programma::~Programma()
{
    // The windows go first, while the model and the scripted dialogs still exist; only then are
    // the globals and the model reset.
    main.reset();
    Imposta_F = nullptr;
    Lista_F = nullptr;
    modello() = Modello{};
    clearQuitRequest();
}

Modello& Programma::m() const
{
    return modello();
}

StringGrid* Programma::grid() const
{
    return main->grid();
}

QAbstractButton* Programma::button(const char* name) const
{
    return main->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

QAction* Programma::action(const char* name) const
{
    return main->findChild<QAction*>(QString::fromLatin1(name));
}

QString Programma::label(const char* name) const
{
    auto* l = main->findChild<CaptionLabel*>(QString::fromLatin1(name));
    return l ? l->caption() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(name));
}

QString Programma::hint() const
{
    return grid()->toolTip();
}

QPoint Programma::cellCentre(int col, int row) const
{
    // Qt's models take the row first, the reverse of the (col, row) order used here.
    const QModelIndex index = grid()->model()->index(row, col);
    return grid()->visualRect(index).center();
}

void Programma::clickCell(int col, int row) const
{
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(col, row));
}

void Programma::doubleClickCell(int col, int row) const
{
    const QPoint p = cellCentre(col, row);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, p);
}

bool Programma::dropFiles(const QStringList& files) const
{
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    QMimeData data;
    data.setUrls(urls);
    // Onto the map: the window takes what its controls do not.
    QWidget* target = grid()->viewport();
    const QPoint at = cellCentre(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A refused drag ends here without a drop, as Qt drops only where the drag was accepted.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

void Programma::whenModal(std::function<void(QDialog*)> answer)
{
    // Polls from inside the modal dialog's own event loop until the dialog is up.
    auto* timer = new QTimer(main.get());
    QObject::connect(timer, &QTimer::timeout, main.get(), [timer, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before answering: answer may run an event loop of its own, and another tick
        // there would answer twice. Deletion is deferred because this code runs inside the timer's
        // own signal.
        timer->stop();
        timer->deleteLater();
        answer(dialog);
    });
    timer->start(5);
}

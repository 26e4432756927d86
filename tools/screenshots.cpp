// Takes the README's screenshots: drives a typical run through real widget events and saves
// each window as it is drawn. Run it under a real display (scripts/screenshots.sh uses Xvfb).
//
//   quarvento_screens <output folder>

#include "app/Comune/appsetup.h"
#include "app/Comune/dialogs.h"
#include "app/Comune/stringgrid.h"
#include "app/Imposta/timposta_f.h"
#include "app/Lista/tlista_f.h"
#include "app/Main/tmain_f.h"
#include "core/model/modello.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

QString g_folder;

void save(QWidget* window, const QString& name)
{
    QApplication::processEvents();
    const QString path = QDir(g_folder).filePath(name + QStringLiteral(".png"));
    if (!window->grab().save(path))
        qFatal("cannot write %s", qPrintable(path));
    qInfo("%s", qPrintable(path));
}

template <typename T = QAbstractButton> T* child(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Runs answer inside the next modal dialog's event loop.
void whenModal(std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QTest::qWait(300);
        answer(dialog);
    });
    timer->start(20);
}

void clickCell(StringGrid* grid, int col, int row, bool twice)
{
    const QPoint p = grid->visualRect(grid->model()->index(row, col)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
}

void drag(StringGrid* grid, QPoint from, QPoint to)
{
    const auto centre = [grid](QPoint cell) {
        return grid->visualRect(grid->model()->index(cell.y(), cell.x())).center();
    };
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centre(from));
    QTest::mouseMove(grid->viewport(), centre(to));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre(to));
    QTest::qWait(200);
}

// Stands in for the print dialog as a user who prints into a PDF file; the script turns the
// file into a picture.
class PrintToPdf final : public Dialogs
{
public:
    explicit PrintToPdf(const QString& file) : m_file(file) { Dialogs::install(this); }
    ~PrintToPdf() override { Dialogs::install(nullptr); }

    MessageButton message(QWidget*, const QString&, const QString& text, MessageType,
                          const MessageButtons&) override
    {
        qFatal("unexpected message: %s", qPrintable(text));
    }
    SaveChoice askToSave(QWidget*, const QString&, const QString& text) override
    {
        qFatal("unexpected question: %s", qPrintable(text));
    }
    bool openFile(QWidget*, FileDialogSettings&) override { return false; }
    bool saveFile(QWidget*, FileDialogSettings&) override { return false; }
    bool print(QWidget*, QPrinter& printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_file);
        return true;
    }

private:
    QString m_file;
};

void selectEntry(QListWidget* list, int row, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->item(row)).center());
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: quarvento_screens <output folder>");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    setupApplication(app);

    TMain_F mainWindow;
    TImposta_F imposta(&mainWindow);
    TLista_F lista(&mainWindow);
    // The program draws its demonstration quantities afresh in every run; the pictures take
    // the same ones every time, so that they change only when the program does.
    GeneratoreQuantita quantita(20261224);
    for (int r = 1; r <= NumLocazioni; ++r)
        imposta.grid()->setCell(5, r, QString::number(quantita()));
    // The program opens maximised: a window manager makes it fill the screen, and without one
    // (as under Xvfb) it keeps its form's size. The pictures show it at that size, the one it
    // also takes when it is no longer maximised, not at the size of the screen they are taken on.
    mainWindow.setWindowState(Qt::WindowNoState);
    mainWindow.show();
    if (!QTest::qWaitForWindowExposed(&mainWindow))
        qFatal("the main window was not shown");
    save(&mainWindow, QStringLiteral("main"));

    whenModal([](QWidget* dialog) {
        save(dialog, QStringLiteral("imposta"));
        QTest::mouseClick(child(dialog, "BtOk"), Qt::LeftButton);
    });
    QTest::mouseClick(child(&mainWindow, "Imposta"), Qt::LeftButton);

    whenModal([](QWidget* dialog) {
        auto* src = child<QListWidget>(dialog, "SrcList");
        selectEntry(src, 0, {});
        selectEntry(src, 2, Qt::ControlModifier);
        selectEntry(src, 4, Qt::ControlModifier);
        QTest::mouseClick(child(dialog, "IncludeBtn"), Qt::LeftButton);
        save(dialog, QStringLiteral("lista"));
        QTest::mouseClick(child(dialog, "OkBtn"), Qt::LeftButton);
    });
    QTest::mouseClick(child(&mainWindow, "BtListacar"), Qt::LeftButton);

    auto* grid = mainWindow.grid();
    clickCell(grid, 14, 3, true);
    child<QAction>(&mainWindow, "PosizionaUscita1")->trigger();
    clickCell(grid, 18, 16, true);
    clickCell(grid, 5, 5, false);
    save(&mainWindow, QStringLiteral("main-pronto"));

    QTest::mouseClick(child(&mainWindow, "Ricerca"), Qt::LeftButton);
    QElapsedTimer waited;
    waited.start();
    while (!child(&mainWindow, "Ricerca")->isEnabled() && waited.elapsed() < 60000)
        QTest::qWait(100);
    save(&mainWindow, QStringLiteral("main-percorso"));

    auto* menu = child<QMenu>(&mainWindow, "PopupMenu1");
    QTest::mouseClick(child(&mainWindow, "BitBtn1"), Qt::LeftButton);
    QTest::qWait(300);
    // The menu is a window of its own: compose it over the main window where it opened.
    QPixmap shot = mainWindow.grab();
    QPainter painter(&shot);
    painter.drawPixmap(menu->pos() - mainWindow.mapToGlobal(QPoint(0, 0)), menu->grab());
    painter.end();
    menu->hide();
    const QString path = QDir(g_folder).filePath(QStringLiteral("menu.png"));
    shot.save(path);
    qInfo("%s", qPrintable(path));

    {
        // The pick sheet, through the real menu item.
        PrintToPdf pdf(QDir(g_folder).filePath(QStringLiteral("foglio.pdf")));
        child<QAction>(&mainWindow, "StampaPercorso1")->trigger();
    }

    // The window as it opens, maximised (there is no window manager to do it), with the route
    // drawn over the map.
    const QRect formSize = mainWindow.geometry();
    mainWindow.setGeometry(mainWindow.screen()->availableGeometry());
    QTest::qWait(300);
    save(&mainWindow, QStringLiteral("main-max"));

    // Racks drawn with the mouse, three strokes, and the route round them.
    mainWindow.setGeometry(formSize);
    QTest::qWait(300);
    child<QAction>(&mainWindow, "PosizionaCarrello1")->trigger();
    clickCell(grid, 14, 3, true);
    child<QAction>(&mainWindow, "PosizionaScaffali1")->trigger();
    for (const QRect& rack :
         {QRect(QPoint(3, 12), QPoint(15, 12)), QRect(QPoint(12, 2), QPoint(12, 9)),
          QRect(QPoint(16, 9), QPoint(16, 19))})
        drag(grid, rack.topLeft(), rack.bottomRight());
    QTest::mouseClick(child(&mainWindow, "Ricerca"), Qt::LeftButton);
    waited.restart();
    while (!child(&mainWindow, "Ricerca")->isEnabled() && waited.elapsed() < 60000)
        QTest::qWait(100);
    grid->clearSelection(); // the racks' grey, not the last stroke's highlight
    save(&mainWindow, QStringLiteral("main-scaffali"));
    return 0;
}

/*
 * Builds the main window, connects its controls to their handlers and opens the popup menu in the
 * three ways a user can ask for it. The constructor runs the set-up steps in a fixed order:
 * widgets first, then menu and connections, then the steps that rely on them. After that, control
 * enters through signals, the window's own events and an event filter, which sees key presses on
 * the map and mouse presses on the native window. The search, the playback and the documents share
 * this object's state, with Timer1 driving the walk.
 */
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Comune/errorreport.h"
#include "app/Comune/stringgrid.h"
#include "app/Comune/testointero.h"
#include "app/Main/documento.h"
#include "app/Main/mapdelegate.h"
#include "core/model/modello.h"
#include "core/text/apptitle.h"
#include "core/text/conversion.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QWindow>

// Set by the constructor and null again once that window is destroyed, so code using it outside
// the window's lifetime must test it.
TMain_F* Main_F = nullptr;

namespace {
const QString FileFilter =
    QStringLiteral("Magazzini|*.mag|Testo|*.txt|Inizializzazione|*.ini|Tutto|*.*");
}

TMain_F::TMain_F(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TMain_F>()), PopupMenu1(new QMenu(this)),
      Timer1(new QTimer(this))
{
    Main_F = this;
    ui->setupUi(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The resting interval, which the playback restores when it ends; while walking it uses 250 ms
    // per cell and 500 ms after reaching a target.
    Timer1->setInterval(1000);
    OpenDialog1 = SaveDialog1 = FileDialogSettings{QStringLiteral("mag"), FileFilter, 1, {}, {}};
    // Must come before setupScaffali(), which looks for a MapDelegate on the grid to give it the
    // floor and silently skips that when there is none.
    ui->StGr->setItemDelegate(new MapDelegate(ui->StGr));
    ui->PassoPasso->setFocus(); // the first tab stop, not the map created before it
    setupIcons();
    setupPopupMenu();
    setupConnections();
    setupPercorso();
    setupScaffali();
    setupDimensioni();
    guarded([this] { FormCreate(); });
    setupAccessibilita();
    setupDocumento();
    setupLavoro();
    setupCsv();
    adattaAlTesto(this);
}

TMain_F::~TMain_F()
{
    // A window created later may have taken the pointer over; it must then stay.
    if (Main_F == this)
        Main_F = nullptr;
}

StringGrid* TMain_F::grid() const
{
    return ui->StGr;
}

void TMain_F::setupIcons()
{
    // The standard pictures of the OK, retry, ignore and close kinds; a style that lacks one
    // gets the nearest picture it has.
    const auto icon = [this](QStyle::StandardPixmap kind, QStyle::StandardPixmap fallback) {
        const QIcon i = style()->standardIcon(kind);
        // A style can return an icon that is not null yet holds no picture, so the sizes are
        // tested too.
        return i.isNull() || i.availableSizes().isEmpty() ? style()->standardIcon(fallback) : i;
    };
    ui->BitBtn1->setIcon(icon(QStyle::SP_DialogRetryButton, QStyle::SP_BrowserReload));
    ui->Imposta->setIcon(icon(QStyle::SP_DialogOkButton, QStyle::SP_DialogApplyButton));
    ui->BtListacar->setIcon(icon(QStyle::SP_DialogOkButton, QStyle::SP_DialogApplyButton));
    ui->Ricerca->setIcon(icon(QStyle::SP_DialogIgnoreButton, QStyle::SP_MediaPlay));
    ui->Chiudi->setIcon(icon(QStyle::SP_DialogCloseButton, QStyle::SP_DialogCancelButton));
}

void TMain_F::setupPopupMenu()
{
    PopupMenu1->addAction(ui->PosizionaCarrello1);
    PopupMenu1->addAction(ui->PosizionaUscita1);
    PopupMenu1->addAction(ui->PosizionaScaffali1);
    PopupMenu1->addAction(ui->TogliScaffali1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(ui->Ridisegna1);
    PopupMenu1->addAction(ui->Azzera1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    PopupMenu1->addAction(ui->Salva1);
    PopupMenu1->addAction(ui->Ricarica1);
    PopupMenu1->addAction(ui->CopiaPercorso1);
    PopupMenu1->addAction(ui->StampaPercorso1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    PopupMenu1->addAction(ui->Esci1);
}

void TMain_F::setupConnections()
{
    connect(ui->Imposta, &QPushButton::clicked, this, handler(this, &TMain_F::ImpostaClick));
    connect(ui->BtListacar, &QPushButton::clicked, this, handler(this, &TMain_F::BtListacarClick));
    connect(ui->Ricerca, &QPushButton::clicked, this, handler(this, &TMain_F::RicercaClick));
    connect(ui->BitBtn1, &QPushButton::clicked, this, handler(this, &TMain_F::BitBtn1Click));
    connect(ui->FermaRicerca, &QPushButton::clicked, this, [this] { m_fermaRicerca = true; });
    // "&Chiudi" is a close button: it closes the window, which ends the program.
    connect(ui->Chiudi, &QPushButton::clicked, this, &QWidget::close);
    // canSelect is a reference: the handler's answer returns to the grid through the signal's
    // argument, which needs a direct, not a queued, connection.
    connect(ui->StGr, &StringGrid::selectCell, this, [this](int col, int row, bool& canSelect) {
        guarded([&] { StGrSelectCell(col, row, canSelect); });
    });
    connect(ui->StGr, &StringGrid::dblClick, this, handler(this, &TMain_F::StGrDblClick));
    connect(ui->PosizionaCarrello1, &QAction::triggered, this,
            handler(this, &TMain_F::PosizionaCarrello1Click));
    connect(ui->PosizionaUscita1, &QAction::triggered, this,
            handler(this, &TMain_F::PosizionaUscita1Click));
    connect(ui->Ridisegna1, &QAction::triggered, this, handler(this, &TMain_F::Ridisegna1Click));
    connect(ui->Azzera1, &QAction::triggered, this, handler(this, &TMain_F::Azzera1Click));
    connect(ui->Salva1, &QAction::triggered, this, handler(this, &TMain_F::Salva1Click));
    connect(ui->Ricarica1, &QAction::triggered, this, handler(this, &TMain_F::Ricarica1Click));
    connect(ui->Esci1, &QAction::triggered, this, handler(this, &TMain_F::Esci1Click));
    connect(Timer1, &QTimer::timeout, this, handler(this, &TMain_F::Timer1Timer));
}

void TMain_F::FormCreate()
{
    setWindowTitle(ApplicationTitle + QStringLiteral(" Ottimizzazione percorsi ."));
    // Cells are addressed column first: setCell(0, 3, "3") labels row 3, and the next loop's
    // setCell(3, 0, "3") labels column 3. The corner stays untouched and the floor's cells start
    // at 1.
    for (int i = 1; i <= 20; ++i)
        ui->StGr->setCell(0, i, intToStr(i));
    for (int i = 1; i <= 20; ++i)
        ui->StGr->setCell(i, 0, intToStr(i));
    modello().creaLocazioni();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Reached from the menu's exit action, while the close button calls close() instead. A cancelled
// question or a save that did not happen leaves the program running.
void TMain_F::ChiudiClick()
{
    if (chiediSalvataggio())
        requestQuit();
}

void TMain_F::Esci1Click()
{
    ChiudiClick();
}

void TMain_F::BitBtn1Click()
{
    const QRect outer = frameGeometry();
    // popup() takes screen coordinates, as frameGeometry() gives for a window: a frame at (100,
    // 50) opens the menu at (110, 90).
    PopupMenu1->popup(QPoint(outer.left() + 10, outer.top() + 40));
}

void TMain_F::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

void TMain_F::showEvent(QShowEvent* event)
{
    // Qt gives a disabled control no context menu event and does not pass it on to the window:
    // the right presses are watched where they enter the window instead.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    // Showing the window again is harmless: Qt keeps one entry for a filter installed twice on the
    // same object.
    QWidget::showEvent(event);
}

bool TMain_F::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the key from the grid; a key that invioSullaMappa() declines goes on to
    // it as usual.
    if (watched == ui->StGr && event->type() == QEvent::KeyPress &&
        invioSullaMappa(static_cast<const QKeyEvent*>(event)))
        return true;
    if (watched == windowHandle() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<const QMouseEvent*>(event);
        const QWidget* control = childAt(press->position().toPoint());
        // Enabled controls are left out because their right press leads to contextMenuEvent() by
        // the normal path. childAt() gives null over bare window, which takes that path too.
        if (press->button() == Qt::RightButton && control && !control->isEnabled()) {
            PopupMenu1->popup(press->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

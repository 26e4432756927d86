/*
 * Turns a double-click or a drag on the grid into a rectangle of cells and an origin cell, and
 * from these works out a floor with racks added or removed. Both gestures end in cambia(), which
 * only reads the model and hands the new floor to m_applica. An event filter swaps the grid's hint
 * while the mode is ticked.
 */
#include "editorscaffali.h"

#include "app/Comune/errorreport.h"
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "core/model/scaffali.h"

#include <QAction>
#include <QHelpEvent>
#include <QToolTip>

namespace {
const QString HintScaffali = QStringLiteral("Con \"DoppioClick\" su una cella, o trascinando su "
                                            "più celle, Posizionare o Togliere gli Scaffali.");
}

EditorScaffali::EditorScaffali(StringGrid* grid, QAction* modo,
                               std::function<void(const Pianta&)> applica,
                               std::function<void(const QString&)> avvisa)
    : QObject(grid), m_grid(grid), m_modo(modo), m_applica(std::move(applica)),
      m_avvisa(std::move(avvisa))
{
    connect(grid, &StringGrid::rangeDragged, this, [this] { guarded([this] { trascinato(); }); });
    // The hint the grid shows where no cell shows its own text: the help event comes to the grid
    // only when the cell under the mouse did not take it.
    grid->installEventFilter(this);
}

bool EditorScaffali::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::ToolTip && m_modo->isChecked()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), HintScaffali, m_grid);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void EditorScaffali::doppioClick()
{
    const QRect range = m_grid->range();
    // A 2 x 3 range gives 6 and is used whole; a single cell gives 1 and falls through to the
    // model's selection.
    if (range.width() * range.height() > 1) {
        const QModelIndex current = m_grid->currentIndex();
        cambia(range, QPoint(current.column(), current.row()));
        return;
    }
    const Modello& m = modello();
    cambia(QRect(m.ColSel, m.RigaSel, 1, 1), QPoint(m.ColSel, m.RigaSel));
}

void EditorScaffali::trascinato()
{
    // The drag signal stays connected in every mode, so the mode is tested here; doppioClick()
    // leaves that to its caller.
    if (!m_modo->isChecked())
        return;
    const QModelIndex current = m_grid->currentIndex();
    cambia(m_grid->range(), QPoint(current.column(), current.row()));
}

void EditorScaffali::cambia(const QRect& celle, QPoint origine)
{
    const Modello& m = modello();
    const CambioScaffali cambio =
        conScaffali(m, celle, !m.pianta.scaffale(origine.x(), origine.y()));
    // The racks drawn show at once, not under the range's highlight.
    m_grid->collapseRange();
    // A floor that comes out equal is not applied, as when every cell was refused.
    if (!(cambio.pianta == m.pianta))
        m_applica(cambio.pianta);
    // Comes after m_applica, so the reasons are drawn from the model as the change left it.
    if (!cambio.rifiutate.isEmpty())
        m_avvisa(motivoRifiutate(modello(), cambio.rifiutate));
}

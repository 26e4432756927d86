/*
 * Keeps the warehouse's changes as pairs of snapshots on a QUndoStack and puts one back on undo or
 * redo. registra takes a snapshot before and after a change and pushes a ComandoPasso if they
 * differ; the two actions run through esegui, which asks disponibile() first. When the stack's
 * index moves, the actions are refreshed and cambiata is emitted.
 */
#include "app/Main/cronologia.h"

#include "app/Comune/errorreport.h"

#include <QAction>
#include <QScopeGuard>
#include <QUndoCommand>
#include <utility>

namespace {

// One step: undone, the state before it comes back; redone, the state after it. It is pushed
// when it has happened already, so its first redo (QUndoStack::push runs one) does nothing.
class ComandoPasso : public QUndoCommand
{
public:
    // The base class is initialised first, so it reads passo.nome before passo is moved from.
    ComandoPasso(PassoMagazzino passo, std::function<void(const StatoMagazzino&)> ripristina)
        : QUndoCommand(passo.nome), m_passo(std::move(passo)), m_ripristina(std::move(ripristina))
    {
    }

    void undo() override { m_ripristina(m_passo.prima); }
    void redo() override
    {
        // The first call finds true, leaves false and restores nothing; later calls find false and
        // restore.
        if (!std::exchange(m_fatto, false))
            m_ripristina(m_passo.dopo);
    }

private:
    PassoMagazzino m_passo;
    std::function<void(const StatoMagazzino&)> m_ripristina;
    bool m_fatto = true;
};

} // namespace

Cronologia::Cronologia(Finestra finestra, QObject* parent)
    : QObject(parent), m_finestra(std::move(finestra)), m_annulla(new QAction(this)),
      m_ripeti(new QAction(this))
{
    // QUndoStack takes a limit just while it is empty, so this precedes any step.
    m_pila.setUndoLimit(MaxPassi);
    m_annulla->setObjectName(QStringLiteral("Annulla1"));
    m_ripeti->setObjectName(QStringLiteral("Ripeti1"));
    m_annulla->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_ripeti->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(m_annulla, &QAction::triggered, this, [this] { esegui(&QUndoStack::undo); });
    connect(m_ripeti, &QAction::triggered, this, [this] { esegui(&QUndoStack::redo); });
    connect(&m_pila, &QUndoStack::indexChanged, this, [this] {
        aggiornaAzioni();
        emit cambiata();
    });
    aggiornaAzioni();
}

Cronologia::~Cronologia()
{
    // The stack's own end empties it: nothing changes for the window, which may be going too.
    m_pila.blockSignals(true);
}

void Cronologia::registra(const QString& nome, const std::function<void()>& cambia)
{
    if (m_profondita > 0) {
        cambia();
        return;
    }
    ++m_profondita;
    // Lowers the depth on a throw too; left raised, it would make later steps count as nested and
    // go unrecorded.
    const auto fine = qScopeGuard([this] { --m_profondita; });
    PassoMagazzino passo{nome, m_finestra.fotografa(), {}};
    const auto registraSeCambiato = [&] {
        passo.dopo = m_finestra.fotografa();
        // Pushing drops the steps that could be redone, so a change without effect must not push.
        if (!stessoMagazzino(passo.prima, passo.dopo))
            m_pila.push(new ComandoPasso(std::move(passo), m_finestra.ripristina));
    };
    try {
        cambia();
    } catch (...) {
        registraSeCambiato();
        throw;
    }
    registraSeCambiato();
}

void Cronologia::nuova()
{
    // On an empty stack clear() signals nothing, hence the explicit refresh and signal below.
    m_pila.clear();
    aggiornaAzioni();
    emit cambiata();
}

void Cronologia::salvata()
{
    emit cambiata();
}

void Cronologia::esegui(void (QUndoStack::*comando)())
{
    guarded([&] {
        // Asked again here, since the actions' enabled state dates from the last aggiornaAzioni.
        if (m_finestra.disponibile())
            (m_pila.*comando)();
    });
}

void Cronologia::aggiornaAzioni()
{
    const bool ora = m_finestra.disponibile();
    const auto testo = [](const QString& azione, const QString& passo) {
        return passo.isEmpty() ? azione : azione + u' ' + passo;
    };
    m_annulla->setText(testo(QStringLiteral("Annulla"), m_pila.undoText()));
    m_ripeti->setText(testo(QStringLiteral("Ripeti"), m_pila.redoText()));
    m_annulla->setEnabled(ora && m_pila.canUndo());
    m_ripeti->setEnabled(ora && m_pila.canRedo());
}

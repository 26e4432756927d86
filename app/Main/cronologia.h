#pragma once

#include "core/undo/statomagazzino.h"

#include <QObject>
#include <QUndoStack>
#include <functional>

class QAction;

// The history of the warehouse's changes, for "Annulla <passo>" and "Ripeti <passo>": a
// QUndoStack whose every step holds the state before it and the state after it (see
// core/undo/statomagazzino.h). The window gives the history three functions: take the state as
// it is, put a state back, and whether undo and redo may run now (not while a search or its
// walk runs).
class Cronologia : public QObject
{
    Q_OBJECT

public:
    struct Finestra
    {
        std::function<StatoMagazzino()> fotografa;
        std::function<void(const StatoMagazzino&)> ripristina;
        std::function<bool()> disponibile;
    };

    // The most steps kept; the oldest go first.
    static constexpr int MaxPassi = 100;

    Cronologia(Finestra finestra, QObject* parent = nullptr);
    ~Cronologia() override;

    // Runs cambia as one step named nome ("posizione carrello"): when the warehouse is not the
    // same afterwards, the step is recorded, also when cambia throws, since what it did before
    // stays done. A step inside another one is part of it.
    void registra(const QString& nome, const std::function<void()>& cambia);

    // A new history (a load, a recovered warehouse): no step to undo or redo. Whether the
    // warehouse differs from its file is not the history's to say: the window compares it with
    // the file, so undoing back to the state as saved clears the modified mark.
    void nuova();
    // A save: the history stays, and its listeners hear of it.
    void salvata();

    // "Annulla …" (Ctrl+Z) and "Ripeti …" (Ctrl+Shift+Z, Ctrl+Y): enabled when there is a step to
    // undo or redo and disponibile() holds; each runs guarded, and does nothing while
    // disponibile() does not hold.
    QAction* annulla() const { return m_annulla; }
    QAction* ripeti() const { return m_ripeti; }

    // Brings the actions' texts and enabled states up to date (after disponibile() changed).
    void aggiornaAzioni();

signals:
    void cambiata(); // a step recorded, undone or redone, or a new history

private:
    void esegui(void (QUndoStack::*comando)());

    Finestra m_finestra;
    QUndoStack m_pila;
    QAction* m_annulla;
    QAction* m_ripeti;
    int m_profondita = 0; // registra() calls running
};

#pragma once

#include "app/Imposta/timposta_f.h"
#include "app/Lista/tlista_f.h"
#include "app/Main/tmain_f.h"
#include "scripteddialogs.h"

#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QDialog;
class QLabel;
class QMenu;
struct Modello;

// What a tooltip shows of tip: tip itself, or the text of its markup when tooltips take it for
// rich text.
QString tooltipShown(const QString& tip);

// A fresh program for one test: a new model, the three windows created as start-up creates them,
// and scripted dialogs. Destroying it leaves nothing behind for the next test.
class Programma
{
public:
    Programma();
    ~Programma();
    Programma(const Programma&) = delete;
    Programma& operator=(const Programma&) = delete;

    ScriptedDialogs dialogs;
    std::unique_ptr<TMain_F> main;
    TImposta_F* imposta = nullptr; // owned by main
    TLista_F* lista = nullptr;     // owned by main

    Modello& m() const;
    StringGrid* grid() const;
    QAbstractButton* button(const char* name) const;
    QAction* action(const char* name) const;
    QString label(const char* name) const; // a CaptionLabel's caption
    QString hint() const;                  // the map's tooltip

    // Real mouse events on the map cell (col, row).
    void clickCell(int col, int row) const;
    void doubleClickCell(int col, int row) const;
    QPoint cellCentre(int col, int row) const;
    // Drags the local files onto the map cell (5, 5) and drops them there, with real drag and
    // drop events; true when the window took the drag. The load a drop starts comes later, from
    // the event loop.
    bool dropFiles(const QStringList& files) const;

    // Answers the next modal dialog from inside its event loop: call it before the click that
    // opens the dialog; answer must close the dialog.
    void whenModal(std::function<void(QDialog*)> answer);
};

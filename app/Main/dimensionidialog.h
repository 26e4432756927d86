#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class DimensioniDialog;
}

// "Dimensioni magazzino…": the floor's rows and columns, each 5 to 60 (the spin boxes allow no
// other), with OK and Annulla. It only asks: the caller changes the floor after an accepted
// exec() (see TMain_F::ridimensionaMagazzino).
class DimensioniDialog : public QDialog
{
    Q_OBJECT

public:
    DimensioniDialog(int righe, int colonne, QWidget* parent = nullptr);
    ~DimensioniDialog() override;

    int righe() const;
    int colonne() const;

private:
    std::unique_ptr<Ui::DimensioniDialog> ui;
};

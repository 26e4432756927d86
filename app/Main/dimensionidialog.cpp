/*
 * Shows the given rows and columns in two spin boxes and reads the answer straight from them, so
 * the values can be fetched after exec() returns.
 */
#include "dimensionidialog.h"

#include "ui_Dimensioni_F.h"

#include "core/text/apptitle.h"

#include <QPushButton>
#include <QStyle>

DimensioniDialog::DimensioniDialog(int righe, int colonne, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DimensioniDialog>())
{
    ui->setupUi(this);
    setWindowTitle(ApplicationTitle + QStringLiteral(" Dimensioni magazzino"));
    ui->BtOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui->BtAnnulla->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ui->Righe->setValue(righe);
    ui->Colonne->setValue(colonne);
    ui->Righe->selectAll();
    connect(ui->BtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BtAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where Ui::DimensioniDialog is a complete type: unique_ptr cannot delete the one
// the header only declares.
DimensioniDialog::~DimensioniDialog() = default;

int DimensioniDialog::righe() const
{
    return ui->Righe->value();
}

int DimensioniDialog::colonne() const
{
    return ui->Colonne->value();
}

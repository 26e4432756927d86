#include "timposta_f.h"

TImposta_F* Imposta_F = nullptr;

TImposta_F::TImposta_F(QWidget* parent) : QDialog(parent) { Imposta_F = this; }

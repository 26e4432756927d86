#pragma once

#include <QDialog>

class TImposta_F : public QDialog
{
    Q_OBJECT

public:
    explicit TImposta_F(QWidget* parent = nullptr);
};

extern TImposta_F* Imposta_F;

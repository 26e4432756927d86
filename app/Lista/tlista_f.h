#pragma once

#include <QDialog>

class QListWidget;

class TLista_F : public QDialog
{
    Q_OBJECT

public:
    explicit TLista_F(QWidget* parent = nullptr);

    // The pick list: article names in list order, each with its lot count as Qt::UserRole.
    QListWidget* DstList() const { return m_dst; }

private:
    QListWidget* m_dst;
};

extern TLista_F* Lista_F;

#include "tlista_f.h"

#include <QListWidget>

TLista_F* Lista_F = nullptr;

TLista_F::TLista_F(QWidget* parent) : QDialog(parent), m_dst(new QListWidget(this))
{
    Lista_F = this;
    m_dst->setObjectName(QStringLiteral("DstList"));
}

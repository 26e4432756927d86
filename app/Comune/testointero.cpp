#include "app/Comune/testointero.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

namespace {

// How much wider w must be for its whole text; 0 when it fits or is no control of this kind.
int manca(QWidget* w)
{
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // A push button's size hint has a least width of its style's; what counts is the text's
        // room inside the frame.
        QStyleOptionButton opzione;
        opzione.initFrom(b);
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opzione, b);
        int serve = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width();
        if (!b->icon().isNull())
            serve += b->iconSize().width() + 4; // the gap the style leaves after the icon
        return b->text().isEmpty() ? 0 : serve - room.width();
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) ||
        qobject_cast<QToolButton*>(w)) {
        const auto* b = static_cast<QAbstractButton*>(w);
        return b->text().isEmpty() ? 0 : b->sizeHint().width() - b->width();
    }
    if (auto* l = qobject_cast<QLabel*>(w);
        l && l->metaObject() == &QLabel::staticMetaObject && !l->wordWrap() && !l->text().isEmpty())
        return l->sizeHint().width() - l->width();
    return 0;
}

// r is free for w: inside its box and clear of the other controls there, except those that
// overlapped w already.
bool libero(const QWidget* w, const QRect& r)
{
    const QWidget* box = w->parentWidget();
    if (!box->rect().contains(r))
        return false;
    for (const QObject* o : box->children()) {
        const auto* altro = qobject_cast<const QWidget*>(o);
        if (altro && altro != w && !altro->isWindow() && altro->isVisibleTo(box) &&
            altro->geometry().intersects(r) && !altro->geometry().intersects(w->geometry()))
            return false;
    }
    return true;
}

} // namespace

void adattaAlTesto(QWidget* finestra)
{
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        QWidget* box = w->parentWidget();
        if (!box || w->isWindow() || (box->layout() && box->layout()->indexOf(w) >= 0))
            continue;
        const int quanto = manca(w);
        if (quanto <= 0)
            continue;
        const QRect g = w->geometry();
        const QRect sinistra = g.adjusted(-quanto, 0, 0, 0);
        w->setGeometry(!libero(w, g.adjusted(0, 0, quanto, 0)) && libero(w, sinistra)
                           ? sinistra
                           : g.adjusted(0, 0, quanto, 0));
    }
}

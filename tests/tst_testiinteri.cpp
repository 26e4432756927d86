// No text of a control is cut, with any font the package can end up with: the forms name
// "Times New Roman" and "System", which a system without the recommended fonts shows in whatever
// its font configuration has (DejaVu, the URW fonts of ghostscript, FreeFont...). Each window is
// checked with each such family installed here standing in for the forms' fonts and the
// desktop's.
#include "app/Comune/appsetup.h"
#include "app/Main/dimensionidialog.h"
#include "programma.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <optional>

namespace {

// The room a control's style gives its text, and what the text needs, at the control's font.
struct Spazio
{
    QRect ha;
    QSize serve;
};

std::optional<Spazio> spazio(QWidget* w)
{
    const QFontMetrics fm = w->fontMetrics();
    // The text's advance, and the height of its ink: a line's full height (room for accents
    // above capitals) may pass the control's edge without anything of the text being cut.
    const auto testo = [&fm](const QString& t) {
        const QString visto = QString(t).remove(QRegularExpression(QStringLiteral("&(?!&)")));
        return QSize(fm.size(Qt::TextShowMnemonic, t).width(),
                     fm.tightBoundingRect(visto).height());
    };
    QStyle* stile = w->style();
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.features = b->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
        QRect ha = stile->subElementRect(QStyle::SE_PushButtonContents, &o, b);
        QSize serve = testo(b->text());
        if (!b->icon().isNull())
            serve.rwidth() += b->iconSize().width() + 4;
        return Spazio{ha, serve};
    }
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton o;
        o.initFrom(c);
        o.text = c->text();
        QRect ha = stile->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
        return Spazio{ha, testo(c->text())};
    }
    if (auto* t = qobject_cast<QToolButton*>(w)) {
        const int margine = stile->pixelMetric(QStyle::PM_ButtonMargin, nullptr, t) / 2 +
                            stile->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, t);
        return Spazio{t->rect().adjusted(margine, margine, -margine, -margine), testo(t->text())};
    }
    if (auto* l = qobject_cast<QLabel*>(w);
        l && !l->wordWrap() && QString::fromLatin1(l->metaObject()->className()) == u"QLabel") {
        return Spazio{l->contentsRect(), testo(l->text())};
    }
    return std::nullopt;
}

// What the window's controls need and do not get, one line each; empty when every text is whole.
QStringList tagliati(QWidget* finestra)
{
    QStringList difetti;
    const auto nome = [](const QWidget* w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                         : w->objectName();
    };
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(finestra))
            continue;
        if (const std::optional<Spazio> s = spazio(w)) {
            if (s->serve.width() > s->ha.width() || s->serve.height() > s->ha.height())
                difetti << QStringLiteral("%1: room %2 x %3 for %4 x %5")
                               .arg(nome(w))
                               .arg(s->ha.width())
                               .arg(s->ha.height())
                               .arg(s->serve.width())
                               .arg(s->serve.height());
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty()) {
            const int serve = g->fontMetrics().horizontalAdvance(g->title());
            if (serve + 16 > g->width())
                difetti
                    << QStringLiteral("%1: title %2 in %3").arg(nome(g)).arg(serve).arg(g->width());
        }
    }
    // Controls that stand where the form puts them must not cover one another, nor pass their
    // box's edge.
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(finestra) || !spazio(w) || w->parentWidget()->layout())
            continue;
        for (QObject* o : w->parentWidget()->children()) {
            auto* altro = qobject_cast<QWidget*>(o);
            if (altro && altro != w && altro->isVisibleTo(finestra) && !altro->isWindow() &&
                w->geometry().intersects(altro->geometry()))
                difetti << QStringLiteral("%1 covers %2").arg(nome(w), nome(altro));
        }
        if (!w->parentWidget()->rect().contains(w->geometry()))
            difetti
                << QStringLiteral("%1 passes the edge of %2").arg(nome(w), nome(w->parentWidget()));
    }
    return difetti;
}

} // namespace

class TestTestiInteri : public QObject
{
    Q_OBJECT

private slots:
    void everyControlWhole_data();
    void everyControlWhole();
};

void TestTestiInteri::everyControlWhole_data()
{
    QTest::addColumn<QString>("famiglia");
    // The recommended fonts, then what the font configuration falls back to without them.
    for (const char* f : {"Liberation Serif", "Liberation Sans", "DejaVu Serif", "DejaVu Sans",
                          "Nimbus Roman", "Nimbus Sans", "C059", "P052", "URW Bookman", "FreeSerif",
                          "FreeSans", "TeX Gyre Termes", "Tinos", "Arimo"}) {
        const QString famiglia = QString::fromLatin1(f);
        if (QFontDatabase::hasFamily(famiglia))
            QTest::newRow(f) << famiglia;
    }
}

void TestTestiInteri::everyControlWhole()
{
    QFETCH(QString, famiglia);
    const QFont prima = QApplication::font();
    for (const char* f : {"System", "Times New Roman", "MS Sans Serif"}) {
        QFont::removeSubstitutions(QString::fromLatin1(f));
        QFont::insertSubstitution(QString::fromLatin1(f), famiglia);
    }
    QFont desktop = prima;
    desktop.setFamilies({famiglia});
    QApplication::setFont(desktop);
    const auto ripristina = qScopeGuard([prima] {
        QApplication::setFont(prima);
        for (const char* f : {"System", "Times New Roman", "MS Sans Serif"})
            QFont::removeSubstitutions(QString::fromLatin1(f));
        installFontSubstitutes();
    });
    QVERIFY(QFontInfo(QFont(QStringLiteral("Times New Roman"), 10)).family().startsWith(famiglia));

    Programma p;
    DimensioniDialog dimensioni(20, 20, p.main.get());
    QStringList difetti;
    for (QWidget* finestra :
         std::initializer_list<QWidget*>{p.main.get(), p.imposta, p.lista, &dimensioni}) {
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra));
        for (const QString& d : tagliati(finestra))
            difetti << finestra->objectName() + u' ' + d;
        finestra->hide();
    }
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(u'\n')));
}

QTEST_MAIN(TestTestiInteri)
#include "tst_testiinteri.moc"

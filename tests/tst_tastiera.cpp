#include "app/Comune/appsetup.h"
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "programma.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// The program without a mouse: Enter on the map, the popup's shortcuts, the pick list by keys.
class TestTastiera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setupApplication(*qApp); } // Qt's Italian: the keys' names
    void enterOnTheMapPlacesTheMarker_data();
    void enterOnTheMapPlacesTheMarker();
    void popupShortcuts_data();
    void popupShortcuts();
    void pickListByKeysAlone();
};

namespace {

void activate(Programma& p)
{
    QApplication::setActiveWindow(p.main.get());
    QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
}

QStringList entries(const QListWidget* list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->item(i)->text() + u':' + list->item(i)->data(Qt::UserRole).toString();
    return all;
}

} // namespace

void TestTastiera::enterOnTheMapPlacesTheMarker_data()
{
    QTest::addColumn<bool>("uscita");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("trolley, Enter") << false << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("trolley, the keypad's Enter")
        << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("exit, Enter") << true << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("exit, the keypad's Enter")
        << true << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TestTastiera::enterOnTheMapPlacesTheMarker()
{
    QFETCH(bool, uscita);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Programma p;
    activate(p);
    p.m().Locazioni[1]->Articolo = QStringLiteral("Filo 1");
    p.m().Locazioni[1]->Col = 5;
    p.m().Locazioni[1]->Riga = 3;
    p.main->RicaricaGriglia();
    if (uscita)
        p.action("PosizionaUscita1")->trigger();
    const QString marker = uscita ? QStringLiteral("Uscita") : QStringLiteral("Carrello");
    const QString location = p.grid()->cell(5, 3);
    const auto enter = [&] {
        QTest::keyClick(p.grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };

    // The grid gets the focus on its first cell; the arrows lead to (5, 3), a location.
    p.grid()->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(p.grid(), Qt::Key_Right);
    QTest::keyClick(p.grid(), Qt::Key_Down);
    QTest::keyClick(p.grid(), Qt::Key_Down);
    enter();
    QCOMPARE(p.grid()->cell(5, 3), marker);
    QCOMPARE(uscita ? p.m().ColUscita : p.m().ColCarrello, 5);
    QCOMPARE(uscita ? p.m().RigaUscita : p.m().RigaCarrello, 3);
    QCOMPARE(p.label("Label1"), location + QStringLiteral(" Riga:3 Col:5"));
    QCOMPARE(p.m().StatoGuida, 4);

    // Enter again on the same cell, then on the next one: the location's text comes back.
    enter();
    QTest::keyClick(p.grid(), Qt::Key_Right);
    enter();
    QCOMPARE(p.grid()->cell(6, 3), marker);
    QCOMPARE(p.grid()->cell(5, 3), location);
    QCOMPARE(p.label("Label1"), QStringLiteral(" Riga:3 Col:6"));
}

void TestTastiera::popupShortcuts_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Salva") << "Salva1"
                           << "Salva" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("Ricarica") << "Ricarica1"
                              << "Ricarica" << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("Esci") << "Esci1"
                          << "Esci" << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("Ridisegna") << "Ridisegna1"
                               << "Ridisegna" << QKeySequence(Qt::Key_F5);
}

void TestTastiera::popupShortcuts()
{
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(QKeySequence, keys);
    Programma p;
    activate(p);
    QAction* a = p.action(action.toLatin1().constData());
    QCOMPARE(a->text(), text);     // the item's text as it was
    QCOMPARE(a->shortcut(), keys); // the menu shows it beside the text
    QSignalSpy triggered(a, &QAction::triggered);
    // With the menu closed and the focus on the map.
    p.grid()->setFocus();
    QTest::keySequence(p.grid(), keys);
    QCOMPARE(triggered.count(), 1);
}

// Locations A, B, B, C: the pick list B, C composed, changed and closed with keys alone.
void TestTastiera::pickListByKeysAlone()
{
    Programma p;
    activate(p);
    const char* names[] = {"B", "A", "B", "C"};
    for (int i = 0; i < 4; ++i)
        p.m().Locazioni[i + 1]->Articolo = QString::fromLatin1(names[i]);
    p.button("BtListacar")->setEnabled(true); // as "&Imposta Magazzino" leaves it

    QStringList tooltips;
    bool closed = false;
    p.whenModal([&](QDialog* d) {
        // A failed check leaves this early: the dialog is closed all the same.
        const auto chiudi = qScopeGuard([d] { d->reject(); });
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        QListWidget* src = p.lista->SrcList();
        QListWidget* dst = p.lista->DstList();
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
        };
        for (const char* b : {"IncludeBtn", "ExcludeBtn", "ExAllBtn"})
            tooltips << d->findChild<QToolButton*>(QString::fromLatin1(b))->toolTip();

        QCOMPARE(QApplication::focusWidget(), src);
        key(Qt::Key_Return); // nothing selected yet: like ">", it selects the first entry
        QCOMPARE(entries(dst), QStringList{});
        QVERIFY(src->item(0)->isSelected());
        key(Qt::Key_Return);
        QCOMPARE(entries(dst), QStringList{"A:1"});
        // The buttons' keys press them as a click does, a moment later.
        key(Qt::Key_Right, Qt::ControlModifier); // ">" on B, now the selected one
        QTRY_COMPARE(entries(dst), (QStringList{"A:1", "B:2"}));
        key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier); // "<<"
        QTRY_COMPARE(entries(dst), QStringList{});
        QCOMPARE(QApplication::focusWidget(), dst);

        key(Qt::Key_Tab); // round to the source list: "&Esci", "&OK", SrcList
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), src);
        key(Qt::Key_End); // C
        key(Qt::Key_Return);
        key(Qt::Key_Home); // A
        key(Qt::Key_Down); // B
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(entries(dst), (QStringList{"C:1", "B:2"}));
        key(Qt::Key_Return); // A, the one left
        QCOMPARE(entries(src), QStringList{});
        key(Qt::Key_Tab); // Edit1
        key(Qt::Key_Tab); // DstList
        QCOMPARE(QApplication::focusWidget(), dst);
        key(Qt::Key_End);                       // A
        key(Qt::Key_Left, Qt::ControlModifier); // "<"
        QTRY_COMPARE(entries(dst), (QStringList{"C:1", "B:2"}));
        QCOMPARE(entries(src), QStringList{"A:1"});
        key(Qt::Key_Return); // in the pick list Enter is "&OK"
        closed = !d->isVisible();
    });
    p.grid()->setFocus();
    QTest::keyClick(p.grid(), Qt::Key_L, Qt::AltModifier); // "&Lista Carico"
    QTRY_VERIFY(closed);
    QCOMPARE(entries(p.lista->DstList()), (QStringList{"C:1", "B:2"}));
    QCOMPARE(p.m().PartiteLista[1], 1);
    QCOMPARE(p.m().PartiteLista[2], 2);
    QCOMPARE(p.m().NumCombinazioni, 2);
    QCOMPARE(tooltips.size(), 3);
    QVERIFY2(tooltips.at(0).endsWith(QStringLiteral("(Ctrl+Destra)")), qPrintable(tooltips.at(0)));
    QVERIFY2(tooltips.at(1).endsWith(QStringLiteral("(Ctrl+Sinistra)")),
             qPrintable(tooltips.at(1)));
    QVERIFY2(tooltips.at(2).endsWith(QStringLiteral("(Ctrl+Shift+Sinistra)")),
             qPrintable(tooltips.at(2)));
}

QTEST_MAIN(TestTastiera)
#include "tst_tastiera.moc"

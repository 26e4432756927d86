// The exact search in the window: "Passo-Passo" follows the pick list, and "&Ricerca" on eleven
// articles shows, draws and walks the route it finds.
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "programma.h"
#include "support/ricercapronta.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHelpEvent>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace {

const QString TooltipEsatta =
    QStringLiteral("Con più di 10 articoli o più di 36 combinazioni di partite la ricerca è esatta "
                   "e non misura i percorsi uno per uno: \"Passo-Passo\" non è disponibile.");

QCheckBox* passoPasso(const Programma& p)
{
    return p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso"));
}

// The tooltip shown where the mouse rests on "Passo-Passo" (disabled or not).
QString tooltipMostrato(const Programma& p)
{
    QToolTip::hideText();
    QWidget* w = passoPasso(p);
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w, &rest);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Eleven articles "Articolo A".."Articolo K", one lot each, along row 4 from column 2; trolley
// (1, 1), exit (14, 4); all eleven on the pick list.
void undiciArticoli(Programma& p)
{
    p.m().dimensionaLocazioni(11);
    static const char* nomi[] = {"Articolo A", "Articolo B", "Articolo C", "Articolo D",
                                 "Articolo E", "Articolo F", "Articolo G", "Articolo H",
                                 "Articolo I", "Articolo J", "Articolo K"};
    QList<Scorta> scorte;
    for (int i = 0; i < 11; ++i)
        scorte.append({nomi[i], 1, 4, 2 + i, 10 + i});
    preparaRicerca(p, scorte, {1, 1}, {14, 4});
}

} // namespace

class TestRicercaEsattaClick : public QObject
{
    Q_OBJECT

private slots:
    void passoPassoFollowsThePickList();
    void elevenArticlesSearchedDrawnAndWalked();
};

void TestRicercaEsattaClick::passoPassoFollowsThePickList()
{
    Programma p;
    QVERIFY(passoPasso(p)->isEnabled());
    QCOMPARE(passoPasso(p)->toolTip(), QString());
    undiciArticoli(p);
    QVERIFY(!passoPasso(p)->isEnabled());
    QCOMPARE(passoPasso(p)->toolTip(), TooltipEsatta);
    QCOMPARE(tooltipMostrato(p), TooltipEsatta);

    componiLista(p, 10); // within the exhaustive search's limits again
    QCOMPARE(p.lista->DstList()->count(), 10);
    QVERIFY(passoPasso(p)->isEnabled());
    QCOMPARE(passoPasso(p)->toolTip(), QString());

    componiLista(p, 11);
    QVERIFY(!passoPasso(p)->isEnabled());
    QCOMPARE(passoPasso(p)->toolTip(), TooltipEsatta);

    // A reset keeps the pick list, and with it the exact search's state.
    p.action("Azzera1")->trigger();
    QVERIFY(!passoPasso(p)->isEnabled());
}

void TestRicercaEsattaClick::elevenArticlesSearchedDrawnAndWalked()
{
    Programma p;
    undiciArticoli(p);
    // "Passo-Passo" ticked while the list is short, then the list grows past ten.
    componiLista(p, 10);
    QTest::mouseClick(passoPasso(p), Qt::LeftButton);
    QVERIFY(passoPasso(p)->isChecked());
    componiLista(p, 11);
    QVERIFY(!passoPasso(p)->isEnabled());
    QVERIFY(p.button("Ricerca")->isEnabled());

    clickRicerca(p);
    QVERIFY(p.dialogs.messages.isEmpty()); // no step messages
    QVERIFY2(p.label("Label1").startsWith(QStringLiteral("Lunghezza: 16 case (nessun giro può "
                                                         "essere più corto)\r\n"
                                                         "Articolo A,pta 1 /riga=4 ,col=2\r\n"
                                                         "Articolo B,pta 1 /riga=4 ,col=3\r\n")),
             qPrintable(p.label("Label1")));
    QCOMPARE(p.label("Label2"), QStringLiteral(" Ricerca esatta: considerati 39.916.800 ordini di "
                                               "visita\r\nper 1 scelta di partite.\r\n"));
    QVERIFY(!p.button("Ricerca")->isEnabled());
    QVERIFY(!p.button("Chiudi")->isEnabled());
    QVERIFY(timer1(p)->isActive());
    QVERIFY(tracciato(p)->isShown());
    QCOMPARE(tracciato(p)->path().cells.constFirst(), QPoint(1, 1));
    QCOMPARE(tracciato(p)->path().cells.constLast(), QPoint(14, 4));
    QVERIFY(p.action("CopiaPercorso1")->isEnabled());
    QCOMPARE(QPoint(p.m().ColMeta, p.m().RigaMeta), QPoint(2, 4));

    for (int t = 0; t < 100 && timer1(p)->isActive(); ++t)
        tick(p);
    QVERIFY(!timer1(p)->isActive());
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(14, 4));
    for (int c = 2; c <= 12; ++c)
        QVERIFY2(p.grid()->cell(c, 4).startsWith(QStringLiteral("Prelievo ")),
                 qPrintable(QString::number(c)));
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
    QVERIFY(!passoPasso(p)->isEnabled());
    QVERIFY(p.dialogs.messages.isEmpty());
}

QTEST_MAIN(TestRicercaEsattaClick)
#include "tst_ricercaesattaclick.moc"

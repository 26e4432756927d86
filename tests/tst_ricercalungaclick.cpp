// A pick list of forty articles in the window: the dialog takes them all, "&Ricerca" goes to the
// search by improvements, shows the shortest walk so far and what is proven about it, and
// "&Ferma" ends it with the shortest walk found.
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "core/route/pickroute.h"
#include "programma.h"
#include "support/ricercapronta.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

const QString TooltipMiglioramenti =
    QStringLiteral("Con più di 15 articoli la ricerca procede per miglioramenti e non misura i "
                   "percorsi uno per uno: \"Passo-Passo\" non è disponibile.");

// Forty articles of `lotti` lots each, spread over the 20 x 20 floor; trolley (1, 1), exit
// (20, 20); every article moved to the pick list through the dialog (a click on the first, a
// shift-click on the last, ">", "&OK").
void quarantaArticoli(Programma& p, int lotti)
{
    Modello& m = p.m();
    m.dimensionaLocazioni(40 * lotti);
    QList<Scorta> scorte;
    static QList<QByteArray> nomi;
    nomi.clear();
    for (int a = 0; a < 40; ++a)
        nomi << QStringLiteral("Articolo %1").arg(a + 1, 2, 10, QLatin1Char('0')).toUtf8();
    for (int i = 0; i < 40 * lotti; ++i)
        scorte.append({nomi[i % 40].constData(), 1 + i / 40, 1 + (i * 7) % 20,
                       1 + (i * 13 + i / 20) % 20, 5});
    preparaRicerca(p, scorte, {1, 1}, {20, 20});
    p.lista->DstList()->clear();
    componiLista(p, 40);
}

QPushButton* ferma(const Programma& p)
{
    return p.main->findChild<QPushButton*>(QStringLiteral("FermaRicerca"));
}

// The length in the line of Label1 that heads the route's text, and the bound (the length
// itself when it is proven the shortest); -1 when the line is missing. Then the route's text.
std::pair<int, int> rigaLunghezza(const QString& label1)
{
    static const QRegularExpression riga(
        QStringLiteral("^Lunghezza: (\\d+) case \\(nessun giro può essere più corto(?: di (\\d+) "
                       "case)?\\)\r\nArticolo "));
    const QRegularExpressionMatch x = riga.match(label1);
    if (!x.hasMatch())
        return {-1, -1};
    const int l = x.captured(1).toInt();
    return {l, x.captured(2).isEmpty() ? l : x.captured(2).toInt()};
}

// The purple counts of the search by improvements.
bool conteggi(const QString& label2, const QString& ricerca)
{
    return QRegularExpression(
               QStringLiteral("^ %1: \\d{1,3}(\\.\\d{3})* mosse provate in \\d+,\\d s\r\n$")
                   .arg(ricerca))
        .match(label2)
        .hasMatch();
}

// Each stop is a record of its article, one per article on the list, and the route is as long
// as the line says.
void verificaPercorso(const Programma& p, int lunghezza)
{
    const PickRoute route = pickRouteFromModel(p.m());
    QCOMPARE(route.stops.size(), 40);
    QSet<QString> articoli;
    for (const PickStop& s : route.stops)
        articoli.insert(s.article);
    QCOMPARE(articoli.size(), 40);
    QCOMPARE(route.length(), lunghezza);
    QCOMPARE(p.label("Label3"), QStringLiteral("Lunghezza: %1 case, 40 tappe").arg(lunghezza));
}

} // namespace

class TestRicercaLungaClick : public QObject
{
    Q_OBJECT

private slots:
    void fortyArticlesSearchedWithTheirBound();
    void stopKeepsTheShortestWalkSoFar();
    void fortyStopsCopiedAndPrintedOverPages();
};

void TestRicercaLungaClick::fortyArticlesSearchedWithTheirBound()
{
    Programma p;
    quarantaArticoli(p, 1);
    QCOMPARE(p.lista->DstList()->count(), 40);
    auto* passo = p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso"));
    QVERIFY(!passo->isEnabled());
    QCOMPARE(passo->toolTip(), TooltipMiglioramenti);
    QVERIFY(!ferma(p)->isVisible());

    clickRicerca(p);
    QVERIFY(p.dialogs.messages.isEmpty());
    QVERIFY2(conteggi(p.label("Label2"), QStringLiteral("Ricerca per miglioramenti")),
             qPrintable(p.label("Label2")));
    const auto [lunghezza, limite] = rigaLunghezza(p.label("Label1"));
    QVERIFY2(lunghezza > 0 && limite > 0 && limite <= lunghezza, qPrintable(p.label("Label1")));
    verificaPercorso(p, lunghezza);
    QVERIFY(!ferma(p)->isVisible());
    QVERIFY(timer1(p)->isActive());
    QVERIFY(tracciato(p)->isShown());
    QCOMPARE(tracciato(p)->path().cells.constLast(), QPoint(20, 20));
    QCOMPARE(tracciato(p)->path().stopAt.size(), 40);

    for (int t = 0; t < 2000 && timer1(p)->isActive(); ++t)
        tick(p);
    QVERIFY(!timer1(p)->isActive());
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(20, 20));
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
}

void TestRicercaLungaClick::stopKeepsTheShortestWalkSoFar()
{
    Programma p;
    quarantaArticoli(p, 2); // two lots each: the bound stays far below, the search runs on
    bool visto = false;
    QTimer::singleShot(0, p.main.get(), [&] {
        // Inside the search: the shortest walk so far is drawn and told, and "&Ferma" offered.
        visto = true;
        QVERIFY(ferma(p)->isVisible());
        QVERIFY(!p.button("Ricerca")->isEnabled());
        QVERIFY(!p.button("Chiudi")->isEnabled());
        QVERIFY(tracciato(p)->isShown());
        QVERIFY(p.label("Label1").startsWith(QStringLiteral("Articolo ")));
        QTest::mouseClick(ferma(p), Qt::LeftButton);
    });
    clickRicerca(p);
    QVERIFY(visto);
    QVERIFY2(conteggi(p.label("Label2"), QStringLiteral("Ricerca per miglioramenti fermata")),
             qPrintable(p.label("Label2")));
    const auto [lunghezza, limite] = rigaLunghezza(p.label("Label1"));
    QVERIFY2(lunghezza > 0 && limite > 0 && limite <= lunghezza, qPrintable(p.label("Label1")));
    verificaPercorso(p, lunghezza);
    QVERIFY(!ferma(p)->isVisible());
    QVERIFY(timer1(p)->isActive()); // the walk found is played back
}

void TestRicercaLungaClick::fortyStopsCopiedAndPrintedOverPages()
{
    Programma p;
    quarantaArticoli(p, 1);
    clickRicerca(p);
    const PickRoute route = pickRouteFromModel(p.m());
    QCOMPARE(route.stops.size(), 40);

    // The copy: one line per stop, numbered in visiting order, then the length.
    chooseFromPopup(p, "CopiaPercorso1");
    const QStringList righe = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(righe.size(), 41);
    for (int i = 0; i < 40; ++i)
        QVERIFY2(
            righe.at(i).startsWith(
                QStringLiteral("%1. %2, partita 1,").arg(i + 1).arg(route.stops.at(i).article)),
            qPrintable(righe.at(i)));
    QCOMPARE(righe.last(), QStringLiteral("Lunghezza: %1 case").arg(route.length()));

    // The pick sheet: the table runs on over a further page, every stop in visiting order.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("foglio.pdf"));
    p.dialogs.pdfs.enqueue(file);
    chooseFromPopup(p, "StampaPercorso1");
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000) && pdftotext.exitCode() == 0);
    const QString testo = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QVERIFY2(testo.count(u'\f') >= 2, qPrintable(testo)); // a form feed ends each page
    qsizetype at = 0;
    for (const PickStop& s : route.stops) {
        const qsizetype trovato = testo.indexOf(s.article, at);
        QVERIFY2(trovato >= at, qPrintable(s.article));
        at = trovato + 1;
    }
}

QTEST_MAIN(TestRicercaLungaClick)
#include "tst_ricercalungaclick.moc"

// What a search leaves to read and take along: the route's length beside the counts, the whole
// route text reachable in the results, the route copied as text and printed as a pick sheet.
#include "app/Comune/captionlabel.h"
#include "support/ricercapronta.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace {

// Three stops whose one shortest order is Viti M4, Dadi, Rondelle: 5 + 8 + 10 + 7 = 30 cells.
const QList<Scorta> Magazzino{
    {"Viti M4", 3, 3, 6, 25}, {"Dadi", 1, 8, 3, 4}, {"Rondelle", 2, 12, 9, 70}};
const QPoint Carrello(2, 2), Uscita(14, 14);

QString pdfText(const QString& file, const QStringList& options = {QStringLiteral("-layout")})
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), options + QStringList{file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        qWarning("pdftotext (poppler-utils) did not run; scripts/install-deps.sh installs it");
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

class TestPercorsoRisultati : public QObject
{
    Q_OBJECT

private slots:
    void tenStopsLengthStaysVisible();
    void copiedTextIsTheRouteFound();
    void pickSheet_data();
    void pickSheet();
};

void TestPercorsoRisultati::tenStopsLengthStaysVisible()
{
    // Ten stops in a row: their route text passes 255 characters and loses its "=11 case".
    QList<Scorta> scorte;
    static const char* nomi[] = {"Bulloni 1", "Bulloni 2", "Bulloni 3", "Bulloni 4", "Bulloni 5",
                                 "Bulloni 6", "Bulloni 7", "Bulloni 8", "Bulloni 9", "Bulloni 10"};
    for (int i = 0; i < 10; ++i)
        scorte.append({nomi[i], 1, 1, i + 2, 5});
    Programma p;
    preparaRicerca(p, scorte, {1, 1}, {12, 1});
    clickRicerca(p);
    QCOMPARE(p.label("Label1").size(), 255);
    QVERIFY(!p.label("Label1").contains(QStringLiteral("case")));

    // The length and the stop count beside the counts, whole and not covered by anything.
    auto* length = p.main->findChild<CaptionLabel*>(QStringLiteral("Label3"));
    QCOMPARE(length->caption(), QStringLiteral("Lunghezza: 11 case, 10 tappe"));
    const QPoint centre = length->mapTo(p.main.get(), length->rect().center());
    QCOMPARE(p.main->childAt(centre), length);
    QVERIFY(length->fontMetrics().horizontalAdvance(length->text()) <=
            length->contentsRect().width());

    // Every line of the route text can be scrolled into sight.
    auto* route = p.main->findChild<CaptionLabel*>(QStringLiteral("Label1"));
    auto* scroll = p.main->findChild<QScrollArea*>(QStringLiteral("ScrollLabel1"));
    QTRY_VERIFY(route->height() >= route->heightForWidth(route->width()));
    QVERIFY(route->height() > scroll->viewport()->height());
    QCOMPARE(scroll->verticalScrollBar()->maximum(),
             route->height() - scroll->viewport()->height());

    // The results' tooltip holds the whole route, the stops that the cut dropped included.
    const QString tip = p.main->findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->toolTip();
    QVERIFY2(tip.contains(QStringLiteral("10. Bulloni 10, partita 1, riga 1, colonna 11, 5 Kg.")),
             qPrintable(tip));
    QVERIFY(tip.endsWith(QStringLiteral("Lunghezza: 11 case")));
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), route->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(route, &rest); // the mouse resting on the red text
    QCOMPARE(QToolTip::text(), tip);
}

void TestPercorsoRisultati::copiedTextIsTheRouteFound()
{
    const QString expected = QStringLiteral("1. Viti M4, partita 3, riga 3, colonna 6, 25 Kg.\n"
                                            "2. Dadi, partita 1, riga 8, colonna 3, 4 Kg.\n"
                                            "3. Rondelle, partita 2, riga 12, colonna 9, 70 Kg.\n"
                                            "Lunghezza: 30 case\n");
    Programma p;
    preparaRicerca(p, Magazzino, Carrello, Uscita);
    QGuiApplication::clipboard()->setText(QStringLiteral("prima"));
    clickRicerca(p);
    chooseFromPopup(p, "CopiaPercorso1");
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);

    // After the walk the trolley stands on the exit and the stops read "Prelievo …": the copy is
    // still the route as it was found.
    while (timer1(p)->isActive())
        tick(p);
    QGuiApplication::clipboard()->clear();
    chooseFromPopup(p, "CopiaPercorso1");
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

void TestPercorsoRisultati::pickSheet_data()
{
    QTest::addColumn<QString>("risposta"); // the print dialog's answer
    QTest::addColumn<bool>("stampato");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("printed into a PDF file") << "foglio.pdf" << true << QString();
    QTest::newRow("dialog cancelled") << QString() << false << QString();
    QTest::newRow("PDF file in a missing folder")
        << "manca/foglio.pdf" << false
        << "Il percorso non è stato stampato: il file \"%1\" non si può scrivere.";
}

void TestPercorsoRisultati::pickSheet()
{
    QFETCH(QString, risposta);
    QFETCH(bool, stampato);
    QFETCH(QString, messaggio);
    QTemporaryDir dir;
    const QString file = risposta.isEmpty() ? QString() : dir.filePath(risposta);
    Programma p;
    preparaRicerca(p, Magazzino, Carrello, Uscita);
    clickRicerca(p);
    tick(p); // the trolley on its way: the sheet shows the route as found all the same
    tick(p);
    p.dialogs.pdfs.enqueue(file.isEmpty() ? std::nullopt : std::optional<QString>(file));
    chooseFromPopup(p, "StampaPercorso1");
    QCOMPARE(p.dialogs.printDialogs, 1);
    QCOMPARE(QFileInfo::exists(file), stampato);
    QCOMPARE(p.dialogs.texts(),
             messaggio.isEmpty() ? QStringList() : QStringList{messaggio.arg(file)});
    if (!stampato)
        return;

    const QString text = pdfText(file);
    QVERIFY2(text.contains(QStringLiteral("Percorso di prelievo")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Data: ") +
                          QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    QVERIFY(text.contains(QStringLiteral("Partenza dal carrello: riga 2, colonna 2 — Uscita: "
                                         "riga 14, colonna 14")));
    // Every stop on its own row, in visiting order: number, article, lot, row, column, kg.
    qsizetype at = text.indexOf(QStringLiteral("Articolo"));
    QVERIFY(at > 0);
    for (int i = 0; i < Magazzino.size(); ++i) {
        const Scorta& s = Magazzino.at(i);
        const QRegularExpression row(
            QStringLiteral("^\\s*%1\\s+%2\\s+%3\\s+%4\\s+%5\\s+%6\\s*$")
                .arg(i + 1)
                .arg(QRegularExpression::escape(QString::fromUtf8(s.articolo)))
                .arg(s.pta)
                .arg(s.riga)
                .arg(s.col)
                .arg(s.qta),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = row.match(text, at);
        QVERIFY2(match.hasMatch(),
                 qPrintable(QStringLiteral("stop %1 in\n%2").arg(i + 1).arg(text)));
        at = match.capturedEnd();
    }
    QVERIFY(text.indexOf(QStringLiteral("Lunghezza: 30 case, 3 tappe"), at) > at);

    // The map's picture is in the sheet.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    QVERIFY(images.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split(u'\n');
    bool map = false;
    for (const QString& line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(u' ');
        map = map || (fields.size() > 4 && fields.at(3).toInt() >= 500 &&
                      fields.at(3) == fields.at(4)); // square, and large enough to read
    }
    QVERIFY2(map, qPrintable(lines.join(u'\n')));
}

QTEST_MAIN(TestPercorsoRisultati)
#include "tst_percorsorisultati.moc"

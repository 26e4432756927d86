// What a search leaves to read and take along: the route's length beside the counts, the whole
// route text reachable in the results, the route copied as text and printed as a pick sheet.
#include "app/Comune/captionlabel.h"
#include "app/Comune/preferenze.h"
#include "app/Comune/stringgrid.h"
#include "core/search/ricerca.h"
#include "core/search/ricercaesatta.h"
#include "support/ricercapronta.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QXmlStreamReader>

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

// The words of a PDF page as pdftotext finds them, with their boxes, in points.
struct PaginaPdf
{
    QRectF page;
    QList<std::pair<QRectF, QString>> words;
};

QList<PaginaPdf> pdfWords(const QString& file)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        qWarning("pdftotext (poppler-utils) did not run; scripts/install-deps.sh installs it");
    QList<PaginaPdf> pages;
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    const auto number = [&xml](const char* name) {
        return xml.attributes().value(QString::fromLatin1(name)).toDouble();
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            pages.append({QRectF(0, 0, number("width"), number("height")), {}});
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            const QRectF box(QPointF(number("xMin"), number("yMin")),
                             QPointF(number("xMax"), number("yMax")));
            pages.last().words.append({box, xml.readElementText()});
        }
    }
    return pages;
}

// The text without its blanks and line breaks, and ligatures such as "ﬁ" as their letters.
QString senzaSpazi(const QString& text)
{
    return text.normalized(QString::NormalizationForm_KC)
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

// Names of the most characters an article may have, 255, that differ only at their ends: one
// of words, one with no blank to break it at, one that looks like markup.
QString nomeLungo(int i)
{
    const QString end = QStringLiteral("fine%1").arg(i);
    QString start = i == 5   ? QString(255, u'X')
                    : i == 3 ? QStringLiteral("<b>Viti</b> & dadi &amp; rondelle ")
                             : QStringLiteral("Cavo schermato ");
    while (start.size() < 255)
        start += QStringLiteral("rame stagnato ");
    return start.left(255 - end.size()) + end;
}

// Ten stops in a row, visited from left to right, with the longest names there are: searched.
// Returns the names in visiting order.
QStringList cercaNomiLunghi(Programma& p)
{
    QList<QByteArray> nomi;
    QList<Scorta> scorte;
    for (int i = 1; i <= 10; ++i)
        nomi.append(nomeLungo(i).toUtf8());
    for (int i = 0; i < 10; ++i)
        scorte.append({nomi.at(i).constData(), i + 1, 1, i + 2, 5});
    preparaRicerca(p, scorte, {1, 1}, {12, 1});
    clickRicerca(p);
    QStringList testi;
    for (const QByteArray& nome : nomi)
        testi << QString::fromUtf8(nome);
    return testi;
}

} // namespace

class TestPercorsoRisultati : public QObject
{
    Q_OBJECT

private slots:
    void tenStopsLengthStaysVisible();
    void copiedTextIsTheRouteFound();
    void lengthInWords_data();
    void lengthInWords();
    void pickSheet_data();
    void pickSheet();
    void pdfOfferedWhereTheFilesAre_data();
    void pdfOfferedWhereTheFilesAre();
    void pickSheetOnAnyPaper_data();
    void pickSheetOnAnyPaper();
    void namesShownAsWritten();
    void tooltipsFitOnTheScreen_data();
    void tooltipsFitOnTheScreen();
    void countsShownWhole_data();
    void countsShownWhole();
};

void TestPercorsoRisultati::countsShownWhole_data()
{
    QTest::addColumn<QString>("conteggi");
    QTest::addColumn<int>("punti"); // the font's size
    QTest::addColumn<bool>("tooltip");
    const QString breve = QString(testoConteggi(Modello{}));
    const QString esatta = QString(testoConteggiEsatti(3628800, 51185893014090757ULL));
    QTest::newRow("the exhaustive search's counts fit") << breve << 10 << false;
    QTest::newRow("a large exact count: wrapped past the box, whole in the tooltip")
        << esatta << 10 << true;
    QTest::newRow("a larger font cuts the short counts too") << breve << 20 << true;
}

// The purple counts under the route: a text that does not fit in its box is whole in the box's
// tooltip; one that fits leaves the tooltip to the results' box.
void TestPercorsoRisultati::countsShownWhole()
{
    QFETCH(QString, conteggi);
    QFETCH(int, punti);
    QFETCH(bool, tooltip);
    Programma p;
    auto* label = p.main->findChild<CaptionLabel*>(QStringLiteral("Label2"));
    label->setCaption(conteggi);
    QFont font = label->font();
    font.setPointSize(punti);
    label->setFont(font);
    const QString intero = QString(conteggi).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // What the box shows, laid out as the label lays it out.
    const QRect serve =
        label->fontMetrics().boundingRect(QRect(0, 0, label->contentsRect().width(), 10000),
                                          int(label->alignment()) | Qt::TextWordWrap, intero);
    QCOMPARE(serve.height() > label->contentsRect().height(), tooltip);
    QCOMPARE(tooltipShown(label->toolTip()), tooltip ? intero.trimmed() : QString());
    QVERIFY(label->caption() == conteggi); // the caption itself is never cut
}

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

void TestPercorsoRisultati::lengthInWords_data()
{
    QTest::addColumn<QList<Scorta>>("scorte");
    QTest::addColumn<QPoint>("uscita"); // the trolley stands on (1, 1)
    QTest::addColumn<QString>("lunghezza");
    QTest::addColumn<QString>("tappe");
    QTest::newRow("one cell to walk")
        << QList<Scorta>{{"Viti", 1, 1, 1, 5}} << QPoint(2, 1) << "1 casa"
        << "1 tappa";
    QTest::newRow("two cells, two stops")
        << QList<Scorta>{{"Viti", 1, 1, 2, 5}, {"Dadi", 1, 1, 3, 5}} << QPoint(3, 1) << "2 case"
        << "2 tappe";
}

void TestPercorsoRisultati::lengthInWords()
{
    QFETCH(QList<Scorta>, scorte);
    QFETCH(QPoint, uscita);
    QFETCH(QString, lunghezza);
    QFETCH(QString, tappe);
    Programma p;
    preparaRicerca(p, scorte, {1, 1}, uscita);
    clickRicerca(p);
    QCOMPARE(p.label("Label3"), QStringLiteral("Lunghezza: %1, %2").arg(lunghezza, tappe));
    chooseFromPopup(p, "CopiaPercorso1");
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(
        QStringLiteral("\nLunghezza: %1\n").arg(lunghezza)));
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

    // The map is drawn on the page, not pasted in as a picture: the file holds no image, and
    // the cells' texts are in its text as the map shows them, the numbered row and column too.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    QVERIFY(images.waitForFinished(30000));
    const QStringList lines =
        QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 2, qPrintable(lines.join(u'\n'))); // the list's header alone
    const QList<PaginaPdf> pages = pdfWords(file);
    QCOMPARE(pages.size(), 1);
    QStringList words;
    for (const auto& [box, word] : pages.constFirst().words)
        words << word;
    for (const char* cell : {"M4,pta", "Dadi,pta", "Carrello", "Uscita"})
        QVERIFY2(words.contains(QString::fromUtf8(cell)), qPrintable(words.join(u' ')));
    QCOMPARE(words.count(QStringLiteral("20")), 2);
}

void TestPercorsoRisultati::pdfOfferedWhereTheFilesAre_data()
{
    QTest::addColumn<QString>("cartella"); // the folder the file dialogs remember, "" none
    QTest::addColumn<bool>("caricato");    // a warehouse file loaded from "@"
    QTest::newRow("no folder and no file: the dialog's own proposal") << "" << false;
    QTest::newRow("the folder the file dialogs remember") << "@/altrove" << false;
    QTest::newRow("the folder of the warehouse file loaded") << "" << true;
}

void TestPercorsoRisultati::pdfOfferedWhereTheFilesAre()
{
    QFETCH(QString, cartella);
    QFETCH(bool, caricato);
    QTemporaryDir dir;
    const QString magazzino = dir.filePath(QStringLiteral("magazzino.mag"));
    Programma p;
    QSettings().clear(); // Qt's test folder, since the program was created
    if (caricato) {
        QFile f(magazzino);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Magazzino]\r\n");
        f.close();
        p.main->caricaFile(magazzino);
        QSettings().clear(); // the file's folder, not the one remembered with it
    }
    cartella.replace(u'@', dir.path());
    if (!cartella.isEmpty())
        ricordaCartella(cartella + QStringLiteral("/magazzino.mag"));
    preparaRicerca(p, Magazzino, Carrello, Uscita);
    clickRicerca(p);
    chooseFromPopup(p, "StampaPercorso1"); // the dialog is cancelled
    const QString atteso = caricato ? dir.path() : cartella.isEmpty() ? QString() : cartella;
    QCOMPARE(p.dialogs.pdfOffers,
             QStringList{atteso.isEmpty() ? QString()
                                          : atteso + QStringLiteral("/Percorso di prelievo.pdf")});
}

void TestPercorsoRisultati::pickSheetOnAnyPaper_data()
{
    QTest::addColumn<QPageSize>("paper");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::newRow("A4") << QPageSize(QPageSize::A4) << QPageLayout::Portrait;
    QTest::newRow("A4 landscape") << QPageSize(QPageSize::A4) << QPageLayout::Landscape;
    QTest::newRow("Letter") << QPageSize(QPageSize::Letter) << QPageLayout::Portrait;
    QTest::newRow("A5") << QPageSize(QPageSize::A5) << QPageLayout::Portrait;
    QTest::newRow("A6, narrower than the table")
        << QPageSize(QPageSize::A6) << QPageLayout::Portrait;
}

void TestPercorsoRisultati::pickSheetOnAnyPaper()
{
    QFETCH(QPageSize, paper);
    QFETCH(QPageLayout::Orientation, orientation);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("foglio.pdf"));
    Programma p;
    const QStringList nomi = cercaNomiLunghi(p);
    p.dialogs.paper = paper;
    p.dialogs.orientation = orientation;
    p.dialogs.pdfs.enqueue(file);
    chooseFromPopup(p, "StampaPercorso1");
    QVERIFY(QFileInfo::exists(file));

    // Every name whole, in visiting order, as written; then the length.
    const QString text = senzaSpazi(pdfText(file, {}));
    qsizetype at = 0;
    for (const QString& nome : nomi) {
        const qsizetype found = text.indexOf(senzaSpazi(nome), at);
        QVERIFY2(found >= at, qPrintable(nome + u'\n' + text));
        at = found + 1;
    }
    QVERIFY(text.indexOf(QStringLiteral("Lunghezza:11case,10tappe"), at) > at);

    // Nothing runs off the paper or over another text, and every page of the table has its
    // header row.
    const QList<PaginaPdf> pages = pdfWords(file);
    QVERIFY(!pages.isEmpty());
    for (qsizetype n = 0; n < pages.size(); ++n) {
        const PaginaPdf& page = pages.at(n);
        QStringList words;
        for (qsizetype i = 0; i < page.words.size(); ++i) {
            const auto& [box, word] = page.words.at(i);
            words << word;
            QVERIFY2(page.page.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box),
                     qPrintable(QStringLiteral("page %1: %2").arg(n + 1).arg(word)));
            for (qsizetype j = i + 1; j < page.words.size(); ++j) {
                const QRectF both = box.intersected(page.words.at(j).first);
                QVERIFY2(both.width() < 0.5 || both.height() < 0.5,
                         qPrintable(QStringLiteral("page %1: %2 over %3")
                                        .arg(n + 1)
                                        .arg(word, page.words.at(j).second)));
            }
        }
        // A page holds rows of the table when it holds the end of a name: the map's cells
        // show the beginnings of the same names, cut short.
        const bool table = !words.filter(QRegularExpression(QStringLiteral("fine\\d+$"))).isEmpty();
        if (table) {
            for (const char* title :
                 {"Fatto", "N.", "Articolo", "Partita", "Riga", "Colonna", "Kg"})
                QVERIFY2(words.contains(QString::fromLatin1(title)),
                         qPrintable(QStringLiteral("page %1: %2").arg(n + 1).arg(title)));
        }
    }
}

void TestPercorsoRisultati::namesShownAsWritten()
{
    // Article names that look like markup, in the results' tooltip that lists the route.
    const QList<Scorta> scorte{{"<b>Viti</b> M4", 1, 3, 6, 25},
                               {"Dadi &amp; bulloni", 2, 8, 3, 4},
                               {"Rondelle<br>piane", 1, 12, 9, 70}};
    Programma p;
    preparaRicerca(p, scorte, Carrello, Uscita);
    clickRicerca(p);
    const QString expected =
        QStringLiteral("1. <b>Viti</b> M4, partita 1, riga 3, colonna 6, 25 Kg.\n"
                       "2. Dadi &amp; bulloni, partita 2, riga 8, colonna 3, 4 Kg.\n"
                       "3. Rondelle<br>piane, partita 1, riga 12, colonna 9, 70 Kg.\n"
                       "Lunghezza: 30 case");
    auto* route = p.main->findChild<CaptionLabel*>(QStringLiteral("Label1"));
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), route->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(route, &rest); // the mouse resting on the red text
    QCOMPARE(tooltipShown(QToolTip::text()), expected);
}

void TestPercorsoRisultati::tooltipsFitOnTheScreen_data()
{
    QTest::addColumn<QString>("cella"); // the text of map cell (7, 5); "" rests on the results
    QTest::newRow("the route of ten stops with the longest names") << QString();
    QTest::newRow("a cell with a name of 250 letters without a blank")
        << QString(250, u'X') + QStringLiteral(",pta 1 5 Kg.");
    QTest::newRow("a cell with a long name of words") << nomeLungo(1) + QStringLiteral(",pta 1");
    QTest::newRow("a cell with a long name that looks like markup") << nomeLungo(3);
}

void TestPercorsoRisultati::tooltipsFitOnTheScreen()
{
    QFETCH(QString, cella);
    Programma p;
    QString atteso = cella;
    QWidget* sotto = p.grid()->viewport();
    QPoint at = p.cellCentre(7, 5);
    if (cella.isEmpty()) {
        cercaNomiLunghi(p);
        chooseFromPopup(p, "CopiaPercorso1");
        atteso = QGuiApplication::clipboard()->text();
        sotto = p.main->findChild<CaptionLabel*>(QStringLiteral("Label1"));
        at = QPoint(5, 5);
    } else {
        p.grid()->setCell(7, 5, cella);
    }
    QToolTip::hideText();
    QHelpEvent rest(QEvent::ToolTip, at, sotto->mapToGlobal(at));
    QApplication::sendEvent(sotto, &rest);

    QLabel* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible())
            tip = qobject_cast<QLabel*>(w);
    }
    QVERIFY(tip);
    // The whole text, on the screen, every line of it filled: no room left empty below.
    QCOMPARE(senzaSpazi(tooltipShown(tip->text())), senzaSpazi(atteso));
    const QRect schermo = tip->screen()->availableGeometry();
    QVERIFY2(schermo.contains(tip->geometry()), qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                                               .arg(tip->width())
                                                               .arg(tip->height())
                                                               .arg(tip->x())
                                                               .arg(tip->y())));
    const int righe = int(tooltipShown(tip->text()).count(u'\n')) + 1;
    QVERIFY2(tip->height() < (righe + 2) * tip->fontMetrics().lineSpacing(),
             qPrintable(QStringLiteral("%1 lines in %2 pixels").arg(righe).arg(tip->height())));
    // A cell's text needs no more than the usual width; lines of a few words stay whole.
    if (!cella.isEmpty())
        QVERIFY(tip->width() < 70 * tip->fontMetrics().averageCharWidth());
    else
        QVERIFY(tip->text().contains(QStringLiteral("Lunghezza: 11 case")));
}

QTEST_MAIN(TestPercorsoRisultati)
#include "tst_percorsorisultati.moc"

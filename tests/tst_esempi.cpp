// The warehouse files the README and the manual page show: each one, copied out of the text as
// it stands, loads without a word and is searched to the length the text gives.
#include "app/Comune/captionlabel.h"
#include "support/ricercapronta.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Esempio
{
    QString file;  // the example, as a warehouse file holds it
    int lunghezza; // the "=N case" the text after it gives; -1 when it gives none
};

QString leggi(const QString& nome)
{
    QFile f(QStringLiteral(QUARVENTO_SORGENTI "/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(nome));
    return QString::fromUtf8(f.readAll());
}

// The first "=N case" of the text after an example, up to the next one.
int lunghezzaDetta(QStringView dopo)
{
    static const QRegularExpression caso(QStringLiteral("=(\\d+) case"));
    const QRegularExpressionMatch m = caso.match(dopo);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The README's ```ini blocks.
QList<Esempio> esempiReadme()
{
    const QString testo = leggi(QStringLiteral("README.md"));
    static const QRegularExpression blocco(QStringLiteral("```ini\\n(.*?)```"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QList<Esempio> esempi;
    for (auto it = blocco.globalMatch(testo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype prossimo = testo.indexOf(QStringLiteral("```"), m.capturedEnd());
        esempi.append(
            {m.captured(1), lunghezzaDetta(QStringView(testo).mid(
                                m.capturedEnd(), prossimo < 0 ? -1 : prossimo - m.capturedEnd()))});
    }
    return esempi;
}

// The manual page's .EX ... .EE blocks, with the page's escapes read as man reads them.
QList<Esempio> esempiManuale()
{
    const QString testo = leggi(QStringLiteral("data/quarvento.1"));
    static const QRegularExpression blocco(QStringLiteral("\\n\\.EX\\n(.*?)\\n\\.EE\\n"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QList<Esempio> esempi;
    for (auto it = blocco.globalMatch(testo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString file = m.captured(1);
        file.replace(QStringLiteral("\\-"), QStringLiteral("-"))
            .replace(QStringLiteral("\\e"), QStringLiteral("\\"));
        const qsizetype prossimo = testo.indexOf(QStringLiteral("\n.EX\n"), m.capturedEnd());
        esempi.append(
            {file + u'\n', lunghezzaDetta(QStringView(testo).mid(
                               m.capturedEnd(), prossimo < 0 ? -1 : prossimo - m.capturedEnd()))});
    }
    return esempi;
}

} // namespace

class TestEsempi : public QObject
{
    Q_OBJECT

private slots:
    void everyDocumentShowsOne_data();
    void everyDocumentShowsOne();
    void loadsAndSearchesAsShown_data();
    void loadsAndSearchesAsShown();
};

void TestEsempi::everyDocumentShowsOne_data()
{
    QTest::addColumn<int>("esempi");
    QTest::newRow("README.md") << int(esempiReadme().size());
    QTest::newRow("quarvento.1") << int(esempiManuale().size());
}

// The extraction itself: a block renamed or reformatted must not leave the test with nothing.
void TestEsempi::everyDocumentShowsOne()
{
    QFETCH(int, esempi);
    QVERIFY(esempi >= 1);
}

void TestEsempi::loadsAndSearchesAsShown_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("lunghezza");
    const auto aggiungi = [](const char* documento, const QList<Esempio>& esempi) {
        for (qsizetype i = 0; i < esempi.size(); ++i)
            QTest::addRow("%s, example %d", documento, int(i + 1))
                << esempi.at(i).file << esempi.at(i).lunghezza;
    };
    aggiungi("README.md", esempiReadme());
    aggiungi("quarvento.1", esempiManuale());
}

void TestEsempi::loadsAndSearchesAsShown()
{
    QFETCH(QString, file);
    QFETCH(int, lunghezza);
    QVERIFY2(lunghezza >= 0, "the text after the example gives no \"=N case\"");
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString nome = cartella.filePath(QStringLiteral("magazzino.mag"));
    QFile f(nome);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file.toUtf8());
    f.close();

    Programma p;
    p.main->caricaFile(nome);
    QVERIFY2(p.dialogs.messages.isEmpty(), qPrintable(p.dialogs.texts().join(u'\n')));
    QVERIFY(p.button("Ricerca")->isEnabled());
    clickRicerca(p);
    // No lot missing, none walled off, no refusal: the search runs as the text says.
    QVERIFY2(p.dialogs.messages.isEmpty(), qPrintable(p.dialogs.texts().join(u'\n')));
    QVERIFY2(p.label("Label1").endsWith(QStringLiteral("=%1 case").arg(lunghezza)),
             qPrintable(p.label("Label1")));
}

QTEST_MAIN(TestEsempi)
#include "tst_esempi.moc"

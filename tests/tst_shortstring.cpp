/*
 * Checks that ShortString keeps at most 255 characters, whether the text arrives through the
 * constructor, += or +, by comparing what text() gives back. Longer input is cut at the end, and a
 * full string stays at 255.
 */
#include "core/text/shortstring.h"

#include <QTest>

class TestShortString : public QObject
{
    Q_OBJECT

private slots:
    void cutsAt255Characters_data();
    void cutsAt255Characters();
    void concatenationStopsAt255();
};

void TestShortString::cutsAt255Characters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString a255(255, u'a');
    QTest::newRow("short text unchanged") << "Filo 1"
                                          << "Filo 1";
    QTest::newRow("exactly 255 unchanged") << a255 << a255;
    QTest::newRow("256 loses the last") << a255 + u'b' << a255;
    // Accented letters are one character each, however many bytes UTF-8 gives them.
    const QString accented(300, QChar(0x00E8)); // è
    QTest::newRow("accented counted as characters") << accented << accented.left(255);
    // A character outside the basic plane is one character, and its pair is never split.
    const QString emoji = QString::fromUtf8("\U0001F4E6");
    // 254 + 1 + 1 makes 256 characters but 257 UTF-16 units. The result keeps 255 characters,
    // which are 256 units, so only the y goes.
    QString mixed = QString(254, u'x') + emoji + u'y';
    QTest::newRow("surrogate pair kept whole") << mixed << QString(254, u'x') + emoji;
}

void TestShortString::cutsAt255Characters()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ShortString(text).text(), expected);
}

void TestShortString::concatenationStopsAt255()
{
    ShortString s(QString(250, u'a'));
    s += QStringLiteral(",pta 1 57 Kg.");
    // 250 + 13 would be 263: the first five appended characters fit and the other eight are
    // dropped.
    QCOMPARE(s.text().size(), 255);
    QCOMPARE(s.text(), QString(250, u'a') + QStringLiteral(",pta "));
    s += QStringLiteral("more");
    QCOMPARE(s.text().size(), 255);
    QCOMPARE((ShortString("Prelievo ") + QString(300, u'z')).text().size(), 255);
}

QTEST_GUILESS_MAIN(TestShortString)
#include "tst_shortstring.moc"

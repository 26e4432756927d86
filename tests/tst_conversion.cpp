/*
 * Table-driven checks of the conversions between text and integers. Each _data slot fills the rows
 * that Qt Test feeds one by one to the slot of the same name, which fetches them by column name,
 * so names and types must agree in both. One table pins which texts strToInt takes and which it
 * refuses by throwing AppError, another how strToInt16 wraps a value to sixteen bits. The way
 * back, intToStr, is checked on single numbers.
 */
#include "core/text/apperror.h"
#include "core/text/conversion.h"

#include <QTest>

class TestConversion : public QObject
{
    Q_OBJECT

private slots:
    void strictConversion_data();
    void strictConversion();
    void lowSixteenBits_data();
    void lowSixteenBits();
    void numberToText();
};

// Rows with valid false carry 0 only to fill the column; the test never compares it.
void TestConversion::strictConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint32>("value");

    QTest::newRow("plain digits") << "12" << true << 12;
    QTest::newRow("leading blank skipped") << " 12" << true << 12;
    QTest::newRow("several leading blanks") << "   7" << true << 7;
    QTest::newRow("plus sign") << "+12" << true << 12;
    QTest::newRow("minus sign") << "-3" << true << -3;
    QTest::newRow("hex upper") << "$1A" << true << 26;
    QTest::newRow("hex lower") << "$ff" << true << 255;
    QTest::newRow("negative hex") << "-$10" << true << -16;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("int32 max") << "2147483647" << true << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // sign would have a wider type.
    QTest::newRow("int32 min") << "-2147483648" << true << qint32(-2147483647 - 1);
    QTest::newRow("hex int32 max") << "$7FFFFFFF" << true << 2147483647;
    QTest::newRow("trailing blank rejected") << "12 " << false << 0;
    QTest::newRow("decimal comma rejected") << "1,5" << false << 0;
    QTest::newRow("letters rejected") << "abc" << false << 0;
    QTest::newRow("empty rejected") << "" << false << 0;
    QTest::newRow("only blanks rejected") << "   " << false << 0;
    QTest::newRow("sign alone rejected") << "-" << false << 0;
    QTest::newRow("dollar alone rejected") << "$" << false << 0;
    QTest::newRow("blank after sign rejected") << "- 3" << false << 0;
    QTest::newRow("double sign rejected") << "+-3" << false << 0;
    QTest::newRow("hex digit without dollar") << "1A" << false << 0;
    QTest::newRow("C hex prefix rejected") << "0x1A" << false << 0;
    QTest::newRow("tab is no blank") << "\t12" << false << 0;
    QTest::newRow("just above int32") << "2147483648" << false << 0;
    QTest::newRow("just below int32") << "-2147483649" << false << 0;
    // This is 4294967295, refused as too large rather than read as the bit pattern of -1.
    QTest::newRow("hex beyond int32") << "$FFFFFFFF" << false << 0;
    QTest::newRow("long run of digits") << QString(400, u'9') << false << 0;
    // Unicode counts these as decimal digits, so a check by QChar::isDigit alone would let them
    // through.
    QTest::newRow("arabic-indic digits rejected")
        << QString::fromUtf8("\u0661\u0662") << false << 0;
}

void TestConversion::strictConversion()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint32, value);

    if (valid) {
        QCOMPARE(strToInt(text), value);
        return;
    }
    // QFAIL leaves the function without throwing an AppError, so the handler sees only what
    // strToInt throws.
    try {
        strToInt(text);
        QFAIL("accepted a text that is not an integer");
    } catch (const AppError& e) {
        // The message quotes the text unchanged, blanks included: "12 " must appear as '12 '.
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

void TestConversion::lowSixteenBits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint16>("value");

    QTest::newRow("in range") << "32767" << qint16(32767);
    QTest::newRow("just above wraps negative") << "32768" << qint16(-32768);
    QTest::newRow("65535 is -1") << "65535" << qint16(-1);
    QTest::newRow("65536 is 0") << "65536" << qint16(0);
    // -32769 + 65536 = 32767.
    QTest::newRow("below int16 wraps positive") << "-32769" << qint16(32767);
    // 0x12345 is 74565; less 65536 that leaves 9029, which is 0x2345.
    QTest::newRow("large hex keeps low bits") << "$12345" << qint16(0x2345);
}

void TestConversion::lowSixteenBits()
{
    QFETCH(QString, text);
    QFETCH(qint16, value);
    QCOMPARE(strToInt16(text), value);
}

void TestConversion::numberToText()
{
    QCOMPARE(intToStr(0), QStringLiteral("0"));
    QCOMPARE(intToStr(-32768), QStringLiteral("-32768"));
    // Too large for sixteen bits, so a conversion that narrowed its argument would fail here.
    QCOMPARE(intToStr(3628800), QStringLiteral("3628800"));
}

QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"

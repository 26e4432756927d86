/*
 * Runs handlers that throw inside guarded() and checks, through the message boxes that
 * ScriptedDialogs records, that a handler stops at the throw and that its exception ends up as one
 * error box instead of escaping.
 */
#include "app/Comune/errorreport.h"
#include "core/text/apperror.h"
#include "core/text/apptitle.h"
#include "scripteddialogs.h"

#include <QTest>
#include <stdexcept>

class TestErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void errorEndsHandlerAndIsReported();
    void unexpectedExceptionsAreReportedToo();
};

void TestErrorReport::errorEndsHandlerAndIsReported()
{
    ScriptedDialogs dialogs;
    int before = 0, after = 0;
    guarded([&] {
        ++before;
        throw AppError(QStringLiteral("'x' is not a valid integer value"));
        ++after;
    });
    QCOMPARE(before, 1); // what the handler did before stays done
    QCOMPARE(after, 0);
    QCOMPARE(dialogs.messages.size(), 1);
    const auto& box = dialogs.messages.constFirst();
    QCOMPARE(box.caption, ApplicationTitle.left(63));
    // The full stop is not in the thrown text: it is added on the way to the box.
    QCOMPARE(box.text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(box.type, MessageType::Error);
    QCOMPARE(box.buttons, MessageButtons{MessageButton::Ok});
}

void TestErrorReport::unexpectedExceptionsAreReportedToo()
{
    ScriptedDialogs dialogs;
    guarded([] { throw std::runtime_error("boom"); });
    // An int carries no message, so the test can ask only for a text that ends as a sentence.
    guarded([] { throw 42; });
    QCOMPARE(dialogs.messages.size(), 2);
    QVERIFY(dialogs.messages.at(0).text.contains(QStringLiteral("boom")));
    QVERIFY(dialogs.messages.at(1).text.endsWith(u'.'));
}

QTEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"

#include "app/Comune/appsetup.h"
#include "app/Main/mapdelegate.h"

#include <QApplication>
#include <QFontInfo>
#include <QPalette>
#include <QTest>

// The look: Italian standard dialogs, the fonts the forms name, and map colours by role.
class TestAspetto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardButtonsReadItalian_data();
    void standardButtonsReadItalian();
    void formFontsFallBackToInstalledOnes_data();
    void formFontsFallBackToInstalledOnes();
    void mapRolesToldApart_data();
    void mapRolesToldApart();
};

void TestAspetto::initTestCase()
{
    setupApplication(*qApp);
}

void TestAspetto::standardButtonsReadItalian_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("english");
    QTest::addColumn<QString>("italian");
    QTest::newRow("message box Cancel")
        << QByteArray("QPlatformTheme") << QByteArray("Cancel") << "Annulla";
    QTest::newRow("file dialog Open")
        << QByteArray("QFileDialog") << QByteArray("&Open") << "&Apri";
    QTest::newRow("file dialog Save")
        << QByteArray("QFileDialog") << QByteArray("&Save") << "&Salva";
}

void TestAspetto::standardButtonsReadItalian()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, english);
    QFETCH(QString, italian);
    QCOMPARE(QCoreApplication::translate(context.constData(), english.constData()), italian);
}

void TestAspetto::formFontsFallBackToInstalledOnes_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("installed");
    QTest::newRow("System") << "System"
                            << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "Liberation Sans";
}

void TestAspetto::formFontsFallBackToInstalledOnes()
{
    QFETCH(QString, family);
    QFETCH(QString, installed);
    QCOMPARE(QFontInfo(QFont(family, 10)).family(), installed);
}

void TestAspetto::mapRolesToldApart_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light theme") << false;
    QTest::newRow("dark theme") << true;
}

void TestAspetto::mapRolesToldApart()
{
    QFETCH(bool, dark);
    QPalette palette;
    if (dark) {
        palette.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
        palette.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
        palette.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    }
    using R = MapDelegate::Ruolo;
    QCOMPARE(MapDelegate::ruolo(3, 0, QStringLiteral("3")), R::Intestazione);
    QCOMPARE(MapDelegate::ruolo(3, 4, QString()), R::Vuota);
    QCOMPARE(MapDelegate::ruolo(3, 4, QStringLiteral("Carrello")), R::Carrello);
    QCOMPARE(MapDelegate::ruolo(3, 4, QStringLiteral("Uscita")), R::Uscita);
    QCOMPARE(MapDelegate::ruolo(3, 4, QStringLiteral("Prelievo Filo 1,pta 1 5 Kg.")), R::Prelievo);
    QCOMPARE(MapDelegate::ruolo(3, 4, QStringLiteral("Filo 1,pta 1 5 Kg.")), R::Locazione);

    const QList<R> roles{R::Vuota,    R::Intestazione, R::Locazione,
                         R::Carrello, R::Uscita,       R::Prelievo};
    const QColor text = palette.color(QPalette::Text);
    for (qsizetype i = 0; i < roles.size(); ++i) {
        const QColor a = MapDelegate::tinta(roles.at(i), palette);
        // Text stays readable on every tint: the lightness gap to the text colour is wide.
        QVERIFY2(qAbs(a.lightness() - text.lightness()) > 90, qPrintable(a.name()));
        for (qsizetype j = i + 1; j < roles.size(); ++j) {
            const QColor b = MapDelegate::tinta(roles.at(j), palette);
            const int distance =
                qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
            QVERIFY2(distance > 30, qPrintable(a.name() + u' ' + b.name()));
        }
    }
}

QTEST_MAIN(TestAspetto)
#include "tst_aspetto.moc"

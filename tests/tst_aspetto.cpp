#include "app/Comune/appsetup.h"
#include "app/Comune/colori.h"
#include "app/Comune/dialogs.h"
#include "app/Main/dimensionidialog.h"
#include "app/Main/mapdelegate.h"
#include "programma.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <algorithm>

// The look: Italian standard dialogs, the fonts the forms name, and map colours by role.
class TestAspetto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardButtonsReadItalian_data();
    void standardButtonsReadItalian();
    void saveQuestionReadsItalian();
    void recoveryQuestion_data();
    void recoveryQuestion();
    void sizeDialogByKeys();
    void pathInAMessageStaysWhole();
    void formFontsFallBackToInstalledOnes_data();
    void formFontsFallBackToInstalledOnes();
    void mapRolesToldApart_data();
    void mapRolesToldApart();
    void textsReadableOnEveryPalette_data();
    void textsReadableOnEveryPalette();
    void mapTextsReadableOnEveryPalette();
};

namespace {

// Alt+key on the message box, active as a window the user looks at; a box the key leaves open is
// closed with Escape, so that the test fails instead of waiting.
void answerByKey(QMessageBox* box, Qt::Key key)
{
    box->activateWindow();
    QTRY_VERIFY(box->isActiveWindow());
    QTest::keyClick(box, key, Qt::AltModifier);
    // The button is pressed as a click is animated: a moment later.
    if (!QTest::qWaitFor([box] { return !box->isVisible(); }, 2000))
        box->reject();
}

} // namespace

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

// The real question before unsaved changes are lost: Qt's standard buttons, in Italian.
void TestAspetto::saveQuestionReadsItalian()
{
    QStringList texts;
    QTimer poll; // from inside the box's own loop, once it is up
    connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        for (QAbstractButton* b : box->buttons())
            texts << b->text();
        texts.sort();
        answerByKey(box, Qt::Key_N); // "&Non salvare"
    });
    poll.start(5);
    const SaveChoice answer = Dialogs::current().askToSave(
        nullptr, QStringLiteral("Quarvento"), QStringLiteral("Salvare le modifiche al magazzino?"));
    QCOMPARE(texts, (QStringList{"&Annulla", "&Non salvare", "&Salva"}));
    QCOMPARE(answer, SaveChoice::Discard);
}

void TestAspetto::recoveryQuestion_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<RecoveryChoice>("answer");
    QTest::newRow("Alt+R: Recupera") << int(Qt::Key_R) << RecoveryChoice::Recover;
    QTest::newRow("Alt+S: Scarta") << int(Qt::Key_S) << RecoveryChoice::Discard;
    QTest::newRow("Alt+P: Più tardi") << int(Qt::Key_P) << RecoveryChoice::Later;
}

// The real question at start-up: over the window, also when the window takes its place on the
// screen only after the question came up, and each answer by its Alt+letter.
void TestAspetto::recoveryQuestion()
{
    QFETCH(int, key);
    QFETCH(RecoveryChoice, answer);
    QWidget finestra;
    finestra.setGeometry(40, 40, 300, 200);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    QPoint primo, dopo;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        primo = box->frameGeometry().center() - finestra.frameGeometry().center();
        finestra.setGeometry(200, 150, 900, 700); // maximised by the window manager, say
        QTRY_COMPARE(box->frameGeometry().center(), finestra.frameGeometry().center());
        dopo = box->frameGeometry().center() - finestra.frameGeometry().center();
        answerByKey(box, Qt::Key(key));
    });
    poll.start(5);
    const RecoveryChoice scelta = Dialogs::current().askToRecover(
        &finestra, QStringLiteral("Quarvento"), QStringLiteral("Recuperare il magazzino?"),
        QStringLiteral("Un magazzino non ancora salvato in un file."));
    QCOMPARE(scelta, answer);
    QCOMPARE(primo, QPoint());
    QCOMPARE(dopo, QPoint());
}

// "Dimensioni magazzino…" without the mouse: Alt+R and Alt+C go to the fields, Alt+O is "OK".
void TestAspetto::sizeDialogByKeys()
{
    DimensioniDialog dialog(20, 20);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* colonne = dialog.findChild<QSpinBox*>(QStringLiteral("Colonne"));
    auto* righe = dialog.findChild<QSpinBox*>(QStringLiteral("Righe"));
    QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(colonne->hasFocus());
    colonne->selectAll();
    QTest::keyClicks(colonne, QStringLiteral("45"));
    QTest::keyClick(&dialog, Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY(righe->hasFocus());
    righe->selectAll();
    QTest::keyClicks(righe, QStringLiteral("30"));
    QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.righe(), 30);
    QCOMPARE(dialog.colonne(), 45);
    for (const char* nome : {"BtOk", "BtAnnulla"})
        QVERIFY(
            dialog.findChild<QAbstractButton*>(QString::fromLatin1(nome))->text().contains(u'&'));
}

// The message of a save into a read-only file: the line breaks before the file's name, never
// inside it at a "/" or a "-".
void TestAspetto::pathInAMessageStaysWhole()
{
    const QString percorso = QStringLiteral("/home/anna/magazzini-2025/centrale/scaffali.mag");
    const QString testo =
        QStringLiteral("Il magazzino non è stato salvato nel file \"%1\": il file è di sola "
                       "lettura.\r\nIl file già esistente non è stato modificato.")
            .arg(percorso);
    QStringList righe;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QTextLayout layout(label->text(), label->font());
        QTextOption opzioni;
        opzioni.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(opzioni);
        layout.beginLayout();
        for (QTextLine riga = layout.createLine(); riga.isValid(); riga = layout.createLine())
            riga.setLineWidth(label->contentsRect().width());
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine riga = layout.lineAt(i);
            righe << label->text().mid(riga.textStart(), riga.textLength()).remove(QChar(0x2060));
        }
        box->accept();
    });
    poll.start(5);
    showMessage(testo, MessageType::Error, {MessageButton::Ok});
    QVERIFY2(righe.size() > 2, qPrintable(righe.join(u'|'))); // the text needs more than a line
    const auto intero = [&](const QString& r) { return r.contains(percorso); };
    QVERIFY2(std::any_of(righe.begin(), righe.end(), intero), qPrintable(righe.join(u'|')));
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

namespace {

// A dark theme as desktops ship them: light text on dark windows, lists and buttons.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2e));
    p.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x21));
    p.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3f));
    p.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    return p;
}

} // namespace

// Every coloured text of the windows, on the light default palette and on a dark one switched
// on while the program runs: "black" is the palette's text on a dark palette, red and purple
// keep their hue, and every text reaches a contrast of 4.5 : 1 against what it is drawn on.
void TestAspetto::textsReadableOnEveryPalette_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("colour"); // black, red or purple, as the forms give it
    QTest::addColumn<int>("text");       // the colour role the control draws its text with
    QTest::addColumn<int>("background"); // and the one beneath it
    QTest::addColumn<bool>("dark");
    const struct
    {
        const char* control;
        const char* colour;
        QPalette::ColorRole text, background;
    } controls[] = {
        {"Label1", "red", QPalette::WindowText, QPalette::Window},
        {"Label2", "purple", QPalette::WindowText, QPalette::Window},
        {"PassoPasso", "black", QPalette::WindowText, QPalette::Window},
        {"SrcLabel", "black", QPalette::WindowText, QPalette::Window},
        {"DstLabel", "black", QPalette::WindowText, QPalette::Window},
        {"SrcList", "black", QPalette::Text, QPalette::Base},
        {"DstList", "black", QPalette::Text, QPalette::Base},
        {"IncludeBtn", "black", QPalette::ButtonText, QPalette::Button},
        {"ExcludeBtn", "black", QPalette::ButtonText, QPalette::Button},
        {"ExAllBtn", "black", QPalette::ButtonText, QPalette::Button},
    };
    for (const bool dark : {false, true}) {
        for (const auto& c : controls) {
            QTest::addRow("%s, %s palette", c.control, dark ? "dark" : "light")
                << QString::fromLatin1(c.control) << QString::fromLatin1(c.colour) << int(c.text)
                << int(c.background) << dark;
        }
    }
}

void TestAspetto::textsReadableOnEveryPalette()
{
    QFETCH(QString, control);
    QFETCH(QString, colour);
    QFETCH(int, text);
    QFETCH(int, background);
    QFETCH(bool, dark);
    const QPalette original = QApplication::palette();
    const auto restore = qScopeGuard([&original] { QApplication::setPalette(original); });

    Programma p;
    if (dark)
        QApplication::setPalette(darkPalette());
    QWidget* w = p.main->findChild<QWidget*>(control);
    QVERIFY(w);
    QTRY_COMPARE(paletteScura(w->palette()), dark); // the change reaches the widgets
    const QColor ink = w->palette().color(QPalette::Active, QPalette::ColorRole(text));
    const QColor paper = w->palette().color(QPalette::Active, QPalette::ColorRole(background));
    QVERIFY2(contrasto(ink, paper) >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3")
                                                          .arg(ink.name(), paper.name())
                                                          .arg(contrasto(ink, paper))));
    if (colour == u"black") {
        QCOMPARE(ink, dark ? darkPalette().color(QPalette::ColorRole(text)) : QColor(Qt::black));
    } else {
        const int hue = colour == u"red" ? 0 : 300;
        QVERIFY2(qAbs(ink.hslHue() - hue) <= 6, qPrintable(ink.name()));
        QVERIFY2(ink.hslSaturation() > 200, qPrintable(ink.name()));
    }
    // The texts the forms give stay as they are where they already read well.
    if (colour == u"purple" && !dark)
        QCOMPARE(ink, QColor(0x80, 0x00, 0x80));
}

// The map's cells: the palette's text on every role's tint, the headers' on the button colour.
void TestAspetto::mapTextsReadableOnEveryPalette()
{
    using R = MapDelegate::Ruolo;
    for (const QPalette& palette : {QApplication::palette(), darkPalette()}) {
        for (const R role :
             {R::Vuota, R::Intestazione, R::Locazione, R::Carrello, R::Uscita, R::Prelievo}) {
            const QColor ink =
                palette.color(role == R::Intestazione ? QPalette::ButtonText : QPalette::Text);
            const QColor paper = MapDelegate::tinta(role, palette);
            QVERIFY2(contrasto(ink, paper) >= 4.5, qPrintable(QStringLiteral("role %1: %2 on %3")
                                                                  .arg(int(role))
                                                                  .arg(ink.name(), paper.name())));
        }
    }
}

QTEST_MAIN(TestAspetto)
#include "tst_aspetto.moc"

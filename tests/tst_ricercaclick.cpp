// "&Ricerca" clicked for real in the main window: the search's labels, messages, buttons and
// timer, and the typical run up to the end of the playback.
#include "app/Comune/captionlabel.h"
#include "app/Comune/dialogs.h"
#include "app/Comune/stringgrid.h"
#include "core/model/modello.h"
#include "programma.h"
#include "support/magazzinoprova.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace {

// Records, pick list and markers as the setup dialog, the pick-list dialog and the placing
// leave them; then the guidance reaches its ready state and enables "&Ricerca".
void prepara(Programma& p, const QList<Lotto>& lotti, const QStringList& lista, QPoint carrello,
             QPoint uscita)
{
    Modello& m = p.m();
    scriviLotti(m, lotti);
    contaPartite(m, lista);
    for (int j = 1; j <= lista.size(); ++j) {
        auto* item = new QListWidgetItem(lista.at(j - 1));
        item->setData(Qt::UserRole, m.PartiteLista[j]);
        p.lista->DstList()->addItem(item);
    }
    posizionaMarcatori(m, carrello, uscita);
    p.main->RicaricaGriglia();
    m.StatoGuida = 4;
    p.main->StatoAvvio();
}

QTimer* timer1(const Programma& p)
{
    return p.main->findChild<QTimer*>(QStringLiteral("Timer1"));
}

void clickRicerca(const Programma& p)
{
    QTest::mouseClick(p.button("Ricerca"), Qt::LeftButton);
}

} // namespace

class TestRicercaClick : public QObject
{
    Q_OBJECT

private slots:
    void typicalRunToTheEndOfThePlayback();
    void stepByStepCancelEndsTheProgram();
    void missingLotMessageAndNoPlayback();
    void refused_data();
    void refused();
    void noRouteTakenEnablesTheButtons();
    void tenItemsAnswerAtOnce();
};

void TestRicercaClick::typicalRunToTheEndOfThePlayback()
{
    Programma p;
    prepara(p, {{"Filo", 1, 3, 3}, {"Vite", 2, 3, 4}}, {"Vite", "Filo"}, {2, 2}, {5, 3});
    QVERIFY(p.button("Ricerca")->isEnabled());
    const QString filo = p.grid()->cell(3, 3);
    const QString vite = p.grid()->cell(4, 3);

    clickRicerca(p);
    QCOMPARE(p.label("Label1"),
             QStringLiteral("Filo,pta 1 /riga=3 ,col=3\r\nVite,pta 2 /riga=3 ,col=4\r\n=4 case"));
    QCOMPARE(p.label("Label2"),
             QStringLiteral(" Considerate 2 Combinazioni,\r\nderivanti da 1 Permutazioni.\r\n"));
    QVERIFY(!p.button("Ricerca")->isEnabled());
    QVERIFY(!p.button("Chiudi")->isEnabled());
    QVERIFY(timer1(p)->isActive());
    QCOMPARE(timer1(p)->interval(), 1000);
    QCOMPARE(QPoint(p.m().ColMeta, p.m().RigaMeta), QPoint(3, 3));

    // The guidance must not offer a second search while the trolley walks.
    p.m().StatoGuida = 4;
    p.main->StatoAvvio();
    QVERIFY(!p.button("Ricerca")->isEnabled());
    p.main->RicercaClick();
    QCOMPARE(p.m().ContaPermutazioni, 1);

    QTRY_VERIFY_WITH_TIMEOUT(p.button("Ricerca")->isEnabled(), 10000);
    QVERIFY(p.button("Chiudi")->isEnabled());
    QVERIFY(!timer1(p)->isActive());
    QCOMPARE(timer1(p)->interval(), 1000);
    QCOMPARE(QPoint(p.m().ColCarrello, p.m().RigaCarrello), QPoint(5, 3));
    QCOMPARE(p.grid()->cell(5, 3), QStringLiteral("Carrello"));
    QCOMPARE(p.grid()->cell(3, 3), QStringLiteral("Prelievo ") + filo);
    QCOMPARE(p.grid()->cell(4, 3), QStringLiteral("Prelievo ") + vite);
    QCOMPARE(p.m().TestoSotto.text(), QStringLiteral("Uscita"));
    QVERIFY(p.dialogs.messages.isEmpty());
}

void TestRicercaClick::stepByStepCancelEndsTheProgram()
{
    Programma p;
    prepara(p, {{"Filo", 1, 3, 3}, {"Vite", 2, 3, 4}}, {"Vite", "Filo"}, {2, 2}, {5, 3});
    QTest::mouseClick(p.main->findChild<QCheckBox*>(QStringLiteral("PassoPasso")), Qt::LeftButton);
    // An event posted as the button is released is pending when the search starts.
    bool eventoServito = false;
    connect(p.button("Ricerca"), &QAbstractButton::released, p.main.get(),
            [&] { QTimer::singleShot(0, p.main.get(), [&] { eventoServito = true; }); });
    bool servitoPrima = false, ricercaSpenta = false;
    p.dialogs.onMessage = [&](const ScriptedDialogs::Message&) {
        servitoPrima = eventoServito; // pending events are dispatched before a modal message
        p.m().StatoGuida = 4;
        p.main->StatoAvvio();
        ricercaSpenta = !p.button("Ricerca")->isEnabled();
    };
    p.dialogs.answers.enqueue(MessageButton::Cancel);

    clickRicerca(p);
    QCOMPARE(p.dialogs.messages.size(), 1);
    const ScriptedDialogs::Message& msg = p.dialogs.messages.first();
    QCOMPARE(msg.type, MessageType::Information);
    QCOMPARE(msg.buttons, (MessageButtons{MessageButton::Ok, MessageButton::Cancel}));
    QCOMPARE(msg.text, QStringLiteral("Vite,pta 2 /riga=3 ,col=4\r\nFilo,pta 1 /riga=3 ,col=3\r\n"
                                      "=6 case Minimo=30000"));
    QVERIFY(servitoPrima);
    QVERIFY(ricercaSpenta);
    QVERIFY(quitRequested());
    QVERIFY(!timer1(p)->isActive());
    QCOMPARE(p.m().ContaCombinazioni, 1); // it stopped at once
}

void TestRicercaClick::missingLotMessageAndNoPlayback()
{
    Programma p;
    // The pick-list dialog counts "filo" as a lot of "Filo"; the lookup does not.
    prepara(p, {{"filo", 1, 3, 3}}, {"Filo"}, {2, 2}, {5, 3});
    p.main->findChild<CaptionLabel*>(QStringLiteral("Label1"))->setCaption(QStringLiteral("cella"));
    clickRicerca(p);
    QCOMPARE(p.dialogs.messages.size(), 1);
    const ScriptedDialogs::Message& msg = p.dialogs.messages.first();
    QCOMPARE(msg.type, MessageType::Error);
    QCOMPARE(msg.buttons, (MessageButtons{MessageButton::Ok, MessageButton::Cancel}));
    QCOMPARE(msg.text, QStringLiteral("Errore: Articolo :0) Filo Numero partita1"));
    QVERIFY(!quitRequested());
    QCOMPARE(p.label("Label1"), QStringLiteral("cella"));
    QCOMPARE(p.label("Label2"),
             QStringLiteral(" Considerate 0 Combinazioni,\r\nderivanti da 1 Permutazioni.\r\n"));
    QVERIFY(!timer1(p)->isActive());
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
}

void TestRicercaClick::refused_data()
{
    QTest::addColumn<QStringList>("lista");
    QTest::addColumn<int>("combinazioni");
    QTest::newRow("empty pick list") << QStringList{} << 1;
    QTest::newRow("combinations not the lots' product") << QStringList{"Filo"} << 0;
}

void TestRicercaClick::refused()
{
    QFETCH(QStringList, lista);
    QFETCH(int, combinazioni);
    Programma p;
    prepara(p, {{"Filo", 1, 3, 3}}, lista, {2, 2}, {5, 3});
    p.m().NumCombinazioni = qint16(combinazioni);
    p.button("Ricerca")->setEnabled(true); // enabled earlier, before the list changed
    p.m().Passo = 4;
    clickRicerca(p);
    QCOMPARE(p.dialogs.messages.size(), 1);
    QCOMPARE(p.dialogs.messages.first().type, MessageType::Error);
    QCOMPARE(p.dialogs.messages.first().buttons, MessageButtons{MessageButton::Ok});
    QVERIFY(!p.dialogs.messages.first().text.isEmpty());
    QCOMPARE(p.m().Passo, 4);
    QVERIFY(!timer1(p)->isActive());
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
}

void TestRicercaClick::noRouteTakenEnablesTheButtons()
{
    Programma p;
    prepara(p, {{"Filo", 1, 3, 3}}, {"Filo"}, {3, 3}, {3, 3});
    p.main->findChild<CaptionLabel*>(QStringLiteral("Label1"))->setCaption(QStringLiteral("cella"));
    clickRicerca(p);
    QCOMPARE(p.label("Label1"), QStringLiteral("cella"));
    QVERIFY(!timer1(p)->isActive());
    QVERIFY(p.button("Ricerca")->isEnabled());
    QVERIFY(p.button("Chiudi")->isEnabled());
    QVERIFY(p.dialogs.messages.isEmpty());
}

void TestRicercaClick::tenItemsAnswerAtOnce()
{
    Programma p;
    QList<Lotto> lotti;
    QStringList lista;
    static const char* nomi[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    for (int i = 0; i < 10; ++i) {
        lotti.append({nomi[i], 1, 1 + (i * 7) % 20, 1 + (i * 13) % 20});
        lista << QString::fromUtf8(nomi[i]);
    }
    prepara(p, lotti, lista, {1, 1}, {20, 20});
    clickRicerca(p);
    QCOMPARE(p.m().ContaCombinazioni, 3628800);
    QVERIFY(timer1(p)->isActive());
    QVERIFY(p.label("Label1").size() == 255);
}

QTEST_MAIN(TestRicercaClick)
#include "tst_ricercaclick.moc"

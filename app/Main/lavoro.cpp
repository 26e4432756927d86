// Work that survives: every change undone and redone, the recovery copy of unsaved changes and
// the question about one that a program left when it did not end normally, the end on a signal,
// and the files last loaded or saved.
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Comune/dialogs.h"
#include "app/Comune/errorreport.h"
#include "app/Comune/preferenze.h"
#include "app/Comune/stringgrid.h"
#include "app/Lista/tlista_f.h"
#include "app/Main/cronologia.h"
#include "app/Main/custoderecupero.h"
#include "app/Main/documento.h"
#include "app/Main/menurecenti.h"
#include "app/Main/testimappa.h"
#include "core/file/magazzino.h"
#include "core/file/profilo.h"
#include "core/file/recupero.h"
#include "core/model/modello.h"
#include "core/text/apperror.h"
#include "core/text/apptitle.h"
#include "core/undo/statomagazzino.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QTimer>
#include <algorithm>

namespace {

// Runs a function whenever the widget it watches is enabled or disabled.
class SeguiAbilitazione : public QObject
{
public:
    SeguiAbilitazione(QWidget* osservato, std::function<void()> cambiata)
        : QObject(osservato), m_cambiata(std::move(cambiata))
    {
        osservato->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            m_cambiata();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_cambiata;
};

quint64 chiaveCella(int col, int riga)
{
    return (quint64(quint32(col)) << 32) | quint32(riga);
}

// The text of cell (col, riga) in the map of s.
QString testoNelloStato(const StatoMagazzino& s, int col, int riga)
{
    for (const TestoCella& c : s.celle) {
        if (c.col == col && c.riga == riga)
            return c.testo;
    }
    return {};
}

// Writes text into cell (col, riga) of the map of s, keeping the cells in (riga, col) order and
// only the cells that hold a text.
void scriviNelloStato(StatoMagazzino& s, int col, int riga, const QString& testo)
{
    const auto dopo = [](const TestoCella& c, std::pair<int, int> cella) {
        return std::pair(c.riga, c.col) < cella;
    };
    const auto it = std::lower_bound(s.celle.begin(), s.celle.end(), std::pair(riga, col), dopo);
    const bool presente = it != s.celle.end() && it->col == col && it->riga == riga;
    if (testo.isEmpty()) {
        if (presente)
            s.celle.erase(it);
    } else if (presente) {
        it->testo = testo;
    } else {
        s.celle.insert(it, {col, riga, testo});
    }
}

// A state taken while a walk moves the trolley holds the trolley where the user put it, as the
// file does: the walked cell gets back what it showed, the user's cell shows the trolley again.
// Put back, it is a warehouse with no walk, ready for the next search from that cell.
void carrelloAlPosto(StatoMagazzino& s)
{
    if (QPoint(s.ColCarrello, s.RigaCarrello) == s.carrelloPosto)
        return;
    if (s.ColCarrello > 0) {
        const bool uscitaSotto =
            s.ColUscita > 0 && s.ColUscita == s.ColCarrello && s.RigaUscita == s.RigaCarrello;
        scriviNelloStato(s, s.ColCarrello, s.RigaCarrello,
                         uscitaSotto ? TestoUscita : s.TestoSotto.text());
        if (uscitaSotto)
            s.TestoSotto = s.TestoSottoUscita;
    }
    s.ColCarrello = qint16(s.carrelloPosto.x());
    s.RigaCarrello = qint16(s.carrelloPosto.y());
    if (s.ColCarrello > 0) {
        s.TestoSotto = testoNelloStato(s, s.ColCarrello, s.RigaCarrello);
        scriviNelloStato(s, s.ColCarrello, s.RigaCarrello, TestoCarrello);
    }
}

QString domandaRecupero(const RecuperoLasciato& r)
{
    return QStringLiteral("Recuperare il magazzino non salvato del %1?")
        .arg(r.quando().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

QString dettaglioRecupero(const RecuperoLasciato& r)
{
    const QString di = r.originale().isEmpty()
                           ? QStringLiteral("Un magazzino non ancora salvato in un file.")
                           : QStringLiteral("Le modifiche al file \"%1\".").arg(r.originale());
    const QString cambiato =
        r.originaleCambiato()
            ? QStringLiteral(
                  "\nIl file è stato cambiato dopo l'inizio di queste modifiche, forse da "
                  "un altro programma: il primo salvataggio in quel file chiederà prima "
                  "di sostituirlo.")
            : QString();
    return di + cambiato + QStringLiteral("\n\"Più tardi\" lo conserva per il prossimo avvio.");
}

} // namespace

void TMain_F::setupLavoro()
{
    // Undo and redo, before "Salva"; not while a search or its walk runs, that is while
    // "&Chiudi" is disabled.
    m_cronologia = new Cronologia({[this] { return statoAttuale(); },
                                   [this](const StatoMagazzino& s) { ripristinaStato(s); },
                                   [this] { return !m_searching; }},
                                  this);
    PopupMenu1->insertAction(ui->Salva1, m_cronologia->annulla());
    PopupMenu1->insertAction(ui->Salva1, m_cronologia->ripeti());
    PopupMenu1->insertSeparator(ui->Salva1)->setObjectName(QStringLiteral("N4"));
    addActions({m_cronologia->annulla(), m_cronologia->ripeti()});
    connect(PopupMenu1, &QMenu::aboutToShow, m_cronologia, &Cronologia::aggiornaAzioni);
    new SeguiAbilitazione(ui->Chiudi, [this] { m_cronologia->aggiornaAzioni(); });

    // The recovery copy follows every step, load and save.
    m_custode = new CustodeRecupero(CustodeRecupero::cartellaPredefinita(),
                                    {[this] { return m_documento->modificato(); },
                                     [this] { return m_documento->file(); },
                                     [this] { return m_documento->impronta(); }},
                                    this);
    connect(m_cronologia, &Cronologia::cambiata, m_custode, &CustodeRecupero::cambiato);
    connect(m_cronologia, &Cronologia::cambiata, this, &TMain_F::aggiornaTitolo);
    connect(m_custode, &CustodeRecupero::copiaNonRiuscita, this, [this](const QString& motivo) {
        // Shown from the event loop, not from inside the change that asked for the copy.
        QTimer::singleShot(0, this, [motivo] {
            showMessage(QStringLiteral("La copia di recupero del magazzino non è stata scritta: "
                                       "%1.\r\nSe il programma si interrompe, le modifiche non "
                                       "salvate vanno perse: conviene salvarle.")
                            .arg(motivo),
                        MessageType::Warning, {MessageButton::Ok});
        });
    });

    // "File recenti", right after "Ricarica".
    m_recenti = new MenuFileRecenti(this);
    const QList<QAction*> voci = PopupMenu1->actions();
    const qsizetype ricarica = voci.indexOf(ui->Ricarica1);
    PopupMenu1->insertMenu(ricarica + 1 < voci.size() ? voci.at(ricarica + 1) : nullptr, m_recenti);
    connect(m_recenti, &MenuFileRecenti::scelto, this,
            [this](const QString& file) { guarded([&] { apriFileRecente(file); }); });
}

void TMain_F::registraPasso(const QString& nome, const std::function<void()>& cambia)
{
    if (m_cronologia)
        m_cronologia->registra(nome, cambia);
    else
        cambia();
}

StatoMagazzino TMain_F::statoAttuale() const
{
    StatoMagazzino s;
    fotografaModello(modello(), s);
    s.listaPrelievo = vociListaPrelievo();
    s.carrelloPosto = m_documento->carrelloPosto();
    s.colonne = ui->StGr->colCount();
    s.righe = ui->StGr->rowCount();
    for (const StringGridModel::Cell& c : ui->StGr->gridModel()->cells())
        s.celle.push_back({c.col, c.row, c.text});
    std::sort(s.celle.begin(), s.celle.end(), [](const TestoCella& a, const TestoCella& b) {
        return std::pair(a.riga, a.col) < std::pair(b.riga, b.col);
    });
    s.suggerimento = ui->StGr->toolTip();
    s.listaCarico = ui->BtListacar->isEnabled();
    // While a search or its walk runs, "&Ricerca" waits for its end; undone or redone, the state
    // has no search running, and the guidance says whether one can start.
    s.ricerca = m_searching ? ricercaPronta() : ui->Ricerca->isEnabled();
    if (m_searching)
        carrelloAlPosto(s);
    return s;
}

void TMain_F::ripristinaStato(const StatoMagazzino& s)
{
    cancellaPercorso(); // the route was found on the warehouse as it was
    ripristinaModello(s, modello());
    m_documento->ripristinaCarrello(s.carrelloPosto);
    riempiListaPrelievo(s.listaPrelievo);

    StringGrid* mappa = ui->StGr;
    if (mappa->colCount() != s.colonne)
        mappa->setColCount(s.colonne);
    if (mappa->rowCount() != s.righe)
        mappa->setRowCount(s.righe);
    // Only the cells that differ are written, so the current cell and the view stay as they are.
    QHash<quint64, const TestoCella*> dopo;
    for (const TestoCella& c : s.celle)
        dopo.insert(chiaveCella(c.col, c.riga), &c);
    for (const StringGridModel::Cell& c : mappa->gridModel()->cells()) {
        if (!dopo.contains(chiaveCella(c.col, c.row)))
            mappa->setCell(c.col, c.row, QString());
    }
    for (const TestoCella& c : s.celle) {
        if (mappa->cell(c.col, c.riga) != c.testo)
            mappa->setCell(c.col, c.riga, c.testo);
    }
    mappa->viewport()->update(); // the racks, which no cell's text shows

    mappa->setToolTip(s.suggerimento);
    ui->BtListacar->setEnabled(s.listaCarico);
    ui->Ricerca->setEnabled(s.ricerca);
    aggiornaPassoPasso(); // it follows the pick list put back
}

void TMain_F::lavoroFissato(const QString& file, bool nuovaStoria)
{
    if (QFileInfo::exists(file)) { // a missing file loads as an empty warehouse, yet is no file
        ricordaFileRecente(file);
        m_recenti->aggiorna();
    }
    if (nuovaStoria)
        m_cronologia->nuova();
    else
        m_cronologia->salvata();
    m_custode->aggiorna(); // nothing unsaved: the copy goes at once
}

void TMain_F::apriFileRecente(const QString& file)
{
    if (!QFileInfo::exists(file)) {
        dimenticaFileRecente(file);
        m_recenti->aggiorna();
        showMessage(
            QStringLiteral("Il file \"%1\" non c'è più: è stato tolto dai file recenti.").arg(file),
            MessageType::Warning, {MessageButton::Ok});
        return;
    }
    caricaFile(file);
}

void TMain_F::offriRecupero()
{
    for (RecuperoLasciato& r : RecuperoLasciato::cerca(m_custode->cartella())) {
        if (!r.leggibile()) {
            const QString daParte = r.mettiDaParte();
            const QString dove =
                daParte.isEmpty()
                    ? QStringLiteral("non è stato possibile metterlo da parte")
                    : QStringLiteral("è stato messo da parte come \"%1\"").arg(daParte);
            showMessage(QStringLiteral("Il file di recupero \"%1\" non si può leggere: %2; %3.")
                            .arg(r.file(), r.errore(), dove),
                        MessageType::Warning, {MessageButton::Ok});
            continue;
        }
        switch (Dialogs::current().askToRecover(this, ApplicationTitle, domandaRecupero(r),
                                                dettaglioRecupero(r))) {
        case RecoveryChoice::Recover:
            guarded([&] { recuperaMagazzino(r); });
            return; // one warehouse at a time: the others wait for the next start
        case RecoveryChoice::Discard:
            r.scarta();
            break;
        case RecoveryChoice::Later:
            break;
        }
    }
}

void TMain_F::recuperaMagazzino(RecuperoLasciato& recupero)
{
    Modello& m = modello();
    // The warehouse's own file first, as it is now: the changes are counted from it, so the title
    // marks them and the question asks before they would be lost.
    const QString originale = recupero.originale();
    if (!originale.isEmpty()) {
        const ProfileFile file(originale);
        if (file.readable()) {
            std::vector<VoceLista> voci;
            try {
                caricaMagazzino(file, m, voci);
            } catch (const AppError&) {
                // The changes are then counted from as much of the file as could be read.
            }
            riempiListaPrelievo(voci);
        }
    }
    m_documento->fissa(originale);
    if (recupero.originaleCambiato())
        m_documento->fissaRecuperato(recupero.impronta());

    // Then the changes, onto empty records: a record the copy does not name is empty.
    for (int i = 1; i <= m.numLocazioni(); ++i)
        *m.Locazioni[i] = TLocazione{};
    mostraMagazzino([&recupero](Modello& modello, std::vector<VoceLista>& voci,
                                QStringList* avvisi) { recupero.carica(modello, voci, avvisi); });
    m_cronologia->nuova();
    m_custode->aggiorna(); // the copy is this program's now,
    recupero.scarta();     // and the old one can go
    aggiornaTitolo();
}

void TMain_F::fineDaSegnale()
{
    guarded([this] { m_custode->conserva(); });
    requestQuit();
    close(); // as the window's own close, which asks nothing once the program is ending
}

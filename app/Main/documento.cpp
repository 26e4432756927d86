// The warehouse as a document: its file in the title, unsaved changes and the question before
// they would be lost, and opening a warehouse from outside (command line, a drop, a logout).
#include "app/Main/documento.h"

#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Comune/captionlabel.h"
#include "app/Comune/dialogs.h"
#include "app/Comune/errorreport.h"
#include "app/Comune/preferenze.h"
#include "app/Comune/stringgrid.h"
#include "app/Lista/tlista_f.h"
#include "core/file/filesystem.h"
#include "core/file/magazzino.h"
#include "core/file/profilo.h"
#include "core/file/recupero.h"
#include "core/model/modello.h"
#include "core/text/apptitle.h"
#include "core/text/conversion.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSessionManager>
#include <QTimer>
#include <QUrl>

namespace {

const QString DomandaSalvataggio = QStringLiteral("Salvare le modifiche al magazzino?");

// The one local file of a drop, when it is a warehouse file; empty otherwise.
QString fileTrascinato(const QMimeData* dati)
{
    if (!dati || !dati->hasUrls() || dati->urls().size() != 1)
        return {};
    const QUrl url = dati->urls().constFirst();
    if (!url.isLocalFile())
        return {};
    const QString file = url.toLocalFile();
    static const QStringList Estensioni = {QStringLiteral("mag"), QStringLiteral("ini"),
                                           QStringLiteral("txt")};
    return Estensioni.contains(QFileInfo(file).suffix().toLower()) ? file : QString();
}

} // namespace

// ---- Documento --------------------------------------------------------------------------------

QPoint Documento::carrello()
{
    const Modello& m = modello();
    return {m.ColCarrello, m.RigaCarrello};
}

QByteArray Documento::istantanea() const
{
    const Modello& m = modello();
    if (!m.Locazioni[1])
        return {};               // the records are not created yet: an empty warehouse
    ProfileFile file{QString()}; // no file: the save's keys alone, in memory
    salvaMagazzino(m, testiListaPrelievo(), file);
    const QString sezione = QString::fromLatin1(SezioneMagazzino);
    const auto scrivi = [&](const QString& chiave, int valore) {
        if (valore > 0)
            file.setValue(sezione, chiave, intToStr(valore));
        else
            file.remove(sezione, chiave);
    };
    scrivi(QStringLiteral("ColCarrello"), m_carrelloUtente.x());
    scrivi(QStringLiteral("RigaCarrello"), m_carrelloUtente.y());
    return file.content();
}

void Documento::fissa(const QString& file)
{
    m_file = file;
    m_impronta = file.isEmpty() ? QString() : improntaFile(file);
    m_recuperato = false;
    m_carrelloUtente = m_carrelloVisto = carrello();
    m_salvato = istantanea();
    m_abbandonato.clear();
}

void Documento::fissaRecuperato(const QString& impronta)
{
    m_impronta = impronta;
    m_recuperato = !impronta.isEmpty();
}

bool Documento::sostituzioneDaChiedere(const QString& file) const
{
    if (!m_recuperato || m_file.isEmpty() ||
        replacementTarget(QFileInfo(file).absoluteFilePath()) !=
            replacementTarget(QFileInfo(m_file).absoluteFilePath()))
        return false;
    const QString adesso = improntaFile(file);
    return !adesso.isEmpty() && adesso != m_impronta;
}

void Documento::osserva()
{
    if (carrello() != m_carrelloVisto)
        m_carrelloUtente = m_carrelloVisto = carrello();
}

void Documento::dopoPasso()
{
    m_carrelloVisto = carrello();
}

QPoint Documento::carrelloPosto()
{
    osserva();
    return m_carrelloUtente;
}

void Documento::ripristinaCarrello(QPoint posto)
{
    m_carrelloUtente = posto;
    m_carrelloVisto = carrello();
}

bool Documento::modificato()
{
    osserva();
    return istantanea() != m_salvato;
}

void Documento::abbandona()
{
    osserva();
    m_abbandonato = istantanea();
}

bool Documento::abbandonato()
{
    osserva();
    return !m_abbandonato.isEmpty() && istantanea() == m_abbandonato;
}

// ---- The main window's side -------------------------------------------------------------------

void TMain_F::setupDocumento()
{
    m_titolo = windowTitle();
    m_documento = std::make_unique<Documento>();
    m_documento->fissa(QString());
    setAcceptDrops(true);

    // After every command the title follows; these connections come after the handlers'.
    for (QAction* azione : PopupMenu1->actions())
        connect(azione, &QAction::triggered, this, &TMain_F::aggiornaTitolo);
    for (QAbstractButton* pulsante : findChildren<QAbstractButton*>())
        connect(pulsante, &QAbstractButton::clicked, this, &TMain_F::aggiornaTitolo);
    connect(ui->StGr, &StringGrid::dblClick, this, &TMain_F::aggiornaTitolo);
    connect(Timer1, &QTimer::timeout, this, [this] { m_documento->dopoPasso(); });

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& sessione) {
            bool consenti = false;
            guarded([&] {
                consenti = lasciaFinireSessione([&] { return sessione.allowsInteraction(); });
            });
            if (!consenti)
                sessione.cancel();
            sessione.release();
        });
    }
}

void TMain_F::aggiornaTitolo()
{
    guarded([this] {
        const QString& file = m_documento->file();
        setWindowFilePath(file);
        if (file.isEmpty()) {
            setWindowModified(false);
            setWindowTitle(m_titolo);
            return;
        }
        // Qt reads "[*]" as the place of the modified mark; doubled, it shows as written.
        const QString nome =
            QFileInfo(file).fileName().replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        setWindowTitle(m_titolo + QStringLiteral(" — ") + nome + QStringLiteral("[*]"));
        setWindowModified(m_documento->modificato());
    });
}

bool TMain_F::modificato() const
{
    return m_documento->modificato();
}

bool TMain_F::chiediSalvataggio()
{
    if (!m_documento->modificato())
        return true;
    switch (Dialogs::current().askToSave(this, ApplicationTitle, DomandaSalvataggio)) {
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        return false;
    case SaveChoice::Save:
        break;
    }
    // Into the current file; without one, through the save dialog.
    m_salvaIn = m_documento->file();
    m_salvato = false;
    const auto fine = qScopeGuard([this] { m_salvaIn.clear(); });
    Salva1Click();
    return m_salvato;
}

bool TMain_F::fileDaSalvare()
{
    if (!m_salvaIn.isEmpty()) {
        SaveDialog1.fileName = std::exchange(m_salvaIn, QString());
        return true;
    }
    SaveDialog1.directory = ultimaCartella();
    return Dialogs::current().saveFile(this, SaveDialog1);
}

bool TMain_F::sostituzioneConsentita(const QString& file)
{
    if (!m_documento->sostituzioneDaChiedere(file))
        return true;
    return Dialogs::current().askToReplace(
        this, ApplicationTitle,
        QStringLiteral("Il file \"%1\" è stato cambiato dopo l'inizio delle modifiche recuperate, "
                       "forse da un altro programma. Sostituirlo?")
            .arg(QFileInfo(file).fileName()),
        QStringLiteral("Salvando qui il magazzino recuperato, i cambiamenti fatti nel frattempo al "
                       "file vanno persi. \"Annulla\" lascia il file com'è: il magazzino si può "
                       "salvare in un altro file."));
}

bool TMain_F::fileDaCaricare()
{
    const QString daFuori = std::exchange(m_caricaDa, QString());
    if (!chiediSalvataggio())
        return false;
    if (!daFuori.isEmpty()) {
        OpenDialog1.fileName = daFuori;
        return true;
    }
    OpenDialog1.directory = ultimaCartella();
    return Dialogs::current().openFile(this, OpenDialog1);
}

void TMain_F::magazzinoSalvato()
{
    m_salvato = true;
    m_documento->fissa(SaveDialog1.fileName);
    ricordaCartella(SaveDialog1.fileName);
    lavoroFissato(SaveDialog1.fileName, false);
    aggiornaTitolo();
}

void TMain_F::magazzinoCaricato()
{
    // A name that is no file yet loads as an empty warehouse, as a new file: said in red, so that
    // a mistyped name does not go unnoticed.
    if (!QFileInfo::exists(OpenDialog1.fileName))
        ui->Label1->setCaption(QStringLiteral("Nuovo file: %1\r\nnon esiste ancora: \"Salva\" lo "
                                              "crea.")
                                   .arg(QFileInfo(OpenDialog1.fileName).fileName()));
    m_documento->fissa(OpenDialog1.fileName);
    ricordaCartella(OpenDialog1.fileName);
    lavoroFissato(OpenDialog1.fileName, true);
    aggiornaTitolo();
}

void TMain_F::caricaFile(const QString& file)
{
    m_caricaDa = file;
    guarded([this] { Ricarica1Click(); });
    m_caricaDa.clear();
    aggiornaTitolo();
}

bool TMain_F::lasciaFinireSessione(const std::function<bool()>& puoChiedere)
{
    if (!m_documento->modificato() || m_documento->abbandonato())
        return true;
    // With nobody to ask, the session had better wait than lose the changes.
    if (!puoChiedere() || !chiediSalvataggio())
        return false;
    m_documento->abbandona(); // the window's close that ends the session asks no more
    return true;
}

void TMain_F::closeEvent(QCloseEvent* event)
{
    bool chiudi = false;
    guarded([&] { chiudi = quitRequested() || m_documento->abbandonato() || chiediSalvataggio(); });
    if (!chiudi) {
        event->ignore();
        return;
    }
    ricordaGeometriaFinestra(saveGeometry());
    QWidget::closeEvent(event);
    requestQuit(); // the program ends with its window, also in the middle of a search
}

void TMain_F::dragEnterEvent(QDragEnterEvent* event)
{
    if (!fileTrascinato(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMain_F::dropEvent(QDropEvent* event)
{
    const QString file = fileTrascinato(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // Loaded once the drop is over, so that its questions and messages do not hold up the drag.
    QTimer::singleShot(0, this, [this, file] { caricaFile(file); });
}

// The route the last search took, beyond the result label: drawn over the map while the trolley
// walks it, copied as text and printed as a pick sheet.
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Comune/captionlabel.h"
#include "app/Comune/colori.h"
#include "app/Comune/errorreport.h"
#include "app/Comune/preferenze.h"
#include "app/Comune/stringgrid.h"
#include "app/Comune/tooltiptext.h"
#include "app/Main/documento.h"
#include "app/Main/mapfit.h"
#include "app/Main/picksheet.h"
#include "app/Main/printedmap.h"
#include "app/Main/routeoverlay.h"
#include "core/model/modello.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>

void TMain_F::setupPercorso()
{
    new MapFitter(ui->StGr);
    m_tracciato = new RouteOverlay(ui->StGr);
    coloraTesto(ui->Label3, QColor(0x80, 0x00, 0x80)); // purple, as the counts beside it
    // The route text scrolls inside the results' box and looks as if it lay on the box itself.
    ui->ScrollLabel1->viewport()->setAutoFillBackground(false);
    ui->Label1->setAutoFillBackground(false);
    connect(ui->CopiaPercorso1, &QAction::triggered, this,
            handler(this, &TMain_F::CopiaPercorso1Click));
    connect(ui->StampaPercorso1, &QAction::triggered, this,
            handler(this, &TMain_F::StampaPercorso1Click));
    // Connected after the tick's own handler, so it sees the trolley where the tick left it.
    connect(Timer1, &QTimer::timeout, this, handler(this, &TMain_F::avanzaPercorso));
}

void TMain_F::mostraPercorso()
{
    m_percorso = pickRouteFromModel(modello());
    m_tracciato->showPath(routePath(*m_percorso));
    ui->Label3->setCaption(routeSummary(*m_percorso));
    ui->ScrollLabel1->verticalScrollBar()->setValue(0); // the route text from its first line
    ui->GroupBox1->setToolTip(fittedToolTip(routeClipboardText(*m_percorso).trimmed(), screen()));
    ui->CopiaPercorso1->setEnabled(true);
    ui->StampaPercorso1->setEnabled(true);
}

void TMain_F::cancellaPercorso()
{
    m_percorso.reset();
    m_tracciato->clear();
    ui->Label3->setCaption(QString());
    ui->GroupBox1->setToolTip(QString());
    ui->CopiaPercorso1->setEnabled(false);
    ui->StampaPercorso1->setEnabled(false);
}

void TMain_F::avanzaPercorso()
{
    if (!m_percorso)
        return;
    // Each tick takes the trolley one cell further along the path; once the walk is over the
    // whole route is drawn again at full strength, to be read and printed.
    m_tracciato->setWalked(Timer1->isActive() ? m_tracciato->walked() + 1 : 0);
}

PrintedMap TMain_F::mappaStampata() const
{
    PrintedMap mappa;
    for (int r = 0; r < ui->StGr->rowCount(); ++r) {
        QStringList riga;
        for (int c = 0; c < ui->StGr->colCount(); ++c)
            riga << ui->StGr->cell(c, r);
        mappa.rows << riga;
    }
    mappa.path = m_tracciato->path();
    mappa.pianta = modello().pianta;
    mappa.font = ui->StGr->font();
    return mappa;
}

void TMain_F::CopiaPercorso1Click()
{
    if (m_percorso)
        QGuiApplication::clipboard()->setText(routeClipboardText(*m_percorso));
}

void TMain_F::proponiPdf(QPrinter& printer) const
{
    // The PDF the print dialog offers goes where the warehouse files are, not into the folder
    // the program happened to be started from.
    QString cartella = ultimaCartella();
    if (cartella.isEmpty() && !m_documento->file().isEmpty())
        cartella = QFileInfo(m_documento->file()).absolutePath();
    if (cartella.isEmpty())
        return; // the dialog's own proposal
    // Naming a PDF file makes the printer a PDF one: the printer the dialog preselects stays.
    const QPrinter::OutputFormat formato = printer.outputFormat();
    printer.setOutputFileName(QDir(cartella).filePath(printer.docName() + QStringLiteral(".pdf")));
    printer.setOutputFormat(formato);
}

void TMain_F::StampaPercorso1Click()
{
    if (!m_percorso)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Percorso di prelievo"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    proponiPdf(printer);
    if (!Dialogs::current().print(this, printer))
        return;
    const PickSheet sheet{*m_percorso, QDate::currentDate(), mappaStampata()};
    if (!printPickSheet(printer, sheet)) {
        const QString where =
            printer.outputFormat() == QPrinter::PdfFormat
                ? QStringLiteral("il file \"%1\" non si può scrivere").arg(printer.outputFileName())
                : QStringLiteral("la stampante non risponde");
        showMessage(QStringLiteral("Il percorso non è stato stampato: ") + where + u'.',
                    MessageType::Error, {MessageButton::Ok});
    }
}

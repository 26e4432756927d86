// The route the last search took, beyond the result label: drawn over the map while the trolley
// walks it, copied as text and printed as a pick sheet.
#include "tmain_f.h"

#include "ui_Main_F.h"

#include "app/Comune/captionlabel.h"
#include "app/Comune/colori.h"
#include "app/Comune/errorreport.h"
#include "app/Comune/stringgrid.h"
#include "app/Main/mapdelegate.h"
#include "app/Main/mapfit.h"
#include "app/Main/picksheet.h"
#include "app/Main/routeoverlay.h"
#include "core/model/modello.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace {
constexpr int CellaStampa = 48; // cell size of the printed map of a 20 × 20 floor

// The printed map's cell: a larger floor takes about the room of a 20 × 20 one, in cells no
// smaller than the map's least ones.
int cellaStampa(int colonne, int righe)
{
    return std::max(MinMapCell, MapCells * CellaStampa / std::max({colonne, righe, 1}));
}
} // namespace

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
    ui->GroupBox1->setToolTip(plainToolTip(routeClipboardText(*m_percorso).trimmed()));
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

QImage TMain_F::immagineMappa() const
{
    // Drawn afresh, at a size that reads well on paper whatever the window's size, and in a
    // light palette, since paper is light: the cells as the map shows them, and the route.
    StringGrid copia;
    copia.setAttribute(Qt::WA_DontShowOnScreen);
    copia.setPalette(QApplication::style()->standardPalette());
    copia.setFont(ui->StGr->font());
    copia.setFrameShape(QFrame::NoFrame);
    copia.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    copia.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    copia.setColCount(ui->StGr->colCount());
    copia.setRowCount(ui->StGr->rowCount());
    copia.setItemDelegate(new MapDelegate(&copia));
    for (int r = 0; r < copia.rowCount(); ++r) {
        for (int c = 0; c < copia.colCount(); ++c)
            copia.setCell(c, r, ui->StGr->cell(c, r));
    }
    new MapFitter(&copia);
    auto* tracciato = new RouteOverlay(&copia);
    tracciato->showPath(m_tracciato->path());
    const int cella = cellaStampa(copia.colCount(), copia.rowCount());
    const QSize celle(copia.colCount() * cella + 1, copia.rowCount() * cella + 1);
    copia.resize(celle); // a narrow floor's grid keeps the map's least size: only its cells count
    copia.show();
    return copia.grab(QRect(QPoint(0, 0), celle)).toImage();
}

void TMain_F::CopiaPercorso1Click()
{
    if (m_percorso)
        QGuiApplication::clipboard()->setText(routeClipboardText(*m_percorso));
}

void TMain_F::StampaPercorso1Click()
{
    if (!m_percorso)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Percorso di prelievo"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!Dialogs::current().print(this, printer))
        return;
    const PickSheet sheet{*m_percorso, QDate::currentDate(), immagineMappa()};
    if (!printPickSheet(printer, sheet)) {
        const QString where =
            printer.outputFormat() == QPrinter::PdfFormat
                ? QStringLiteral("il file \"%1\" non si può scrivere").arg(printer.outputFileName())
                : QStringLiteral("la stampante non risponde");
        showMessage(QStringLiteral("Il percorso non è stato stampato: ") + where + u'.',
                    MessageType::Error, {MessageButton::Ok});
    }
}

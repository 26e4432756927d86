#include "timposta_f.h"

#include "ui_Imposta_F.h"

#include "app/Comune/errorreport.h"
#include "app/Comune/stringgrid.h"
#include "app/Comune/testointero.h"
#include "core/model/fuoripianta.h"
#include "core/model/modello.h"
#include "core/text/apperror.h"
#include "core/text/apptitle.h"
#include "core/text/conversion.h"
#include "core/text/shortstring.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QStyledItemDelegate>
#include <chrono>

TImposta_F* Imposta_F = nullptr;

namespace {

// uic keeps only the size of a top-level form; the dialog opens at this place.
constexpr QPoint PosizioneIniziale(92, 99);

// "Altre righe" adds this many rows at a time.
constexpr int RigheAggiunte = 10;

// The in-place editor of the table: a cell holds a short string, and Tab leaves the grid for the
// next control instead of opening the next cell.
class EditorCella : public QStyledItemDelegate
{
public:
    explicit EditorCella(StringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            model->setData(index, ShortString::cut(line->text()), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                emit commitData(editor);
                emit closeEditor(editor, NoHint);
                // The grid has the focus again and, not navigating with Tab, passes it on.
                QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(m_grid, &again);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    StringGrid* m_grid;
};

std::uint64_t semeDaOrologio()
{
    return std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace

GeneratoreQuantita::GeneratoreQuantita() : m_engine(semeDaOrologio()) {}

GeneratoreQuantita::GeneratoreQuantita(std::uint64_t seed) : m_engine(seed) {}

int GeneratoreQuantita::operator()()
{
    int q;
    do
        q = m_draw(m_engine);
    while (q == 0);
    return q;
}

TImposta_F::TImposta_F(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TImposta_F>())
{
    Imposta_F = this;
    ui->setupUi(this);
    move(PosizioneIniziale);
    setupGrid();
    setupIcons();
    setupConnections();
    guarded([this] { FormCreate(); });
    adattaAlTesto(this);
}

TImposta_F::~TImposta_F()
{
    if (Imposta_F == this)
        Imposta_F = nullptr;
}

StringGrid* TImposta_F::grid() const
{
    return ui->StGr2;
}

void TImposta_F::setupGrid()
{
    static constexpr int larghezze[] = {40, 153, 64, 64, 64, 64};
    for (int col = 0; col < int(std::size(larghezze)); ++col)
        ui->StGr2->setColWidth(col, larghezze[col]);
    ui->StGr2->setItemDelegate(new EditorCella(ui->StGr2));
}

void TImposta_F::setupIcons()
{
    ui->BtOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui->BtEsci->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
}

void TImposta_F::setupConnections()
{
    // "&OK" confirms the dialog whatever its copy meets: a bad cell is reported, then it closes.
    connect(ui->BtOk, &QPushButton::clicked, this, [this] {
        guarded([this] { BtOkClick(); });
        accept();
    });
    connect(ui->BtEsci, &QPushButton::clicked, this, handler(this, &TImposta_F::BtEsciClick));
    connect(ui->AltreRighe, &QPushButton::clicked, this,
            handler(this, &TImposta_F::AltreRigheClick));
    connect(ui->ImportaLocazioni, &QPushButton::clicked, this,
            handler(this, &TImposta_F::ImportaLocazioniClick));
    connect(ui->EsportaLocazioni, &QPushButton::clicked, this,
            handler(this, &TImposta_F::EsportaLocazioniClick));
}

void TImposta_F::FormCreate()
{
    setWindowTitle(ApplicationTitle + QStringLiteral(" Impostazioni"));
    StringGrid* g = ui->StGr2;
    for (int r = 1; r <= g->rowCount() - 1; ++r)
        g->setCell(0, r, intToStr(r));
    const QString intestazioni[] = {QStringLiteral("Articolo"), QStringLiteral("Pta"),
                                    QStringLiteral("Riga"), QStringLiteral("Col."),
                                    QStringLiteral("Qta [Kg]")};
    for (int col = 1; col <= 5; ++col)
        g->setCell(col, 0, intestazioni[col - 1]);

    // The demonstration warehouse: five articles of two lots each, along the diagonal.
    GeneratoreQuantita quantita;
    int k = 0, r = 0;
    do {
        ++k;
        for (int pta = 1; pta <= 2; ++pta) {
            ++r;
            g->setCell(1, r, QStringLiteral("Filo ") + intToStr(k));
            g->setCell(2, r, intToStr(pta));
            g->setCell(3, r, intToStr(r));
            g->setCell(4, r, intToStr(r));
            g->setCell(5, r, intToStr(quantita()));
        }
    } while (r < g->rowCount() - 1);
}

void TImposta_F::AltreRigheClick()
{
    StringGrid* g = ui->StGr2;
    const int prima = g->rowCount() - 1;
    const int dopo = qMin(prima + RigheAggiunte, MaxLocazioni);
    if (dopo <= prima)
        return;
    g->setRowCount(dopo + 1);
    for (int r = prima + 1; r <= dopo; ++r)
        g->setCell(0, r, intToStr(r));
    ui->AltreRighe->setEnabled(dopo < MaxLocazioni);
    // The new rows in sight, the first of them ready for typing.
    g->scrollTo(g->model()->index(dopo, 1));
    g->setCurrentIndex(g->model()->index(prima + 1, 1));
}

bool TImposta_F::rigaVuota(int r) const
{
    for (int col = 1; col <= 5; ++col) {
        if (!ui->StGr2->cell(col, r).isEmpty())
            return false;
    }
    return true;
}

void TImposta_F::BtOkClick()
{
    commitEditor();
    const StringGrid* g = ui->StGr2;
    Modello& m = modello();
    // Past the first ten rows a row left empty is no location, and the records go only as far
    // as the last row that holds one.
    int ultima = NumLocazioni;
    for (int r = g->rowCount() - 1; r > NumLocazioni; --r) {
        if (!rigaVuota(r)) {
            ultima = r;
            break;
        }
    }
    m.dimensionaLocazioni(ultima);
    // Whatever the copy meets, the records are afterwards what this dialog put there, and its
    // own table is the one it shows next.
    const auto copiate = qScopeGuard([this, &m] {
        m_tabella.clear();
        m_copiate.clear();
        for (int i = 1; i <= m.numLocazioni(); ++i)
            m_copiate.push_back(*m.Locazioni[i]);
    });
    for (int r = 1; r <= m.numLocazioni(); ++r) {
        TLocazione& L = *m.Locazioni[r];
        if (r > NumLocazioni && (r > ultima || rigaVuota(r))) {
            L = TLocazione{}; // records the table no longer fills (a larger file's) are emptied
            continue;
        }
        L.Articolo = g->cell(1, r);
        L.Pta = strToInt16(g->cell(2, r));
        const qint16 riga = strToInt16(g->cell(3, r));
        qint16 col = 0;
        try {
            col = strToInt16(g->cell(4, r));
        } catch (const AppError&) {
            L.Riga = riga; // the fields left of the failing one are copied
            throw;
        }
        if (const QString fuori = motivoCellaFuoriPianta(m.pianta, r, L.Articolo, col, riga);
            !fuori.isEmpty())
            throw AppError(fuori);
        L.Riga = riga;
        L.Col = col;
        L.Qta = strToInt16(g->cell(5, r));
    }
}

bool TImposta_F::altreLocazioni() const
{
    const Modello& m = modello();
    bool vuote = true, copiate = true;
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        const TLocazione& l = *m.Locazioni[i];
        vuote = vuote && l == TLocazione{};
        copiate =
            copiate && l == (std::size_t(i) <= m_copiate.size() ? m_copiate[std::size_t(i - 1)]
                                                                : TLocazione{});
    }
    return !vuote && !copiate;
}

void TImposta_F::dimensionaTabella(int righe)
{
    StringGrid* g = ui->StGr2;
    // Rows cut off leave no texts behind for "Altre righe" to bring back.
    for (int r = righe + 1; r < g->rowCount(); ++r) {
        for (int col = 0; col <= 5; ++col)
            g->setCell(col, r, QString());
    }
    g->setRowCount(righe + 1);
    for (int r = 1; r <= righe; ++r)
        g->setCell(0, r, intToStr(r));
    ui->AltreRighe->setEnabled(righe < MaxLocazioni);
}

void TImposta_F::mostraLocazioni()
{
    StringGrid* g = ui->StGr2;
    m_tabella.clear();
    for (int r = 1; r < g->rowCount(); ++r) {
        QStringList riga;
        for (int col = 1; col <= 5; ++col)
            riga << g->cell(col, r);
        m_tabella.push_back(riga);
    }

    const Modello& m = modello();
    int ultima = NumLocazioni;
    for (int i = m.numLocazioni(); i > NumLocazioni; --i) {
        if (!(*m.Locazioni[i] == TLocazione{})) {
            ultima = i;
            break;
        }
    }
    dimensionaTabella(ultima);
    for (int r = 1; r <= ultima; ++r)
        scriviRiga(r, *m.Locazioni[r]);
}

void TImposta_F::scriviRiga(int r, const TLocazione& l)
{
    StringGrid* g = ui->StGr2;
    // Past the tenth row an empty row is no location; within the first ten, "&OK" copies
    // every row, and an empty record is an empty article with zeros.
    const bool vuota = r > NumLocazioni && l == TLocazione{};
    g->setCell(1, r, l.Articolo);
    g->setCell(2, r, vuota ? QString() : intToStr(l.Pta));
    g->setCell(3, r, vuota ? QString() : intToStr(l.Riga));
    g->setCell(4, r, vuota ? QString() : intToStr(l.Col));
    g->setCell(5, r, vuota ? QString() : intToStr(l.Qta));
}

void TImposta_F::ripristinaTabella()
{
    if (m_tabella.empty())
        return;
    StringGrid* g = ui->StGr2;
    dimensionaTabella(int(m_tabella.size()));
    for (int r = 1; r <= int(m_tabella.size()); ++r) {
        for (int col = 1; col <= 5; ++col)
            g->setCell(col, r, m_tabella[std::size_t(r - 1)].at(col - 1));
    }
    m_tabella.clear();
}

void TImposta_F::BtEsciClick()
{
    reject();
}

void TImposta_F::done(int result)
{
    commitEditor();
    QDialog::done(result);
}

void TImposta_F::commitEditor()
{
    // A button pressed by its mnemonic leaves the editor open: its text still goes into the cell.
    const QModelIndex current = ui->StGr2->currentIndex();
    if (QWidget* editor = ui->StGr2->indexWidget(current))
        ui->StGr2->itemDelegate()->setModelData(editor, ui->StGr2->model(), current);
}

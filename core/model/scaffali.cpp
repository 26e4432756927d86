/*
 * Decides which cells may hold a rack by looking for the exit, the trolley or a location on them.
 * The check works as a text: an empty reason means the cell can be used, so the same function
 * serves both the rule and the message. Changes are made on a copy of the floor and returned, and
 * the model is only read, so the caller has to store the result.
 */
#include "scaffali.h"

#include "core/model/modello.h"

namespace {

QString cella(int col, int riga)
{
    return QStringLiteral("(riga %1, colonna %2)").arg(riga).arg(col);
}

bool marcatoreSu(qint16 colMarcatore, qint16 rigaMarcatore, int col, int riga)
{
    return colMarcatore > 0 && colMarcatore == col && rigaMarcatore == riga;
}

// The last record drawn on (col, riga), 0 for none.
int locazioneSu(const Modello& m, int col, int riga)
{
    // Searching from the top makes the highest number win: with records 2 and 7 on one cell, the
    // answer is 7.
    for (int i = m.numLocazioni(); i >= 1; --i) {
        const TLocazione* l = m.Locazioni[i].get();
        if (l && l->Col > 0 && l->Col == col && l->Riga == riga)
            return i;
    }
    return 0;
}

} // namespace

QString motivoNoScaffale(const Modello& m, int col, int riga)
{
    // When several things share the cell only one is named: the exit before the trolley, the
    // trolley before a location.
    QString chi;
    if (marcatoreSu(m.ColUscita, m.RigaUscita, col, riga))
        chi = QStringLiteral("l'uscita");
    else if (marcatoreSu(m.ColCarrello, m.RigaCarrello, col, riga))
        chi = QStringLiteral("il carrello");
    else if (const int i = locazioneSu(m, col, riga))
        chi = QStringLiteral("la locazione %1, partita %2")
                  .arg(m.Locazioni[i]->Articolo.text(), QString::number(m.Locazioni[i]->Pta));
    if (chi.isEmpty())
        return {};
    return QStringLiteral("Qui non si può mettere uno scaffale: la cella %1 ospita %2.")
        .arg(cella(col, riga), chi);
}

QString motivoNoMarcatore(const Modello& m, bool uscita, int col, int riga)
{
    if (!m.pianta.scaffale(col, riga))
        return {};
    return (uscita ? QStringLiteral("L'uscita") : QStringLiteral("Il carrello")) +
           QStringLiteral(" non si può posizionare su uno scaffale %1.").arg(cella(col, riga));
}

CambioScaffali conScaffali(const Modello& m, const QRect& celle, bool scaffale)
{
    CambioScaffali cambio{m.pianta, {}};
    // QRect's bottom() and right() are inclusive, and an empty rectangle has them below top() and
    // left(), so the loops do not run. Rows 0 to 25 on a floor of 20 become 1 to 20.
    const int ultimaRiga = std::min(celle.bottom(), m.pianta.righe());
    const int ultimaColonna = std::min(celle.right(), m.pianta.colonne());
    for (int riga = std::max(celle.top(), 1); riga <= ultimaRiga; ++riga) {
        for (int col = std::max(celle.left(), 1); col <= ultimaColonna; ++col) {
            // Only a free cell that would become a rack can be refused. A cell that is a rack
            // already is not reported, and freeing a cell needs no check.
            if (scaffale && !m.pianta.scaffale(col, riga) &&
                !motivoNoScaffale(m, col, riga).isEmpty())
                cambio.rifiutate << QPoint(col, riga);
            else
                cambio.pianta.setScaffale(col, riga, scaffale);
        }
    }
    return cambio;
}

QString motivoRifiutate(const Modello& m, const QList<QPoint>& rifiutate)
{
    if (rifiutate.isEmpty())
        return {};
    // The reason is worked out again from m, so m must still have the markers and records that
    // caused the refusal.
    if (rifiutate.size() == 1)
        return motivoNoScaffale(m, rifiutate.front().x(), rifiutate.front().y());
    return QStringLiteral("%1 celle restano libere: ospitano locazioni, il carrello o l'uscita, "
                          "e lì non si può mettere uno scaffale.")
        .arg(rifiutate.size());
}

Pianta senzaScaffaliOccupati(const Modello& m)
{
    Pianta p = m.pianta;
    if (!p.haScaffali())
        return p;
    // A record's cell may lie beyond the floor; setScaffale() ignores it there.
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        const TLocazione* l = m.Locazioni[i].get();
        if (l && l->Col > 0)
            p.setScaffale(l->Col, l->Riga, false);
    }
    if (m.ColCarrello > 0)
        p.setScaffale(m.ColCarrello, m.RigaCarrello, false);
    if (m.ColUscita > 0)
        p.setScaffale(m.ColUscita, m.RigaUscita, false);
    return p;
}

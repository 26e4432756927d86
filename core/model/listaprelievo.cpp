/*
 * Brings the pick list's lot counts back in step with the location records after these change.
 * Positions found by vociSenzaLocazione() go to togliPartite(), which closes the gaps in the
 * counts, while ricontaPartite() rebuilds them from the records. The list itself is not touched
 * here, so the caller must drop the same entries from it.
 */
#include "listaprelievo.h"

#include "core/model/partitelista.h"

#include <algorithm>

QList<int> vociSenzaLocazione(const Modello& m, const QStringList& lista)
{
    QList<int> senza;
    for (int k = 0; k < lista.size(); ++k) {
        bool portato = false;
        for (int i = 1; i <= m.numLocazioni() && !portato; ++i) {
            const ShortString& articolo = m.Locazioni[i]->Articolo;
            portato = !articolo.isEmpty() && articolo.text() == lista.at(k);
        }
        if (!portato)
            senza << k;
    }
    return senza;
}

void togliPartite(Modello& m, const QList<int>& posizioni, int n)
{
    n = std::min(n, m.PartiteLista.size());
    int dopo = 0; // entries kept so far
    quint32 prodotto = 1;
    for (int k = 0; k < n; ++k) {
        if (posizioni.contains(k))
            continue;
        const qint16 partite = m.PartiteLista[k + 1];
        // dopo never passes k + 1, so no count is overwritten before it is read: 3, 4, 5 without
        // position 1 becomes 3, 5, product 15.
        m.PartiteLista[++dopo] = partite;
        // Cutting to 16 bits at each step leaves the same low bits as one cut at the end: 300 *
        // 300 = 90000 becomes 24464.
        prodotto = quint32(quint16(prodotto * quint32(partite)));
    }
    m.NumCombinazioni = qint16(quint16(prodotto));
}

QList<int> ricontaPartite(Modello& m, const QStringList& lista)
{
    QList<int> conte;
    const int n = int(std::min<qsizetype>(lista.size(), m.PartiteLista.size()));
    quint32 prodotto = 1;
    for (int j = 1; j <= n; ++j) {
        int partite = 0;
        for (int i = 1; i <= m.numLocazioni(); ++i) {
            const ShortString& articolo = m.Locazioni[i]->Articolo;
            partite += !articolo.isEmpty() && stessoArticolo(articolo.text(), lista.at(j - 1));
        }
        // An entry that no record matches counts 0, which makes the whole product 0.
        m.PartiteLista[j] = qint16(partite);
        prodotto = quint32(quint16(prodotto * quint32(partite)));
        conte << partite;
    }
    m.NumCombinazioni = qint16(quint16(prodotto));
    return conte;
}

QString messaggioVociTolte(const QStringList& tolte)
{
    if (tolte.isEmpty())
        return {};
    QStringList tra;
    for (const QString& t : tolte)
        tra << u'"' + t + u'"';
    if (tolte.size() == 1)
        return QStringLiteral("Tolto dalla lista di prelievo %1: nessuna locazione lo porta più.")
            .arg(tra.constFirst());
    return QStringLiteral("Tolti dalla lista di prelievo %1: nessuna locazione li porta più.")
        .arg(tra.join(QStringLiteral(", ")));
}

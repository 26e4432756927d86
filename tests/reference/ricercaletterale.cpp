/*
 * Exhaustive route search: for each combination of lots it tries the visiting orders one by one,
 * measures trolley, stops and exit leg by leg, and keeps the shortest route in the model.
 * Unreachable lots are reported once, before the loops. Callbacks run pending events between
 * steps, so the pick list, the markers and the floor may change meanwhile; the list is therefore
 * read and checked again for each combination, and reachability for each route. One
 * CorsieLetterali serves the whole search and is told the current floor before legs are asked for.
 */
#include "ricercaletterale.h"

#include "core/model/modello.h"
#include "core/text/conversion.h"
#include "corsieletterali.h"

#include <array>

namespace {

bool abbandona(const RicercaCallbacks& cb)
{
    // The callback is optional; without one the search is never abandoned.
    return cb.abbandona && cb.abbandona();
}

QPoint carrello(const Modello& m)
{
    return {m.ColCarrello, m.RigaCarrello};
}

QPoint cellaDi(const Modello& m, int luogo)
{
    return {m.Locazioni[luogo]->Col, m.Locazioni[luogo]->Riga};
}

// Whether every stop of Percorso (or of LuogoScelto) and the exit can be walked to from the
// trolley.
bool raggiungibili(const Modello& m, CorsieLetterali& corsie, const Vettore1<qint16>& tappe)
{
    corsie.su(m.pianta);
    // Testing from the trolley alone is enough: steps go both ways, so cells that each join the
    // trolley also join one another, and no later leg of the route comes out as -1.
    for (int l = 1; l <= m.NumPrelievi; ++l) {
        if (corsie(carrello(m), cellaDi(m, tappe[l])) < 0)
            return false;
    }
    return corsie(carrello(m), {m.ColUscita, m.RigaUscita}) >= 0;
}

// The lots of lista and the exit that no walk joins to the trolley, reported before anything is
// measured; false when the search must stop.
bool avvisaIrraggiungibili(const Modello& m, const QStringList& lista, CorsieLetterali& corsie,
                           const RicercaCallbacks& cb)
{
    corsie.su(m.pianta);
    QList<qint16> luoghi;
    bool nessuno = false;
    for (int j = 1; j <= lista.size(); ++j) {
        int trovati = 0, raggiunti = 0;
        for (int q = 1; q <= m.PartiteLista[j]; ++q) {
            const qint16 luogo = IndiceLuogo(m, lista.at(j - 1), q);
            // Lots are numbered from 1, so the first one missing ends the count for this article.
            if (luogo == -1)
                break;
            ++trovati;
            if (corsie(carrello(m), cellaDi(m, luogo)) >= 0)
                ++raggiunti;
            else if (!luoghi.contains(luogo))
                luoghi << luogo;
        }
        // Set when an article has lots but none can be reached. An article with no lot found does
        // not count here; the main loop reports it through lottoMancante.
        if (trovati > 0 && raggiunti == 0)
            nessuno = true;
    }
    // True when the exit can not be reached.
    const bool uscita = corsie(carrello(m), {m.ColUscita, m.RigaUscita}) < 0;
    if (luoghi.isEmpty() && !uscita)
        return true;
    // Pending events run first, so a Cancel already waiting ends the search before the report
    // appears.
    cb.dispatch();
    if (abbandona(cb))
        return false;
    if (cb.fuoriPortata)
        cb.fuoriPortata(messaggioIrraggiungibili(m, luoghi, uscita, nessuno || uscita));
    return !abbandona(cb);
}

} // namespace

RisultatoRicerca ricercaLetterale(Modello& m, const RicercaCallbacks& cb)
{
    const QStringList inizio = cb.prelievi();
    // Checked before the model is touched, so a refused list leaves it as it was.
    if (QString motivo = verificaRicerca(m, inizio); !motivo.isEmpty())
        return {EsitoRicerca::Rifiutata, false, motivo};

    m.Passo = 1;
    // Also the upper limit: a route of 30000 steps or more is never kept.
    qint32 migliore = 30000;
    bool preso = false;
    m.NumPrelievi = qint16(inizio.size());
    // The loop bound is copied because events run inside the loop may change NumCombinazioni.
    m.CopiaCombinazioni = m.NumCombinazioni;
    std::array<bool, 11> valido{};
    bool interrotta = false; // Cancel answered, the program going on: the loops end here
    CorsieLetterali corsie;
    if (!avvisaIrraggiungibili(m, inizio, corsie, cb))
        return {EsitoRicerca::Annullata, false, {}};

    for (qint16 i = 1; i <= m.CopiaCombinazioni && !interrotta; ++i) {
        m.ContaPermutazioni = qint16(m.ContaPermutazioni + 1);
        cb.dispatch();
        if (abbandona(cb))
            return {EsitoRicerca::Annullata, false, {}};
        const QStringList lista = cb.prelievi();
        if (QString motivo = verificaRicerca(m, lista); !motivo.isEmpty())
            return {EsitoRicerca::Rifiutata, false,
                    QStringLiteral("La lista di prelievo è cambiata durante la ricerca. ") +
                        motivo};

        // Decodes i into one lot number per article, the first article changing slowest. With 2
        // and 3 lots, 6 combinations, i = 4: first P = 2, d = 3, and 4 / 3 rounded up gives lot 2;
        // then P = 6, d = 1, q = 4, brought down by 3 to lot 1.
        qint32 P = 1;
        for (int j = 1; j <= lista.size(); ++j) {
            const qint32 L = m.PartiteLista[j];
            P = P * L;
            const qint32 d = m.NumCombinazioni / P;
            qint32 q = i / d;
            if (i % d > 0)
                q = q + 1;
            // Brings q back into 1..L, since the rounded quotient keeps growing with i.
            while (q > L)
                q = q - L;
            const qint16 luogo = IndiceLuogo(m, lista.at(j - 1), q);
            if (luogo == -1) {
                valido[std::size_t(j)] = false;
                const QString testo = QStringLiteral("Errore: Articolo :") + intToStr(j - 1) +
                                      QStringLiteral(") ") + lista.at(j - 1) +
                                      QStringLiteral(" Numero partita") + intToStr(q);
                const bool ok = cb.lottoMancante(ShortString(testo));
                if (abbandona(cb))
                    return {EsitoRicerca::Annullata, false, {}};
                // On a yes the other articles are still decoded, so each missing lot is reported;
                // the combination is then skipped below.
                if (!ok) {
                    interrotta = true;
                    break;
                }
            } else {
                m.LuogoScelto[j] = luogo;
                valido[std::size_t(j)] = true;
            }
        }
        if (interrotta)
            break;
        bool completa = true;
        for (int j = 1; j <= m.NumPrelievi; ++j)
            completa = completa && valido[std::size_t(j)];
        if (!completa)
            continue;
        // Tested before the orders are tried, because they all visit the same cells. Unlike a
        // combination with a missing lot, this one is taken back out of the count.
        if (!raggiungibili(m, corsie, m.LuogoScelto)) {
            m.ContaPermutazioni = qint16(m.ContaPermutazioni - 1); // no choice: not counted
            continue;
        }

        for (qint32 K = 1; K <= Fattoriale(m.NumPrelievi); ++K) {
            cb.dispatch();
            if (abbandona(cb))
                return {EsitoRicerca::Annullata, false, {}};
            CombinaUnico(m, K);
            if (!raggiungibili(m, corsie, m.Percorso))
                continue; // the markers or the racks moved meanwhile
            // Added as unsigned, where passing the maximum wraps instead of being undefined
            // overflow.
            m.ContaCombinazioni = qint32(quint32(m.ContaCombinazioni) + 1);

            // The route starts at the trolley, and each stop becomes the start of the next leg. On
            // an open floor, trolley (1, 1), one stop at (4, 1) and exit (4, 3) give 3 + 2 = 5.
            int colPrima = m.ColCarrello;
            int rigaPrima = m.RigaCarrello;
            int lunghezza = 0;
            ShortString testo;
            for (int l = 1; l <= m.NumPrelievi; ++l) {
                const TLocazione& R = *m.Locazioni[m.Percorso[l]];
                testo += R.Articolo.text();
                testo += QStringLiteral(",pta ");
                testo += intToStr(R.Pta);
                testo += QStringLiteral(" /riga=");
                testo += intToStr(R.Riga);
                testo += QStringLiteral(" ,col=");
                testo += intToStr(R.Col);
                testo += QStringLiteral("\r\n");
                lunghezza = lunghezza + corsie({colPrima, rigaPrima}, {R.Col, R.Riga});
                colPrima = R.Col;
                rigaPrima = R.Riga;
            }
            lunghezza = lunghezza + corsie({colPrima, rigaPrima}, {m.ColUscita, m.RigaUscita});
            testo += QStringLiteral("=");
            testo += intToStr(lunghezza);
            testo += QStringLiteral(" case");

            if (cb.passoPasso()) {
                // The minimum shown is the one before this route is compared, so 30000 until a
                // first route is kept.
                const ShortString messaggio =
                    testo + QStringLiteral(" Minimo=") + intToStr(migliore);
                const bool ok = cb.messaggioPasso(messaggio);
                if (abbandona(cb))
                    return {EsitoRicerca::Annullata, false, {}};
                interrotta = !ok; // this route was measured: it is compared, then the loops end
            }
            // Strictly shorter, so among equal routes the first found stays. A length of 0, with
            // the stops and the exit all on the trolley's cell, is never kept.
            if (lunghezza < migliore && lunghezza > 0) {
                migliore = lunghezza;
                cb.miglioramento(testo);
                for (int l = 1; l <= NumLocazioni; ++l)
                    m.PercorsoMigliore[l] = m.Percorso[l];
                preso = true;
            }
            if (interrotta)
                break;
        }
    }
    // Without a kept route PercorsoMigliore holds nothing from this search, so the target cell is
    // left alone.
    if (preso) {
        m.ColMeta = m.Locazioni[m.PercorsoMigliore[1]]->Col;
        m.RigaMeta = m.Locazioni[m.PercorsoMigliore[1]]->Riga;
    }
    // An interrupted search still hands over the best route found so far, with preso telling
    // whether there is one.
    return {interrotta ? EsitoRicerca::Interrotta : EsitoRicerca::Conclusa, preso, {}};
}

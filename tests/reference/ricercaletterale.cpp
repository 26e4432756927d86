#include "ricercaletterale.h"

#include "core/model/modello.h"
#include "core/text/conversion.h"

#include <array>

namespace {

bool abbandona(const RicercaCallbacks& cb)
{
    return cb.abbandona && cb.abbandona();
}

} // namespace

RisultatoRicerca ricercaLetterale(Modello& m, const RicercaCallbacks& cb)
{
    const QStringList inizio = cb.prelievi();
    if (QString motivo = verificaRicerca(m, inizio); !motivo.isEmpty())
        return {EsitoRicerca::Rifiutata, false, motivo};

    m.Passo = 1;
    qint32 migliore = 30000;
    bool preso = false;
    m.NumPrelievi = qint16(inizio.size());
    m.CopiaCombinazioni = m.NumCombinazioni;
    std::array<bool, 11> valido{};
    bool interrotta = false; // Cancel answered, the program going on: the loops end here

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

        qint32 P = 1;
        for (int j = 1; j <= lista.size(); ++j) {
            const qint32 L = m.PartiteLista[j];
            P = P * L;
            const qint32 d = m.NumCombinazioni / P;
            qint32 q = i / d;
            if (i % d > 0)
                q = q + 1;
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

        for (qint32 K = 1; K <= Fattoriale(m.NumPrelievi); ++K) {
            cb.dispatch();
            if (abbandona(cb))
                return {EsitoRicerca::Annullata, false, {}};
            CombinaUnico(m, K);
            m.ContaCombinazioni = qint32(quint32(m.ContaCombinazioni) + 1);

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
                lunghezza = lunghezza + Distanza(colPrima, rigaPrima, R.Col, R.Riga);
                colPrima = R.Col;
                rigaPrima = R.Riga;
            }
            lunghezza = lunghezza + Distanza(colPrima, rigaPrima, m.ColUscita, m.RigaUscita);
            testo += QStringLiteral("=");
            testo += intToStr(lunghezza);
            testo += QStringLiteral(" case");

            if (cb.passoPasso()) {
                const ShortString messaggio =
                    testo + QStringLiteral(" Minimo=") + intToStr(migliore);
                const bool ok = cb.messaggioPasso(messaggio);
                if (abbandona(cb))
                    return {EsitoRicerca::Annullata, false, {}};
                interrotta = !ok; // this route was measured: it is compared, then the loops end
            }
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
    if (preso) {
        m.ColMeta = m.Locazioni[m.PercorsoMigliore[1]]->Col;
        m.RigaMeta = m.Locazioni[m.PercorsoMigliore[1]]->Riga;
    }
    return {interrotta ? EsitoRicerca::Interrotta : EsitoRicerca::Conclusa, preso, {}};
}

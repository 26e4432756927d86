#include "ricercaesatta.h"

#include "core/model/modello.h"
#include "core/search/distanze.h"
#include "core/search/ricercalunga.h"

#include <QElapsedTimer>
#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

bool serveRicercaEsatta(const Modello& m, const QStringList& prelievi)
{
    const int n = int(prelievi.size());
    if (n > NumLocazioni)
        return true;
    qint64 prodotto = 1;
    for (int j = 1; j <= n && j <= m.PartiteLista.size(); ++j) {
        if (m.PartiteLista[j] < 1)
            return false;
        prodotto = std::min<qint64>(prodotto * m.PartiteLista[j], 37);
    }
    return prodotto > 36;
}

QString messaggioListaCambiata()
{
    return QStringLiteral("La lista di prelievo è cambiata durante la ricerca. Premere di nuovo "
                          "\"Ricerca\" per cercare il percorso della lista nuova.");
}

ShortString testoConteggiEsatti(quint64 ordini, quint64 scelte)
{
    const auto numero = [](quint64 v) {
        // Thousands' dots, as Italian writes large numbers.
        QString cifre = QString::number(v);
        for (qsizetype i = cifre.size() - 3; i > 0; i -= 3)
            cifre.insert(i, u'.');
        return cifre;
    };
    const auto quanti = [&numero](quint64 v, const QString& uno, const QString& molti) {
        constexpr quint64 Oltre = std::numeric_limits<quint64>::max();
        if (v == Oltre)
            return QStringLiteral("più di ") + numero(v) + u' ' + molti;
        return numero(v) + u' ' + (v == 1 ? uno : molti);
    };
    return ShortString(QStringLiteral(" Ricerca esatta: considerati ") +
                       quanti(ordini, QStringLiteral("ordine"), QStringLiteral("ordini")) +
                       QStringLiteral(" di visita\r\nper ") +
                       quanti(scelte, QStringLiteral("scelta"), QStringLiteral("scelte")) +
                       QStringLiteral(" di partite.\r\n"));
}

namespace {

quint64 perSaturato(quint64 a, quint64 b)
{
    constexpr quint64 Oltre = std::numeric_limits<quint64>::max();
    return b != 0 && a > Oltre / b ? Oltre : a * b;
}

// What a search is measured on: the pick list, every record's article and cell, the markers
// and the floor. When any of it changes while events are dispatched, the search starts again.
struct Dati
{
    QStringList lista;
    std::vector<std::tuple<QString, qint16, qint16>> luoghi; // per record: Articolo, Col, Riga
    QPoint carrello, uscita;
    Pianta pianta;

    bool operator==(const Dati&) const = default;
};

Dati leggi(const Modello& m, const QStringList& lista)
{
    Dati d{lista, {}, {m.ColCarrello, m.RigaCarrello}, {m.ColUscita, m.RigaUscita}, m.pianta};
    d.luoghi.reserve(std::size_t(m.numLocazioni()));
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        const TLocazione l = m.Locazioni[i] ? *m.Locazioni[i] : TLocazione{}; // none: no lot
        d.luoghi.emplace_back(l.Articolo.text(), l.Col, l.Riga);
    }
    return d;
}

// The walk to find, in the terms of giro: the points are the trolley, the exit and every lot of
// a picked article; one group per distinct article (the same article twice on the list is one
// stop to make, taken twice).
struct Impianto
{
    giro::Problema problema;
    std::vector<qint16> luogo;          // per point: its location number (0: trolley, exit)
    std::vector<std::vector<int>> voci; // per group: its pick items, 0-based, in list order
    std::vector<QString> articolo;      // per group
    quint64 scelte = 1;                 // lot choices of the whole list, reachable lots only
};

Impianto imposta(const Modello& m, const Dati& d)
{
    Impianto imp;
    QList<QPoint> punti{d.carrello, d.uscita};
    imp.luogo = {0, 0};
    for (int j = 0; j < d.lista.size(); ++j) {
        const QString& nome = d.lista.at(j);
        const auto g = std::find(imp.articolo.begin(), imp.articolo.end(), nome);
        if (g != imp.articolo.end()) {
            imp.voci[std::size_t(g - imp.articolo.begin())].push_back(j);
            continue;
        }
        imp.articolo.push_back(nome);
        imp.voci.push_back({j});
        std::vector<int> lotti;
        for (int i = 1; i <= m.numLocazioni(); ++i) {
            const auto& [articolo, col, riga] = d.luoghi[std::size_t(i - 1)];
            if (articolo == nome) {
                lotti.push_back(int(punti.size()));
                punti.append(QPoint(col, riga));
                imp.luogo.push_back(qint16(i));
            }
        }
        imp.problema.gruppi.push_back(std::move(lotti));
    }
    const TabellaDistanze tabella(d.pianta, punti);
    const int n = int(punti.size());
    imp.problema.numPunti = n;
    imp.problema.distanze.resize(std::size_t(n) * std::size_t(n));
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            const int x = tabella(a, b);
            imp.problema.distanze[std::size_t(a * n + b)] =
                x == TabellaDistanze::Irraggiungibile ? -1 : x;
        }
    }
    // The choices of one lot per pick item, as the exhaustive search counts its lot
    // combinations: a lot the trolley cannot reach is no choice.
    for (std::size_t g = 0; g < imp.voci.size(); ++g) {
        const std::vector<int>& lotti = imp.problema.gruppi[g];
        const auto raggiunti = std::count_if(lotti.begin(), lotti.end(), [&imp](int punto) {
            return imp.problema.distanze[std::size_t(punto)] >= 0; // row 0: from the trolley
        });
        for (std::size_t k = 0; k < imp.voci[g].size(); ++k)
            imp.scelte = perSaturato(imp.scelte, quint64(raggiunti));
    }
    return imp;
}

// The lots of the pick list that no walk joins to the trolley, each once in pick-list order,
// when a route is possible all the same: every article keeps a lot the trolley reaches, and so
// does the exit. Without a route the refusal says why, and there is nothing more to tell.
QList<qint16> lottiIrraggiungibili(const Impianto& imp)
{
    const giro::Problema& p = imp.problema;
    const auto raggiunto = [&p](int punto) {
        return p.distanze[std::size_t(punto)] >= 0; // row 0: from the trolley
    };
    QList<qint16> lotti;
    if (!raggiunto(1))
        return {};
    for (const std::vector<int>& gruppo : p.gruppi) {
        // An article no record bears, or none the trolley reaches: the refusal says it all.
        if (std::none_of(gruppo.begin(), gruppo.end(), raggiunto))
            return {};
        for (const int punto : gruppo) {
            if (!raggiunto(punto))
                lotti << imp.luogo[std::size_t(punto)];
        }
    }
    return lotti;
}

QString motivoSenzaPercorso(const giro::Soluzione& s, const Impianto& imp)
{
    switch (s.esito) {
    case giro::Esito::FineIrraggiungibile:
        return QStringLiteral("L'uscita non si può raggiungere dal carrello: nessun percorso è "
                              "possibile.");
    case giro::Esito::GruppoVuoto:
        return QStringLiteral("L'articolo \"%1\" della lista di prelievo non si trova in nessuna "
                              "locazione: nessun percorso è possibile.")
            .arg(imp.articolo[std::size_t(s.gruppo)]);
    case giro::Esito::GruppoIrraggiungibile:
        return QStringLiteral("Nessuna partita dell'articolo \"%1\" si può raggiungere dal "
                              "carrello: nessun percorso è possibile.")
            .arg(imp.articolo[std::size_t(s.gruppo)]);
    case giro::Esito::NessunPercorso:
        return QStringLiteral("Nessun percorso va dal carrello a una partita di ogni articolo "
                              "della lista di prelievo e poi all'uscita.");
    case giro::Esito::Trovato:
    case giro::Esito::Interrotto:
        break;
    }
    return {};
}

QString verifica(const Modello& m, const QStringList& lista)
{
    if (lista.isEmpty())
        return QStringLiteral("La lista di prelievo è vuota: non c'è nessun percorso da cercare.");
    // The search's arrays hold one element per record.
    if (lista.size() > m.PercorsoMigliore.size())
        return QStringLiteral("La lista di prelievo ha %1 voci, più delle %2 locazioni del "
                              "magazzino: la ricerca non è possibile.")
            .arg(lista.size())
            .arg(m.PercorsoMigliore.size());
    return {};
}

// Writes the walk found into the model as the exhaustive search leaves it.
void prendi(Modello& m, const Impianto& imp, const giro::Soluzione& s, int n)
{
    m.Passo = 1;
    m.NumPrelievi = qint16(n);
    m.CopiaCombinazioni = m.NumCombinazioni;
    int l = 1;
    for (const giro::Tappa& t : s.tappe) {
        const qint16 luogo = imp.luogo[std::size_t(t.punto)];
        for (const int j : imp.voci[std::size_t(t.gruppo)]) {
            m.LuogoScelto[j + 1] = luogo;
            m.Percorso[l++] = luogo;
        }
    }
    if (s.lunghezza == 0)
        return; // every point on one cell: like the exhaustive search, no route is taken
    for (l = 1; l <= m.PercorsoMigliore.size(); ++l)
        m.PercorsoMigliore[l] = m.Percorso[l];
    const TLocazione& primo = *m.Locazioni[m.PercorsoMigliore[1]];
    m.ColMeta = primo.Col;
    m.RigaMeta = primo.Riga;
}

} // namespace

RisultatoRicerca cercaPercorsoEsatto(Modello& m, const RicercaCallbacks& cb, int attesaMs)
{
    QElapsedTimer orologio;
    orologio.start();
    const auto prelievi = [&cb] { return cb.prelievi ? cb.prelievi() : QStringList(); };
    QList<qint16> avvisati; // the walled-off lots reported so far, told again only when others
    for (bool cambiata = false;; cambiata = true) {
        const QStringList lista = prelievi();
        if (cambiata && !serveRicercaEsatta(m, lista))
            return {EsitoRicerca::Rifiutata, false, messaggioListaCambiata()};
        if (QString motivo = verifica(m, lista); !motivo.isEmpty())
            return {EsitoRicerca::Rifiutata, false,
                    cambiata ? messaggioListaCambiata() + u' ' + motivo : motivo};

        const Dati dati = leggi(m, lista);
        const Impianto imp = imposta(m, dati);
        // Told once before anything is measured, as the exhaustive search tells them.
        if (const QList<qint16> lotti = lottiIrraggiungibili(imp); lotti != avvisati) {
            avvisati = lotti;
            if (!lotti.isEmpty() && cb.fuoriPortata)
                cb.fuoriPortata(messaggioIrraggiungibili(m, lotti, false, false));
            if (cb.abbandona && cb.abbandona())
                return {EsitoRicerca::Annullata, false, {}};
            if (!(leggi(m, prelievi()) == dati))
                continue; // changed while the message was shown
        }
        bool abbandonata = false;
        bool mutata = false;
        const auto continua = [&] {
            if (orologio.elapsed() < attesaMs)
                return true;
            if (cb.dispatch)
                cb.dispatch();
            orologio.restart();
            abbandonata = cb.abbandona && cb.abbandona();
            mutata = !abbandonata && !(leggi(m, prelievi()) == dati);
            return !abbandonata && !mutata;
        };
        const int n = int(lista.size());
        QString conteggi;         // what the search by improvements did
        std::int64_t limite = -1; // no walk is shorter; the exact search's own length
        const bool lunga = int(imp.problema.gruppi.size()) > MaxPrelieviEsatti;
        const giro::Soluzione s =
            lunga ? cercaPerMiglioramenti(
                        imp.problema, continua, cb,
                        [&](const giro::Soluzione& via) {
                            prendi(m, imp, via, n);
                            return testoPercorso(m, &m.PercorsoMigliore[1], n, int(via.lunghezza));
                        },
                        conteggi, limite)
                  : giro::risolvi(imp.problema, continua);
        if (abbandonata)
            return {EsitoRicerca::Annullata, false, {}};
        if (mutata)
            continue;
        if (s.esito != giro::Esito::Trovato)
            return {EsitoRicerca::Rifiutata, false, motivoSenzaPercorso(s, imp)};

        prendi(m, imp, s, n);
        const bool preso = s.lunghezza > 0;
        if (preso && cb.miglioramento) {
            // What is proven of the length heads the route's text.
            cb.miglioramento(testoLunghezzaProvata(s.lunghezza, lunga ? limite : s.lunghezza) +
                             testoPercorso(m, &m.PercorsoMigliore[1], n, int(s.lunghezza)));
        }
        quint64 ordini = 1;
        for (int k = 2; k <= n; ++k)
            ordini *= quint64(k);
        if (!lunga)
            conteggi = testoConteggiEsatti(ordini, imp.scelte);
        if (cb.conteggi)
            cb.conteggi(conteggi);
        return {EsitoRicerca::Conclusa, preso, {}};
    }
}

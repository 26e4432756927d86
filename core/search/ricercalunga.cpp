/*
 * Connects the improvement search giro::migliora to the window's callbacks and words its results
 * in Italian. Each improved walk goes through prendi into the model before its text and drawing
 * are requested. The counts and the lower bound go back through reference parameters once the
 * search returns.
 */
#include "ricercalunga.h"

#include "core/search/miglioramenti.h"

#include <QLocale>
#include <QSet>

namespace {

QString numero(qint64 v)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(v);
}

// The trailing underscore avoids the keyword case; 1 gives "1 casa", 529 gives "529 case".
QString case_(qint64 v)
{
    return numero(v) + (v == 1 ? QStringLiteral(" casa") : QStringLiteral(" case"));
}

} // namespace

bool serveRicercaMiglioramenti(const QStringList& prelievi)
{
    // The set drops repeats, so MaxGruppi + 1 items with one article twice still give false.
    return QSet<QString>(prelievi.begin(), prelievi.end()).size() > giro::MaxGruppi;
}

QString testoLunghezzaProvata(qint64 lunghezza, qint64 limite)
{
    // A bound equal to the length proves the walk shortest, so 529 against 426 names the bound and
    // 529 against 529 does not.
    return QStringLiteral("Lunghezza: ") + case_(lunghezza) +
           (limite >= lunghezza ? QStringLiteral(" (nessun giro può essere più corto)\r\n")
                                : QStringLiteral(" (nessun giro può essere più corto di ") +
                                      case_(limite) + QStringLiteral(")\r\n"));
}

QString testoConteggiMiglioramenti(quint64 mosse, double secondi, bool fermata)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return (fermata ? QStringLiteral(" Ricerca per miglioramenti fermata: ")
                    : QStringLiteral(" Ricerca per miglioramenti: ")) +
           italiano.toString(qulonglong(mosse)) + QStringLiteral(" mosse provate in ") +
           italiano.toString(secondi, 'f', 1) + QStringLiteral(" s\r\n");
}

giro::Soluzione cercaPerMiglioramenti(const giro::Problema& p,
                                      const std::function<bool()>& continua,
                                      const RicercaCallbacks& cb,
                                      const std::function<QString(const giro::Soluzione&)>& prendi,
                                      QString& conteggi, std::int64_t& limite)
{
    giro::OpzioniMiglioramento o;
    o.continua = continua;
    o.ferma = cb.ferma;
    o.limiteMs = LimiteMsMiglioramenti;
    o.migliorato = [&](const giro::Soluzione& s) {
        // Runs even at length 0, where the label and drawing are skipped; it must precede disegna,
        // which draws from the model.
        const QString testo = prendi(s);
        if (s.lunghezza > 0 && cb.miglioramento)
            cb.miglioramento(testo);
        if (s.lunghezza > 0 && cb.disegna)
            cb.disegna();
    };
    const giro::Resoconto r = giro::migliora(p, o);
    conteggi = testoConteggiMiglioramenti(r.mosse, r.secondi, r.fermata);
    limite = r.limite;
    return r.soluzione;
}

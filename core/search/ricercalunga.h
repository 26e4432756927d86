#pragma once

#include "core/search/giro.h"
#include "core/search/ricerca.h"

#include <QString>
#include <QStringList>
#include <functional>

// Pick lists of more articles than the exact search takes go, inside the exact search's own
// dispatch (cercaPercorsoEsatto(), on the same points, rules of lots, walled-off lots and exit),
// to the search by improvements of core/search/miglioramenti.h: a short walk within about a
// second, the shortest one found so far shown as it improves, and beside it a length that no
// walk can beat.

// The longest the search by improvements runs in the window; it usually ends well before, when
// nothing improves any more (and then the same warehouse always gives the same walk).
constexpr int LimiteMsMiglioramenti = 2000;

// Whether the pick list has more distinct articles than the exact search takes (the same
// article twice is one stop).
bool serveRicercaMiglioramenti(const QStringList& prelievi);

// "Lunghezza: 529 case (nessun giro può essere più corto di 426 case)" and CR LF; when the
// bound reaches the length, "Lunghezza: 529 case (nessun giro può essere più corto)". Numbers
// with the thousands' dots ("1.204 case"); "1 casa" for one. The exact search and the search by
// improvements put it before the route's text (the purple counts have no room left for it).
QString testoLunghezzaProvata(qint64 lunghezza, qint64 limite);

// " Ricerca per miglioramenti: 48.210 mosse provate in 0,9 s" and CR LF ("Ricerca per
// miglioramenti fermata: " when the user stopped it).
QString testoConteggiMiglioramenti(quint64 mosse, double secondi, bool fermata);

// Runs the search by improvements over p for cercaPercorsoEsatto(): continua as for the exact
// programme, cb.ferma to stop it keeping the best walk so far; each shorter walk (at most every
// 50 ms, the first one always) is handed to prendi, which writes it into the model and gives
// its text, and then to cb.miglioramento and cb.disegna. conteggi gets what was done
// (testoConteggiMiglioramenti()), limite the length no walk can beat.
giro::Soluzione cercaPerMiglioramenti(const giro::Problema& p,
                                      const std::function<bool()>& continua,
                                      const RicercaCallbacks& cb,
                                      const std::function<QString(const giro::Soluzione&)>& prendi,
                                      QString& conteggi, std::int64_t& limite);

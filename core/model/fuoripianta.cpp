/*
 * Tests a smaller floor against what stands on the current one and words the refusals.
 * fuoriPianta() collects the things that would fall off, and messaggioFuoriPianta() turns that
 * list into text, one line for each through descrivi(). motivoCellaFuoriPianta() stands apart: it
 * checks a single table row against the floor as it is. The functions keep no state and leave the
 * model unchanged.
 */
#include "fuoripianta.h"

#include <QStringList>

namespace {

// The most items a refusal names one by one; a floor full of racks would fill the screen.
constexpr int MostrateAlPiu = 10;

QString descrivi(const FuoriPianta& f)
{
    const QString cella = QStringLiteral(" in riga %1, colonna %2").arg(f.riga).arg(f.col);
    switch (f.cosa) {
    case FuoriPianta::Cosa::Locazione:
        // The article goes in before the finished cell text is joined on, so a "%1" inside an
        // article's name is never taken for a placeholder.
        return (f.articolo.isEmpty() ? QStringLiteral("una locazione senza articolo")
                                     : QStringLiteral("l'articolo \"%1\"").arg(f.articolo)) +
               cella;
    case FuoriPianta::Cosa::Carrello:
        return QStringLiteral("il carrello") + cella;
    case FuoriPianta::Cosa::Uscita:
        return QStringLiteral("l'uscita") + cella;
    case FuoriPianta::Cosa::Scaffale:
        return QStringLiteral("uno scaffale") + cella;
    }
    return {};
}

} // namespace

QList<FuoriPianta> fuoriPianta(const Modello& m, int righe, int colonne)
{
    righe = qBound(Pianta::LatoMinimo, righe, Pianta::LatoMassimo);
    colonne = qBound(Pianta::LatoMinimo, colonne, Pianta::LatoMassimo);
    const Pianta& ora = m.pianta;
    // A cell counts only if it is on the current floor and beyond the new size in either
    // direction. Going from 12 rows to 10 with the columns unchanged, row 11 is reported, row 10
    // is not, and neither is row 13, already outside.
    const auto cade = [&](int col, int riga) {
        return ora.dentro(col, riga) && (col > colonne || riga > righe);
    };
    QList<FuoriPianta> fuori;
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        const TLocazione* l = m.Locazioni[i].get();
        // The slot may hold no record, so the pointer is tested first; a column of 0 or less means
        // the location is not on the map.
        if (l && l->Col > 0 && cade(l->Col, l->Riga))
            fuori.append({FuoriPianta::Cosa::Locazione, l->Articolo.text(), l->Col, l->Riga});
    }
    if (m.ColCarrello > 0 && cade(m.ColCarrello, m.RigaCarrello))
        fuori.append({FuoriPianta::Cosa::Carrello, {}, m.ColCarrello, m.RigaCarrello});
    if (m.ColUscita > 0 && cade(m.ColUscita, m.RigaUscita))
        fuori.append({FuoriPianta::Cosa::Uscita, {}, m.ColUscita, m.RigaUscita});
    for (int r = 1; r <= ora.righe(); ++r) {
        for (int c = 1; c <= ora.colonne(); ++c) {
            if (ora.scaffale(c, r) && cade(c, r))
                fuori.append({FuoriPianta::Cosa::Scaffale, {}, c, r});
        }
    }
    return fuori;
}

QString messaggioFuoriPianta(const QList<FuoriPianta>& fuori, int righe, int colonne)
{
    QStringList righeTesto;
    righeTesto << QStringLiteral("Il magazzino non può avere %1 righe e %2 colonne: ne "
                                 "resterebbero fuori")
                      .arg(righe)
                      .arg(colonne);
    for (qsizetype i = 0; i < fuori.size() && i < MostrateAlPiu; ++i)
        righeTesto << QStringLiteral("- ") + descrivi(fuori.at(i));
    // Thirteen items give ten lines and "e altri 3"; exactly ten give no closing count.
    if (fuori.size() > MostrateAlPiu)
        righeTesto << QStringLiteral("- e altri %1").arg(fuori.size() - MostrateAlPiu);
    righeTesto << QStringLiteral("Spostarli o toglierli prima di ridurre il magazzino.");
    return righeTesto.join(QStringLiteral("\r\n"));
}

QString motivoCellaFuoriPianta(const Pianta& pianta, int rigaTabella, const QString& articolo,
                               int col, int riga)
{
    if (col <= 0 || pianta.dentro(col, riga))
        return {};
    QString testo = QStringLiteral("La riga %1 della tabella").arg(rigaTabella);
    // The second comma closes the aside, as in: La riga 4 della tabella, "Viti", è nella cella...
    if (!articolo.isEmpty())
        testo += QStringLiteral(", \"") + articolo + u'"' + u',';
    return testo + QStringLiteral(" è nella cella riga %1, colonna %2, fuori dal magazzino, che "
                                  "ha %3 righe e %4 colonne")
                       .arg(riga)
                       .arg(col)
                       .arg(pianta.righe())
                       .arg(pianta.colonne());
}

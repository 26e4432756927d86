/*
 * Turns the search's result into a route that stands apart from the model, then measures it, walks
 * it and writes it as text. The length and the playback count differently on a floor without
 * racks: the length adds columns and rows, while a tick may move diagonally. With racks both
 * follow the step counts of CampoDistanze, which is built around one end of a leg. A leg that
 * cannot be walked adds nothing to the length but ends the playback path.
 */
#include "pickroute.h"

#include "core/model/modello.h"
#include "core/search/distanze.h"

#include <array>

namespace {

int stepToward(int from, int to)
{
    return from < to ? from + 1 : from > to ? from - 1 : from;
}

// The side step from at one step nearer to the target of field (which counts the steps to it);
// at itself on the target or where no walk joins them.
QPoint stepOnField(const CampoDistanze& field, QPoint at)
{
    const QPoint target = field.origine();
    const int d = field(at);
    // d is negative where no walk exists. Past this line it is at least 1, so d - 1 is never
    // negative and a rack or a cell off the floor cannot match it below.
    if (at == target || d <= 0)
        return at;
    const int dx = target.x() > at.x() ? 1 : target.x() < at.x() ? -1 : 0;
    const int dy = target.y() > at.y() ? 1 : target.y() < at.y() ? -1 : 0;
    // The first two steps head for the target and are null when at is already in line with it. The
    // other four find the way when the shortest walk has to turn aside or go back.
    const std::array<QPoint, 6> steps{QPoint(dx, 0), QPoint(0, dy), QPoint(-1, 0),
                                      QPoint(1, 0),  QPoint(0, -1), QPoint(0, 1)};
    for (const QPoint step : steps) {
        if (!step.isNull() && field(at + step) == d - 1)
            return at + step;
    }
    return at;
}

// "1 casa", "14 case".
QString cellsWalked(int length)
{
    return QString::number(length) +
           (length == 1 ? QStringLiteral(" casa") : QStringLiteral(" case"));
}

} // namespace

int PickRoute::length() const
{
    int total = 0;
    QPoint at = trolley;
    const auto leg = [&](QPoint target) {
        // The -1 of a leg without a walk is raised to 0, and the next leg still starts from that
        // target: legs of 5, -1 and 3 give 8.
        total += std::max(0, CampoDistanze(pianta, at)(target));
        at = target;
    };
    for (const PickStop& s : stops)
        leg(s.cell());
    leg(exit);
    return total;
}

PickRoute pickRouteFromModel(const Modello& m)
{
    PickRoute route;
    route.trolley = QPoint(m.ColCarrello, m.RigaCarrello);
    route.exit = QPoint(m.ColUscita, m.RigaUscita);
    route.pianta = m.pianta;
    for (int p = 1; p <= m.NumPrelievi && p <= m.PercorsoMigliore.size(); ++p) {
        const int luogo = m.PercorsoMigliore[p];
        // Skipped entries close up, so the route can have fewer stops than NumPrelievi.
        if (luogo < 1 || luogo > m.numLocazioni() || !m.Locazioni[luogo])
            continue;
        const TLocazione& l = *m.Locazioni[luogo];
        route.stops.append({l.Articolo.text(), l.Pta, l.Riga, l.Col, l.Qta});
    }
    return route;
}

QPoint stepToward(QPoint at, QPoint target)
{
    // From (1, 1) to (4, 3) the cells are (2, 2), (3, 3), (4, 3): three ticks for a leg whose
    // length is 5.
    return {stepToward(at.x(), target.x()), stepToward(at.y(), target.y())};
}

QPoint stepToward(const Pianta& pianta, QPoint at, QPoint target)
{
    if (!pianta.haScaffali())
        return stepToward(at, target);
    return stepOnField(CampoDistanze(pianta, target), at);
}

RoutePath routePath(const PickRoute& route)
{
    RoutePath path;
    QPoint at = route.trolley;
    path.cells.append(at);
    const bool racks = route.pianta.haScaffali();
    // False when no walk leads to the target.
    const auto walkTo = [&](QPoint target) {
        // One walk over the floor per leg; every tick steps along it as stepToward() does.
        const CampoDistanze field(route.pianta, target);
        // The body runs before the test so that a target already reached still gets its own tick
        // and its own index in cells.
        do {
            const QPoint next = racks ? stepOnField(field, at) : stepToward(at, target);
            // Standing still short of the target means no walk exists; without this exit the loop
            // would not end.
            if (next == at && at != target)
                return false;
            at = next;
            path.cells.append(at);
        } while (at != target);
        return true;
    };
    for (const PickStop& s : route.stops) {
        if (!walkTo(s.cell()))
            return path;
        path.stopAt.append(int(path.cells.size()) - 1);
    }
    // The result is not needed: if the exit cannot be reached, cells simply ends at the last stop,
    // or at the trolley when there are no stops.
    walkTo(route.exit);
    return path;
}

QString routeSummary(const PickRoute& route)
{
    const qsizetype n = route.stops.size();
    return QStringLiteral("Lunghezza: %1, %2 %3")
        .arg(cellsWalked(route.length()))
        .arg(n)
        .arg(n == 1 ? QStringLiteral("tappa") : QStringLiteral("tappe"));
}

QString routeClipboardText(const PickRoute& route)
{
    QString text;
    for (qsizetype i = 0; i < route.stops.size(); ++i) {
        const PickStop& s = route.stops.at(i);
        // One pass over the pattern, so that an article name holding "%3" stays as written.
        text += QStringLiteral("%1. %2, partita %3, riga %4, colonna %5, %6 Kg.\n")
                    .arg(QString::number(i + 1), s.article, QString::number(s.lot),
                         QString::number(s.row), QString::number(s.col), QString::number(s.kg));
    }
    return text + QStringLiteral("Lunghezza: %1\n").arg(cellsWalked(route.length()));
}

#include "pickroute.h"

#include "core/model/modello.h"
#include "core/search/ricerca.h"

namespace {

int rectilinear(QPoint a, QPoint b)
{
    return Distanza(a.x(), a.y(), b.x(), b.y());
}

int stepToward(int from, int to)
{
    return from < to ? from + 1 : from > to ? from - 1 : from;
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
    for (const PickStop& s : stops) {
        total += rectilinear(at, s.cell());
        at = s.cell();
    }
    return total + rectilinear(at, exit);
}

PickRoute pickRouteFromModel(const Modello& m)
{
    PickRoute route;
    route.trolley = QPoint(m.ColCarrello, m.RigaCarrello);
    route.exit = QPoint(m.ColUscita, m.RigaUscita);
    for (int p = 1; p <= m.NumPrelievi && p <= m.PercorsoMigliore.size(); ++p) {
        const int luogo = m.PercorsoMigliore[p];
        if (luogo < 1 || luogo > m.numLocazioni() || !m.Locazioni[luogo])
            continue;
        const TLocazione& l = *m.Locazioni[luogo];
        route.stops.append({l.Articolo.text(), l.Pta, l.Riga, l.Col, l.Qta});
    }
    return route;
}

QPoint stepToward(QPoint at, QPoint target)
{
    return {stepToward(at.x(), target.x()), stepToward(at.y(), target.y())};
}

RoutePath routePath(const PickRoute& route)
{
    RoutePath path;
    QPoint at = route.trolley;
    path.cells.append(at);
    const auto walkTo = [&](QPoint target) {
        do {
            at = stepToward(at, target);
            path.cells.append(at);
        } while (at != target);
    };
    for (const PickStop& s : route.stops) {
        walkTo(s.cell());
        path.stopAt.append(int(path.cells.size()) - 1);
    }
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

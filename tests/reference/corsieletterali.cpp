#include "corsieletterali.h"

#include "core/search/ricerca.h"

#include <deque>

namespace {

bool libera(const Pianta& p, QPoint c)
{
    return p.dentro(c.x(), c.y()) && !p.scaffale(c.x(), c.y());
}

// The steps from a to every cell of the floor, row by row from (1, 1); -1 where the walk does
// not reach.
std::vector<int> campo(const Pianta& p, QPoint a)
{
    std::vector<int> d(std::size_t(p.righe() * p.colonne()), -1);
    const auto at = [&](QPoint c) -> int& {
        return d[std::size_t((c.y() - 1) * p.colonne() + c.x() - 1)];
    };
    if (!libera(p, a))
        return d;
    std::deque<QPoint> coda{a};
    at(a) = 0;
    while (!coda.empty()) {
        const QPoint c = coda.front();
        coda.pop_front();
        for (const QPoint passo : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint v = c + passo;
            if (libera(p, v) && at(v) < 0) {
                at(v) = at(c) + 1;
                coda.push_back(v);
            }
        }
    }
    return d;
}

int leggi(const Pianta& p, const std::vector<int>& d, QPoint b)
{
    return libera(p, b) ? d[std::size_t((b.y() - 1) * p.colonne() + b.x() - 1)] : -1;
}

// On an open floor the rectilinear distance between two cells of the floor; a cell off it is
// walled off, as on a floor with racks.
int aperta(const Pianta& p, QPoint a, QPoint b)
{
    if (a == b)
        return 0;
    if (!p.dentro(a.x(), a.y()) || !p.dentro(b.x(), b.y()))
        return -1;
    return Distanza(a.x(), a.y(), b.x(), b.y());
}

} // namespace

int distanzaLetterale(const Pianta& pianta, QPoint a, QPoint b)
{
    if (!pianta.haScaffali())
        return aperta(pianta, a, b);
    if (a == b)
        return 0;
    return leggi(pianta, campo(pianta, a), b);
}

void CorsieLetterali::su(const Pianta& pianta)
{
    if (pianta == m_pianta)
        return;
    m_pianta = pianta;
    m_aperta = !pianta.haScaffali();
    m_campi.clear();
}

int CorsieLetterali::operator()(QPoint a, QPoint b)
{
    if (m_aperta)
        return aperta(m_pianta, a, b);
    if (a == b)
        return 0;
    auto [it, nuovo] = m_campi.try_emplace({a.x(), a.y()});
    if (nuovo)
        it->second = campo(m_pianta, a);
    return leggi(m_pianta, it->second, b);
}

#include "distanze.h"

#include "core/search/ricerca.h"

namespace {

// The floor with a frame of walls around it, so that a walk needs no test for its edges: cell
// (col, riga) of the floor is entry riga * (colonne + 2) + col, and an entry is true where the
// walk may go.
struct Griglia
{
    int larghezza = 0;
    std::vector<char> libera;

    explicit Griglia(const Pianta& p)
        : larghezza(p.colonne() + 2), libera(std::size_t(larghezza * (p.righe() + 2)), 0)
    {
        for (int r = 1; r <= p.righe(); ++r) {
            for (int c = 1; c <= p.colonne(); ++c)
                libera[std::size_t(r * larghezza + c)] = !p.scaffale(c, r);
        }
    }

    // The entry of a free cell of the floor, -1 for a rack or a cell off the floor.
    int indice(const Pianta& p, QPoint cella) const
    {
        if (!p.dentro(cella.x(), cella.y()))
            return -1;
        const int i = cella.y() * larghezza + cella.x();
        return libera[std::size_t(i)] ? i : -1;
    }
};

// A breadth-first walk over the free cells from the entry da: d[i] becomes the steps to entry i,
// -1 where the walk does not reach. When obiettivi is given, the walk stops as soon as it has
// reached restanti of the entries marked there (da included).
void cammina(const Griglia& g, int da, std::vector<int>& d, std::vector<int>& coda,
             const std::vector<char>* obiettivi = nullptr, int restanti = 0)
{
    std::fill(d.begin(), d.end(), TabellaDistanze::Irraggiungibile);
    const int passi[4] = {-1, 1, -g.larghezza, g.larghezza};
    d[std::size_t(da)] = 0;
    coda[0] = da;
    std::size_t testa = 0, fine = 1;
    if (obiettivi && (*obiettivi)[std::size_t(da)])
        --restanti;
    while (testa < fine && (!obiettivi || restanti > 0)) {
        const int c = coda[testa++];
        const int passo = d[std::size_t(c)] + 1;
        for (const int p : passi) {
            const auto v = std::size_t(c + p);
            if (!g.libera[v] || d[v] >= 0)
                continue;
            d[v] = passo;
            coda[fine++] = int(v);
            if (obiettivi && (*obiettivi)[v])
                --restanti;
        }
    }
}

} // namespace

TabellaDistanze::TabellaDistanze(const Pianta& pianta, const QList<QPoint>& punti)
    : m_pianta(pianta), m_punti(punti), m_n(int(punti.size())),
      m_d(std::size_t(m_n * m_n), Irraggiungibile)
{
    const auto voce = [this](int a, int b) -> int& { return m_d[std::size_t(a * m_n + b)]; };
    if (!pianta.haScaffali()) {
        // Open floor: a point off the floor is walled off, as on a floor with racks.
        const auto dentro = [&](int a) { return pianta.dentro(punti.at(a).x(), punti.at(a).y()); };
        for (int a = 0; a < m_n; ++a) {
            for (int b = 0; b < m_n; ++b) {
                if (punti.at(a) == punti.at(b))
                    voce(a, b) = 0;
                else if (dentro(a) && dentro(b))
                    voce(a, b) = Distanza(punti.at(a).x(), punti.at(a).y(), punti.at(b).x(),
                                          punti.at(b).y());
            }
        }
        return;
    }

    const Griglia g(pianta);
    std::vector<int> dove(static_cast<std::size_t>(m_n));
    std::vector<char> obiettivi(g.libera.size(), 0);
    int quanti = 0; // free cells among the points, each counted once
    for (int a = 0; a < m_n; ++a) {
        dove[std::size_t(a)] = g.indice(pianta, punti.at(a));
        if (dove[std::size_t(a)] >= 0 && !obiettivi[std::size_t(dove[std::size_t(a)])]) {
            obiettivi[std::size_t(dove[std::size_t(a)])] = 1;
            ++quanti;
        }
    }
    std::vector<int> d(g.libera.size()), coda(g.libera.size());
    std::vector<int> primo(g.libera.size(), -1); // the first point on each cell
    for (int a = 0; a < m_n; ++a) {
        const int da = dove[std::size_t(a)];
        if (da < 0)
            continue;
        int& p = primo[std::size_t(da)];
        if (p >= 0) { // another point on this cell: the same walk
            std::copy_n(m_d.begin() + std::ptrdiff_t(p) * m_n, m_n,
                        m_d.begin() + std::ptrdiff_t(a) * m_n);
            continue;
        }
        p = a;
        cammina(g, da, d, coda, &obiettivi, quanti);
        for (int b = 0; b < m_n; ++b) {
            if (dove[std::size_t(b)] >= 0)
                voce(a, b) = d[std::size_t(dove[std::size_t(b)])];
        }
    }
    // From a cell to itself is no step, also on a rack or off the floor.
    for (int a = 0; a < m_n; ++a) {
        for (int b = 0; b < m_n; ++b) {
            if (punti.at(a) == punti.at(b))
                voce(a, b) = 0;
        }
    }
}

CampoDistanze::CampoDistanze(const Pianta& pianta, QPoint origine)
    : m_origine(origine), m_aperta(!pianta.haScaffali()), m_colonne(pianta.colonne()),
      m_righe(pianta.righe())
{
    if (m_aperta)
        return;
    const Griglia g(pianta);
    m_d.assign(g.libera.size(), TabellaDistanze::Irraggiungibile);
    const int da = g.indice(pianta, origine);
    if (da < 0)
        return;
    std::vector<int> coda(g.libera.size());
    cammina(g, da, m_d, coda);
}

int CampoDistanze::operator()(QPoint cella) const
{
    if (cella == m_origine)
        return 0;
    const auto fuori = [this](QPoint c) {
        return c.x() < 1 || c.x() > m_colonne || c.y() < 1 || c.y() > m_righe;
    };
    if (fuori(cella) || (m_aperta && fuori(m_origine)))
        return TabellaDistanze::Irraggiungibile;
    if (m_aperta)
        return Distanza(m_origine.x(), m_origine.y(), cella.x(), cella.y());
    return m_d[std::size_t(cella.y() * (m_colonne + 2) + cella.x())];
}

#include "distanze.h"

#include "core/search/ricerca.h"

TabellaDistanze::TabellaDistanze(const Pianta& pianta, const QList<QPoint>& punti)
    : m_punti(punti), m_n(int(punti.size())), m_d(std::size_t(m_n * m_n), 0)
{
    Q_UNUSED(pianta);
    for (int a = 0; a < m_n; ++a) {
        for (int b = 0; b < m_n; ++b) {
            m_d[std::size_t(a * m_n + b)] =
                Distanza(punti.at(a).x(), punti.at(a).y(), punti.at(b).x(), punti.at(b).y());
        }
    }
}

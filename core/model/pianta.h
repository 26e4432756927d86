#pragma once

#include <QtGlobal>
#include <cstdint>
#include <vector>

// The warehouse floor: its size in cells and which of its cells are racks ("scaffali"). The
// building, not the stock: a reset of the map keeps it. Cells are (column, row), both from 1;
// a cell outside 1..colonne() x 1..righe() is no rack, and setting it changes nothing.
class Pianta
{
public:
    static constexpr int LatoStandard = 20; // rows and columns of a new warehouse
    static constexpr int LatoMinimo = 5;    // the smallest floor the size dialog allows
    static constexpr int LatoMassimo = 60;  // the largest

    int righe() const { return m_righe; }
    int colonne() const { return m_colonne; }
    bool standard() const { return m_righe == LatoStandard && m_colonne == LatoStandard; }

    bool dentro(int col, int riga) const
    {
        return col >= 1 && col <= m_colonne && riga >= 1 && riga <= m_righe;
    }

    bool scaffale(int col, int riga) const
    {
        return dentro(col, riga) && m_scaffali[indice(col, riga)] != 0;
    }
    void setScaffale(int col, int riga, bool rack)
    {
        if (!dentro(col, riga))
            return;
        std::uint8_t& cella = m_scaffali[indice(col, riga)];
        m_quanti += int(rack) - int(cella);
        cella = rack;
    }
    // Asked by every search: the count of racks answers it without looking at the cells.
    bool haScaffali() const { return m_quanti > 0; }
    void togliScaffali()
    {
        m_scaffali.assign(m_scaffali.size(), 0);
        m_quanti = 0;
    }

    // A floor of righe x colonne cells (each brought into LatoMinimo..LatoMassimo). The racks
    // that still lie on it stay; those that fall outside are dropped, so a caller that must not
    // lose any checks first.
    void ridimensiona(int righe, int colonne)
    {
        const Pianta vecchia = *this;
        m_righe = qBound(LatoMinimo, righe, LatoMassimo);
        m_colonne = qBound(LatoMinimo, colonne, LatoMassimo);
        m_scaffali.assign(std::size_t(m_righe * m_colonne), 0);
        m_quanti = 0;
        for (int r = 1; r <= m_righe; ++r) {
            for (int c = 1; c <= m_colonne; ++c)
                setScaffale(c, r, vecchia.scaffale(c, r));
        }
    }

    friend bool operator==(const Pianta&, const Pianta&) = default;

private:
    std::size_t indice(int col, int riga) const
    {
        return std::size_t((riga - 1) * m_colonne + (col - 1));
    }

    int m_righe = LatoStandard;
    int m_colonne = LatoStandard;
    // One byte a cell, 1 for a rack: every search compares and copies the floor whole.
    std::vector<std::uint8_t> m_scaffali =
        std::vector<std::uint8_t>(LatoStandard * LatoStandard, 0);
    int m_quanti = 0; // the cells of m_scaffali that are racks
};

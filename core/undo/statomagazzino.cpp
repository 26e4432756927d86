/*
 * Copies the model's part of a warehouse state out of and back into a Modello, and compares two
 * states. The pick list is neither taken nor restored here, yet stessoMagazzino compares it, so
 * the caller must have filled it in both states.
 */
#include "statomagazzino.h"

#include <algorithm>

namespace {

bool stessaLocazione(const TLocazione& a, const TLocazione& b)
{
    return a.Articolo == b.Articolo && a.Pta == b.Pta && a.Riga == b.Riga && a.Col == b.Col &&
           a.Qta == b.Qta;
}

bool stessaVoce(const VoceLista& a, const VoceLista& b)
{
    return a.testo == b.testo && a.partite == b.partite;
}

// The lot counts of the pick list's entries; the elements past its end are read by nobody.
std::vector<qint16> partiteUsate(const StatoMagazzino& s)
{
    // With three pick-list entries and ten counts only the first three counts are compared.
    const std::size_t n = std::min(s.listaPrelievo.size(), s.partiteLista.size());
    return {s.partiteLista.begin(), s.partiteLista.begin() + std::ptrdiff_t(n)};
}

} // namespace

void fotografaModello(const Modello& m, StatoMagazzino& s)
{
    s.ColCarrello = m.ColCarrello;
    s.RigaCarrello = m.RigaCarrello;
    s.ColUscita = m.ColUscita;
    s.RigaUscita = m.RigaUscita;
    s.TestoSotto = m.TestoSotto;
    s.TestoSottoUscita = m.TestoSottoUscita;
    s.locazioni.clear();
    // Locazioni is indexed from 1. A record not yet created is stored as an empty one, so that the
    // later records keep their positions.
    for (int i = 1; i <= m.numLocazioni(); ++i)
        s.locazioni.push_back(m.Locazioni[i] ? *m.Locazioni[i] : TLocazione{});
    s.partiteLista.assign(m.PartiteLista.begin(), m.PartiteLista.end());
    s.NumCombinazioni = m.NumCombinazioni;
    s.pianta = m.pianta;
    s.StatoGuida = m.StatoGuida;
}

void ripristinaModello(const StatoMagazzino& s, Modello& m)
{
    m.ColCarrello = s.ColCarrello;
    m.RigaCarrello = s.RigaCarrello;
    m.ColUscita = s.ColUscita;
    m.RigaUscita = s.RigaUscita;
    m.TestoSotto = s.TestoSotto;
    m.TestoSottoUscita = s.TestoSottoUscita;
    // Sizing comes before the copy so that every saved record has a slot. The loop then runs to
    // the model's own count, which may be larger: with two saved records and five in the model,
    // records 3 to 5 are emptied.
    m.dimensionaLocazioni(int(s.locazioni.size()));
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        if (!m.Locazioni[i])
            continue; // the records are not created yet
        const std::size_t k = std::size_t(i - 1);
        *m.Locazioni[i] = k < s.locazioni.size() ? s.locazioni[k] : TLocazione{};
    }
    // PartiteLista keeps its size: counts missing from the state become 0, and saved counts beyond
    // its end are dropped.
    for (int j = 1; j <= m.PartiteLista.size(); ++j) {
        const std::size_t k = std::size_t(j - 1);
        m.PartiteLista[j] = k < s.partiteLista.size() ? s.partiteLista[k] : qint16(0);
    }
    m.NumCombinazioni = s.NumCombinazioni;
    m.pianta = s.pianta;
    m.StatoGuida = s.StatoGuida;
}

bool stessoMagazzino(const StatoMagazzino& a, const StatoMagazzino& b)
{
    // Lists of different length are unequal, so even one extra empty record at the end makes two
    // states differ. The order of records and pick-list entries counts too.
    return a.ColCarrello == b.ColCarrello && a.RigaCarrello == b.RigaCarrello &&
           a.ColUscita == b.ColUscita && a.RigaUscita == b.RigaUscita &&
           std::equal(a.locazioni.begin(), a.locazioni.end(), b.locazioni.begin(),
                      b.locazioni.end(), stessaLocazione) &&
           partiteUsate(a) == partiteUsate(b) && a.NumCombinazioni == b.NumCombinazioni &&
           a.pianta == b.pianta &&
           std::equal(a.listaPrelievo.begin(), a.listaPrelievo.end(), b.listaPrelievo.begin(),
                      b.listaPrelievo.end(), stessaVoce);
}

#include "magazzino.h"

#include "core/file/profilo.h"
#include "core/model/scaffali.h"
#include "core/text/conversion.h"
#include "core/text/shortstring.h"

#include <QScopeGuard>

namespace {

const QString Sezione = QString::fromLatin1(SezioneMagazzino);

// Values are read up to the length of the model's texts.
constexpr qsizetype LunghezzaValore = ShortString::MaxLength + 1;

QString chiave(const char* stem, int number)
{
    return QString::fromLatin1(stem) + intToStr(number);
}

// A number is written when it is above 0; otherwise its key goes, so that a marker removed
// since an earlier save into the same file does not come back on loading.
void scriviPositivo(ProfileFile& file, const QString& key, qint16 value)
{
    if (value > 0)
        file.setValue(Sezione, key, intToStr(value));
    else
        file.remove(Sezione, key);
}

void scriviLocazioni(const Modello& m, ProfileFile& file)
{
    static const char* const Campi[] = {"Articolo", "Pta", "Riga", "Col", "Qta"};
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        const TLocazione& l = *m.Locazioni[i];
        if (l.Articolo.isEmpty()) {
            for (const char* campo : Campi)
                file.remove(Sezione, chiave(campo, i));
            continue;
        }
        file.setValue(Sezione, chiave("Articolo", i), l.Articolo);
        file.setValue(Sezione, chiave("Pta", i), intToStr(l.Pta));
        file.setValue(Sezione, chiave("Riga", i), intToStr(l.Riga));
        file.setValue(Sezione, chiave("Col", i), intToStr(l.Col));
        file.setValue(Sezione, chiave("Qta", i), intToStr(l.Qta));
    }
}

// Positions 0 to the list's length - 1 are written, the rest up to the last one a load reads
// are removed: a longer list saved earlier into the same file must not come back.
void scriviListaPrelievo(const Modello& m, const QStringList& lista, ProfileFile& file)
{
    for (int k = 0; k < NumLocazioni; ++k) {
        if (k < lista.size()) {
            file.setValue(Sezione, chiave("ListaPrelievo", k), lista.at(k));
            file.setValue(Sezione, chiave("PartiteListaPrelievo", k),
                          intToStr(m.PartiteLista[k + 1]));
        } else {
            file.remove(Sezione, chiave("ListaPrelievo", k));
            file.remove(Sezione, chiave("PartiteListaPrelievo", k));
        }
    }
}

// One key per row that holds a rack. Rows up to the largest floor are looked at, so that a
// floor made smaller since an earlier save leaves no rows behind.
void scriviScaffali(const Pianta& p, ProfileFile& file)
{
    for (int r = 1; r <= Pianta::LatoMassimo; ++r) {
        QString riga;
        bool scaffali = false;
        for (int c = 1; c <= p.colonne() && r <= p.righe(); ++c) {
            scaffali = scaffali || p.scaffale(c, r);
            riga += p.scaffale(c, r) ? u'#' : u'.';
        }
        if (scaffali)
            file.setValue(Sezione, chiave("Scaffali", r), riga);
        else
            file.remove(Sezione, chiave("Scaffali", r));
    }
}

void leggiScaffali(const ProfileFile& file, Pianta& p, QStringList* nonValide)
{
    p.togliScaffali();
    for (int r = 1; r <= Pianta::LatoMassimo; ++r) {
        const QString key = chiave("Scaffali", r);
        const std::optional<QString> v = file.value(Sezione, key);
        if (!v)
            continue;
        bool valida = r <= p.righe() && v->size() == p.colonne();
        for (qsizetype c = 0; c < v->size(); ++c) {
            const QChar x = v->at(c);
            valida = valida && (x == u'#' || x == u'.');
            if (x == u'#')
                p.setScaffale(int(c) + 1, r, true); // nothing where the floor ends
        }
        if (!valida && nonValide)
            *nonValide << key;
    }
}

qint16 leggiIntero(const ProfileFile& file, const QString& key)
{
    const std::optional<QString> v = file.value(Sezione, key);
    return v ? qint16(profileInt(*v)) : qint16(0);
}

QString leggiTesto(const ProfileFile& file, const QString& key, const QString& defaultValue)
{
    return profileCut(file.value(Sezione, key).value_or(defaultValue), LunghezzaValore);
}

// One pick-list entry of the file, appended when present: when its first character is above
// the blank, or when it was written in quotes (the save quotes a text with blanks at its ends,
// so " Dado" comes back as it went). Its lot count goes to the position
// the entry takes in the list, so that a hand-edited file with a gap between its keys still
// gives every entry its own count. The conversion error ends the load with the entry appended
// and its count not stored.
void leggiVoceLista(const ProfileFile& file, int k, Modello& m, std::vector<VoceLista>& lista)
{
    const QString voce = chiave("ListaPrelievo", k);
    const QString testo = leggiTesto(file, voce, QStringLiteral(" "));
    if (testo.isEmpty() || (testo.front().unicode() <= 32 && !file.quoted(Sezione, voce)))
        return;
    lista.push_back({testo, std::nullopt});
    const qint16 partite =
        strToInt16(leggiTesto(file, chiave("PartiteListaPrelievo", k), QStringLiteral("1")));
    lista.back().partite = partite;
    m.PartiteLista[int(lista.size())] = partite;
    m.NumCombinazioni = qint16(quint16(quint32(m.NumCombinazioni) * quint32(partite)));
}

} // namespace

void salvaMagazzino(const Modello& m, const QStringList& listaPrelievo, ProfileFile& file)
{
    file.addSection(Sezione); // an empty warehouse too leaves a file that loads as one
    scriviPositivo(file, QStringLiteral("ColCarrello"), m.ColCarrello);
    scriviPositivo(file, QStringLiteral("RigaCarrello"), m.RigaCarrello);
    scriviPositivo(file, QStringLiteral("ColUscita"), m.ColUscita);
    scriviPositivo(file, QStringLiteral("RigaUscita"), m.RigaUscita);
    scriviLocazioni(m, file);
    scriviListaPrelievo(m, listaPrelievo, file);
    scriviScaffali(m.pianta, file);
}

QString messaggioScaffaliNonValidi(const QStringList& chiavi, const Pianta& pianta)
{
    QStringList tra;
    for (const QString& c : chiavi)
        tra << u'"' + c + u'"';
    return (chiavi.size() == 1 ? QStringLiteral("La chiave %1 del file non è valida")
                               : QStringLiteral("Le chiavi %1 del file non sono valide"))
               .arg(tra.join(QStringLiteral(", "))) +
           QStringLiteral(": gli scaffali vanno da \"Scaffali1\" a \"Scaffali%1\", con %2 "
                          "caratteri ciascuna, \"#\" per uno scaffale e \".\" per una cella "
                          "libera. Degli scaffali è stato caricato quello che si è potuto leggere")
               .arg(pianta.righe())
               .arg(pianta.colonne());
}

void caricaMagazzino(const ProfileFile& file, Modello& m, std::vector<VoceLista>& lista,
                     QStringList* chiaviNonValide)
{
    m.ColCarrello = leggiIntero(file, QStringLiteral("ColCarrello"));
    m.RigaCarrello = leggiIntero(file, QStringLiteral("RigaCarrello"));
    m.ColUscita = leggiIntero(file, QStringLiteral("ColUscita"));
    m.RigaUscita = leggiIntero(file, QStringLiteral("RigaUscita"));
    leggiScaffali(file, m.pianta, chiaviNonValide);
    // Also when a conversion error ends the load: the locations read so far win over the racks.
    const auto libera = qScopeGuard([&m] { m.pianta = senzaScaffaliOccupati(m); });
    m.NumCombinazioni = 1;
    lista.clear();

    // Locations and pick-list entries are read in turn, so a conversion error leaves the
    // locations read before it loaded and the later ones as they were.
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        TLocazione& l = *m.Locazioni[i];
        l.Articolo = leggiTesto(file, chiave("Articolo", i), QString());
        if (!l.Articolo.isEmpty()) {
            l.Pta = leggiIntero(file, chiave("Pta", i));
            l.Riga = leggiIntero(file, chiave("Riga", i));
            l.Col = leggiIntero(file, chiave("Col", i));
            l.Qta = leggiIntero(file, chiave("Qta", i));
        }
        leggiVoceLista(file, i - 1, m, lista);
    }
}

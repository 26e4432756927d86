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

// The floor's size, only when it is not the standard one: a file without it is 20 x 20, as
// every file of a program that knows no other size.
void scriviPianta(const Pianta& pianta, ProfileFile& file)
{
    if (pianta.standard()) {
        file.remove(Sezione, QString::fromLatin1(ChiaveRighe));
        file.remove(Sezione, QString::fromLatin1(ChiaveColonne));
        return;
    }
    file.setValue(Sezione, QString::fromLatin1(ChiaveRighe), intToStr(pianta.righe()));
    file.setValue(Sezione, QString::fromLatin1(ChiaveColonne), intToStr(pianta.colonne()));
}

// The keys of the locations past the records go as well, up to the last location number a
// warehouse can have: a larger warehouse may have been saved into the same file before.
void scriviLocazioni(const Modello& m, ProfileFile& file)
{
    static const char* const Campi[] = {"Articolo", "Pta", "Riga", "Col", "Qta"};
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        const TLocazione* l = m.Locazioni[i].get();
        if (!l || l->Articolo.isEmpty()) {
            for (const char* campo : Campi)
                file.remove(Sezione, chiave(campo, i));
            continue;
        }
        file.setValue(Sezione, chiave("Articolo", i), l->Articolo);
        file.setValue(Sezione, chiave("Pta", i), intToStr(l->Pta));
        file.setValue(Sezione, chiave("Riga", i), intToStr(l->Riga));
        file.setValue(Sezione, chiave("Col", i), intToStr(l->Col));
        file.setValue(Sezione, chiave("Qta", i), intToStr(l->Qta));
    }
    for (const char* campo : Campi)
        file.removeNumbered(Sezione, QString::fromLatin1(campo), m.numLocazioni() + 1,
                            MaxLocazioni);
}

// Positions 0 to the list's length - 1 are written, the rest up to the last one a load reads
// are removed: a longer list saved earlier into the same file must not come back. A list has
// at most one entry per location record, and so one lot count for each entry.
void scriviListaPrelievo(const Modello& m, const QStringList& lista, ProfileFile& file)
{
    const int scritte = int(qMin(lista.size(), qsizetype(m.PartiteLista.size())));
    const int fine = qMax(scritte, int(NumLocazioni));
    for (int k = 0; k < fine; ++k) {
        if (k < scritte) {
            file.setValue(Sezione, chiave("ListaPrelievo", k), lista.at(k));
            file.setValue(Sezione, chiave("PartiteListaPrelievo", k),
                          intToStr(m.PartiteLista[k + 1]));
        } else {
            file.remove(Sezione, chiave("ListaPrelievo", k));
            file.remove(Sezione, chiave("PartiteListaPrelievo", k));
        }
    }
    for (const char* stem : {"ListaPrelievo", "PartiteListaPrelievo"})
        file.removeNumbered(Sezione, QString::fromLatin1(stem), fine, MaxLocazioni - 1);
}

// One key per row that holds a rack. Rows up to the largest floor are looked at, so that a
// floor made smaller since an earlier save leaves no rows behind.
void scriviScaffali(const Pianta& p, ProfileFile& file)
{
    int libere = 0; // rows without racks since the last one written, removed in one pass
    for (int r = 1; r <= p.righe(); ++r) {
        QString riga;
        bool scaffali = false;
        for (int c = 1; c <= p.colonne(); ++c) {
            scaffali = scaffali || p.scaffale(c, r);
            riga += p.scaffale(c, r) ? u'#' : u'.';
        }
        if (!scaffali) {
            ++libere;
            continue;
        }
        if (libere > 0)
            file.removeNumbered(Sezione, QStringLiteral("Scaffali"), r - libere, r - 1);
        libere = 0;
        file.setValue(Sezione, chiave("Scaffali", r), riga);
    }
    file.removeNumbered(Sezione, QStringLiteral("Scaffali"), p.righe() - libere + 1,
                        Pianta::LatoMassimo);
}

// The note for the load's report on the rack rows that were not valid, empty when all were.
QString avvisoScaffali(const QStringList& chiavi, const Pianta& p)
{
    if (chiavi.isEmpty())
        return {};
    QStringList tra;
    for (const QString& c : chiavi)
        tra << u'"' + c + u'"';
    return (chiavi.size() == 1 ? QStringLiteral("La chiave %1 del file non è valida")
                               : QStringLiteral("Le chiavi %1 del file non sono valide"))
               .arg(tra.join(QStringLiteral(", "))) +
           QStringLiteral(": gli scaffali vanno da \"Scaffali1\" a \"Scaffali%1\", con %2 "
                          "caratteri ciascuna, \"#\" per uno scaffale e \".\" per una cella "
                          "libera. Degli scaffali è stato caricato quello che si è potuto leggere")
               .arg(p.righe())
               .arg(p.colonne());
}

void leggiScaffali(const ProfileFile& file, Pianta& p, QStringList* avvisi)
{
    QStringList nonValide;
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
        if (!valida)
            nonValide << key;
    }
    if (!nonValide.isEmpty() && avvisi)
        avvisi->append(avvisoScaffali(nonValide, p));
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

// A size key: a number from LatoMinimo to LatoMassimo. Another number is brought to the nearest
// of them, a text that is no number (the strict conversion's rules) gives the standard side; the
// note says which, as "the value ... of Righe ... the warehouse has 60 righe".
int leggiLato(const ProfileFile& file, const char* key, const QString& cosa, QStringList* avvisi)
{
    const std::optional<QString> testo = file.value(Sezione, QString::fromLatin1(key));
    if (!testo)
        return Pianta::LatoStandard;
    qint32 valore = 0;
    const bool numero = tryStrToInt(*testo, valore);
    const int lato = numero ? qBound(Pianta::LatoMinimo, int(valore), Pianta::LatoMassimo)
                            : Pianta::LatoStandard;
    if ((!numero || lato != valore) && avvisi)
        avvisi->append(QStringLiteral("Il valore \"%1\" di %2 nel file non è un numero da %3 a "
                                      "%4: il magazzino ha %5 %6")
                           .arg(profileCut(*testo, LunghezzaValore), QString::fromLatin1(key))
                           .arg(Pianta::LatoMinimo)
                           .arg(Pianta::LatoMassimo)
                           .arg(lato)
                           .arg(cosa));
    return lato;
}

// The records a file needs: the ten of every warehouse, or, when it names a location past the
// tenth, up to its last named location and its last pick-list entry. Keys past the tenth of a
// file that names no location beyond it are never read, as in a program that knows ten.
int locazioniNelFile(const ProfileFile& file)
{
    int ultima = NumLocazioni;
    for (int i = MaxLocazioni; i > NumLocazioni; --i) {
        if (!file.value(Sezione, chiave("Articolo", i)).value_or(QString()).isEmpty()) {
            ultima = i;
            break;
        }
    }
    if (ultima == NumLocazioni)
        return ultima;
    for (int k = MaxLocazioni - 1; k >= ultima; --k) {
        if (file.value(Sezione, chiave("ListaPrelievo", k)))
            return k + 1;
    }
    return ultima;
}

// The note for the load's report on the locations drawn on the map (Col above 0) whose cell lies
// off the floor: the file put them there, and no walk reaches them.
QString avvisoFuoriPianta(const Modello& m)
{
    QStringList fuori;
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        const TLocazione& l = *m.Locazioni[i];
        if (l.Col > 0 && !m.pianta.dentro(l.Col, l.Riga))
            fuori << QStringLiteral("\"%1\" (locazione %2, riga %3, colonna %4)")
                         .arg(l.Articolo.text(), intToStr(i), intToStr(l.Riga), intToStr(l.Col));
    }
    if (fuori.isEmpty())
        return {};
    const QString pianta = QStringLiteral(", che ha %1 righe e %2 colonne: ")
                               .arg(m.pianta.righe())
                               .arg(m.pianta.colonne());
    if (fuori.size() == 1)
        return QStringLiteral("La locazione ") + fuori.constFirst() +
               QStringLiteral(" è fuori dal magazzino") + pianta +
               QStringLiteral("è stata caricata com'è, ma nessun percorso la raggiunge");
    return QStringLiteral("Le locazioni ") + fuori.join(QStringLiteral(", ")) +
           QStringLiteral(" sono fuori dal magazzino") + pianta +
           QStringLiteral("sono state caricate come sono, ma nessun percorso le raggiunge");
}

} // namespace

void salvaMagazzino(const Modello& m, const QStringList& listaPrelievo, ProfileFile& file)
{
    file.addSection(Sezione); // an empty warehouse too leaves a file that loads as one
    scriviPianta(m.pianta, file);
    scriviPositivo(file, QStringLiteral("ColCarrello"), m.ColCarrello);
    scriviPositivo(file, QStringLiteral("RigaCarrello"), m.RigaCarrello);
    scriviPositivo(file, QStringLiteral("ColUscita"), m.ColUscita);
    scriviPositivo(file, QStringLiteral("RigaUscita"), m.RigaUscita);
    scriviLocazioni(m, file);
    scriviListaPrelievo(m, listaPrelievo, file);
    scriviScaffali(m.pianta, file);
}

void caricaMagazzino(const ProfileFile& file, Modello& m, std::vector<VoceLista>& lista,
                     QStringList* avvisi)
{
    // The floor first: whatever lies on it is read against its size.
    const int righe = leggiLato(file, ChiaveRighe, QStringLiteral("righe"), avvisi);
    const int colonne = leggiLato(file, ChiaveColonne, QStringLiteral("colonne"), avvisi);
    m.pianta.ridimensiona(righe, colonne);
    m.ColCarrello = leggiIntero(file, QStringLiteral("ColCarrello"));
    m.RigaCarrello = leggiIntero(file, QStringLiteral("RigaCarrello"));
    m.ColUscita = leggiIntero(file, QStringLiteral("ColUscita"));
    m.RigaUscita = leggiIntero(file, QStringLiteral("RigaUscita"));
    leggiScaffali(file, m.pianta, avvisi);
    // Also when a conversion error ends the load: the locations read so far win over the racks.
    const auto libera = qScopeGuard([&m] { m.pianta = senzaScaffaliOccupati(m); });
    m.NumCombinazioni = 1;
    lista.clear();
    const int nelFile = locazioniNelFile(file);
    m.dimensionaLocazioni(nelFile);

    // Locations and pick-list entries are read in turn, so a conversion error leaves the
    // locations read before it loaded and the later ones as they were. Every record is read
    // (those past the file's last location become empty); the pick list as far as the file's
    // locations go, so that a warehouse loads alike into a fresh program and into a larger one.
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        TLocazione& l = *m.Locazioni[i];
        // A load replaces the whole warehouse: a record the file does not name is empty, and
        // off the map, whatever it held before.
        l = TLocazione{};
        l.Articolo = leggiTesto(file, chiave("Articolo", i), QString());
        if (!l.Articolo.isEmpty()) {
            l.Pta = leggiIntero(file, chiave("Pta", i));
            l.Riga = leggiIntero(file, chiave("Riga", i));
            l.Col = leggiIntero(file, chiave("Col", i));
            l.Qta = leggiIntero(file, chiave("Qta", i));
        }
        if (i <= nelFile)
            leggiVoceLista(file, i - 1, m, lista);
    }
    if (avvisi) {
        if (const QString fuori = avvisoFuoriPianta(m); !fuori.isEmpty())
            avvisi->append(fuori);
    }
}

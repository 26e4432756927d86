/*
 * Converts between CSV tables and the warehouse's data: locations in both directions, pick lists
 * inwards, computed routes outwards. An import first finds out from the first record where the
 * columns stand, then reads the remaining records one by one. An error of the table or its header
 * ends the import, while a faulty location record is set aside with its line and reason and the
 * others go on. Imports return their results and leave the model alone. The column names and their
 * order are shared by reading and writing, so exported locations carry a header the import
 * recognises.
 */
#include "core/csv/locazionicsv.h"

#include "core/model/modello.h"
#include "core/model/pianta.h"
#include "core/route/pickroute.h"
#include "core/text/shortstring.h"

#include <QHash>
#include <array>
#include <charconv>
#include <optional>

namespace {

// The order matters in three places: it indexes nomiColonne(), it gives the positions in a file
// without a header, and it is the order in which locations are written. NumColonne is the count
// and must stay last.
enum Colonna { Articolo, Partita, Riga, Col, Kg, NumColonne };

// What each column is called in the file: the first name is the one written.
const std::array<QStringList, NumColonne>& nomiColonne()
{
    static const std::array<QStringList, NumColonne> nomi{
        QStringList{QStringLiteral("Articolo")},
        QStringList{QStringLiteral("Partita"), QStringLiteral("Pta"), QStringLiteral("Lotto")},
        QStringList{QStringLiteral("Riga")},
        QStringList{QStringLiteral("Colonna"), QStringLiteral("Col")},
        QStringList{QStringLiteral("Kg"), QStringLiteral("Qta"), QStringLiteral("Qta [Kg]"),
                    QStringLiteral("Quantità"), QStringLiteral("Quantità [Kg]")}};
    return nomi;
}

// Both sides are compared in reduced form, so "QTA (kg)" matches "Qta [Kg]". A field without
// letters or digits reduces to nothing and is no column.
int colonnaDiNome(const QString& campo)
{
    const QString nome = nomeColonnaCsv(campo);
    if (nome.isEmpty())
        return -1;
    for (int k = 0; k < NumColonne; ++k)
        for (const QString& n : nomiColonne()[std::size_t(k)])
            if (nomeColonnaCsv(n) == nome)
                return k;
    return -1;
}

// Where each column stands in the records, -1 where the header lacks it; nullopt when the first
// record names no column (it is then a record like the others).
std::optional<std::array<int, NumColonne>> posizioniIntestazione(const QStringList& primo)
{
    std::array<int, NumColonne> dove;
    dove.fill(-1);
    bool trovata = false;
    for (qsizetype i = 0; i < primo.size(); ++i) {
        const int k = colonnaDiNome(primo[i]);
        // When two fields name the same column, the first keeps it: in Articolo;Qta;Kg the weight
        // is read from the second field.
        if (k >= 0 && dove[std::size_t(k)] < 0) {
            dove[std::size_t(k)] = int(i);
            trovata = true;
        }
    }
    return trovata ? std::optional(dove) : std::nullopt;
}

// A whole number within 0..32767, blanks at either end aside.
std::optional<qint16> numero(const QString& campo)
{
    // Characters outside Latin-1 don't survive as digits, so the parse below refuses them.
    const QByteArray t = campo.trimmed().toLatin1();
    const char* inizio = t.constData();
    // from_chars takes a minus sign but no plus, so the plus is stepped over by hand.
    if (!t.isEmpty() && t.front() == '+')
        ++inizio;
    int valore = 0;
    // The parse must reach the end of the text: "12a" and "3,5" stop early and are refused.
    // "40000" fits an int but fails the upper bound, which keeps the narrowing to qint16 exact.
    const auto [fine, err] = std::from_chars(inizio, t.constData() + t.size(), valore);
    if (inizio == t.constData() + t.size() || err != std::errc() ||
        fine != t.constData() + t.size() || valore < 0 || valore > 32767)
        return std::nullopt;
    return qint16(valore);
}

QString nomeScritto(int k)
{
    return nomiColonne()[std::size_t(k)].constFirst();
}

} // namespace

ImportazioneLocazioni leggiLocazioniCsv(const TabellaCsv& tabella, const Pianta& pianta)
{
    ImportazioneLocazioni imp;
    imp.separatore = tabella.separatore;
    imp.codifica = tabella.codifica;
    if (!tabella.errore.isEmpty()) {
        imp.errore = tabella.errore;
        return imp;
    }
    // Without a header each column stands at its own enum value, so the five fields are expected
    // in that order.
    std::array<int, NumColonne> dove{Articolo, Partita, Riga, Col, Kg};
    qsizetype primo = 0;
    if (!tabella.record.isEmpty()) {
        if (const auto intestazione = posizioniIntestazione(tabella.record.constFirst().campi)) {
            imp.intestazione = true;
            dove = *intestazione;
            primo = 1;
            // Partita and Kg may be missing from a header: lots are then numbered below, and the
            // weight keeps the value a new TLocazione has.
            for (const int k : {Articolo, Riga, Col}) {
                if (dove[std::size_t(k)] < 0) {
                    imp.errore = QStringLiteral("l'intestazione non ha la colonna \"%1\"")
                                     .arg(nomeScritto(k));
                    return imp;
                }
            }
        }
    }
    if (tabella.record.size() <= primo) {
        imp.errore = QStringLiteral("il file ha l'intestazione ma nessuna locazione");
        return imp;
    }

    // This is the furthest known column plus one. The header Note;Articolo;Riga;Col gives 4, and
    // unknown columns after the last known one aren't required. Records with more fields are
    // accepted and the surplus is ignored.
    int servono = 0; // fields a record needs
    for (const int d : dove)
        servono = qMax(servono, d + 1);
    QHash<QString, qint16> partite; // lots numbered so far, by article, when there is no column
    for (qsizetype r = primo; r < tabella.record.size(); ++r) {
        const RecordCsv& rec = tabella.record[r];
        ++imp.righe;
        const auto scarta = [&](const QString& motivo) {
            imp.scartate.append({rec.linea, motivo});
        };
        // This check must come first: it is what makes the indexing in campo() below stay within
        // the record.
        if (rec.campi.size() < servono) {
            scarta(imp.intestazione
                       ? QStringLiteral("ha %1 campi, l'intestazione %2")
                             .arg(rec.campi.size())
                             .arg(servono)
                       : QStringLiteral("ha %1 campi invece di 5 (Articolo, Partita, Riga, "
                                        "Colonna, Kg)")
                             .arg(rec.campi.size()));
            continue;
        }
        const auto campo = [&](int k) {
            const int d = dove[std::size_t(k)];
            return d < 0 ? QString() : rec.campi[d];
        };
        TLocazione L;
        L.Articolo = ShortString::cut(campo(Articolo));
        if (campo(Articolo).trimmed().isEmpty()) {
            scarta(QStringLiteral("manca l'articolo"));
            continue;
        }
        QString motivo;
        // Only the first problem of a record is reported, since once motivo is set the later calls
        // do nothing. A column absent from the header leaves dest untouched.
        const auto leggi = [&](int k, qint16& dest) {
            if (!motivo.isEmpty() || dove[std::size_t(k)] < 0)
                return;
            if (const auto v = numero(campo(k)))
                dest = *v;
            else if (campo(k).trimmed().isEmpty())
                motivo = QStringLiteral("manca il numero di %1").arg(nomeScritto(k));
            else
                motivo = QStringLiteral("%1 \"%2\" non è un numero intero da 0 a 32767")
                             .arg(nomeScritto(k), campo(k).trimmed());
        };
        leggi(Partita, L.Pta);
        leggi(Riga, L.Riga);
        leggi(Col, L.Col);
        leggi(Kg, L.Qta);
        // The cell is tested only when the numbers were read, otherwise the message would show
        // coordinates that aren't in the file.
        if (motivo.isEmpty() && !pianta.dentro(L.Col, L.Riga))
            motivo = QStringLiteral("la cella (riga %1, colonna %2) è fuori dal magazzino di "
                                    "%3 × %4")
                         .arg(L.Riga)
                         .arg(L.Col)
                         .arg(pianta.righe())
                         .arg(pianta.colonne());
        // The limit counts accepted records only. Past it, reading goes on, so each further valid
        // record is listed as discarded with this reason.
        if (motivo.isEmpty() && imp.buone.size() >= MaxLocazioni)
            motivo =
                QStringLiteral("il magazzino ha già %1 locazioni, il massimo").arg(MaxLocazioni);
        if (!motivo.isEmpty()) {
            scarta(motivo);
            continue;
        }
        // Numbering comes after all the checks, so discarded records use up no number: if the
        // second of three records of an article is refused, the other two become lots 1 and 2. An
        // article seen for the first time starts from the hash's default of 0. The key is the cut
        // name, so names that are equal after the cut share one sequence.
        if (dove[Partita] < 0)
            L.Pta = ++partite[L.Articolo];
        imp.buone.append({rec.linea, L});
    }
    return imp;
}

QStringList intestazioneLocazioni()
{
    QStringList nomi;
    for (int k = 0; k < NumColonne; ++k)
        nomi << nomeScritto(k);
    return nomi;
}

QList<QStringList> righeLocazioni(const Modello& m)
{
    QList<QStringList> righe{intestazioneLocazioni()};
    // Locations are numbered from 1. Those without an article are left out, as the import would
    // refuse them.
    for (int i = 1; i <= m.numLocazioni(); ++i) {
        const TLocazione& L = *m.Locazioni[i];
        if (!L.Articolo.isEmpty())
            righe.append({L.Articolo, QString::number(L.Pta), QString::number(L.Riga),
                          QString::number(L.Col), QString::number(L.Qta)});
    }
    return righe;
}

QList<QStringList> righePercorso(const PickRoute& route)
{
    QList<QStringList> righe{{QStringLiteral("Tappa"), QStringLiteral("Articolo"),
                              QStringLiteral("Partita"), QStringLiteral("Riga"),
                              QStringLiteral("Colonna"), QStringLiteral("Kg")}};
    for (qsizetype i = 0; i < route.stops.size(); ++i) {
        const PickStop& s = route.stops[i];
        righe.append({QString::number(i + 1), s.article, QString::number(s.lot),
                      QString::number(s.row), QString::number(s.col), QString::number(s.kg)});
    }
    // The closing record has two fields, a label and the route's length, where each stop has six.
    righe.append({QStringLiteral("Lunghezza"), QString::number(route.length())});
    return righe;
}

// A table without an error must hold at least one record, because the first is read
// unconditionally; leggiCsv() ensures this by reporting an empty file as an error.
ImportazioneLista leggiListaCsv(const TabellaCsv& tabella)
{
    ImportazioneLista imp;
    if (!tabella.errore.isEmpty()) {
        imp.errore = tabella.errore;
        return imp;
    }
    int colonna = 0;
    qsizetype primo = 0;
    const QStringList& intestazione = tabella.record.constFirst().campi;
    for (qsizetype i = 0; i < intestazione.size(); ++i) {
        // Only the article's column matters here. With the header Kg;Articolo, names come from the
        // second field, starting at the second record. If no field matches, the first field of
        // each record is used, the first record included.
        if (colonnaDiNome(intestazione[i]) == Articolo) {
            colonna = int(i);
            primo = 1;
            break;
        }
    }
    for (qsizetype r = primo; r < tabella.record.size(); ++r) {
        const QStringList& campi = tabella.record[r].campi;
        ++imp.righe;
        // Records too short or with a blank name are counted in righe but add no article. Repeated
        // names are kept, in file order.
        if (colonna < campi.size() && !campi[colonna].trimmed().isEmpty())
            imp.articoli.append(ShortString::cut(campi[colonna]));
    }
    if (imp.articoli.isEmpty())
        imp.errore = QStringLiteral("il file non nomina nessun articolo");
    return imp;
}

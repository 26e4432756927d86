#pragma once

#include "core/csv/csv.h"
#include "core/model/locazione.h"

#include <QList>
#include <QString>

class Pianta;
struct Modello;
struct PickRoute;

// The locations of a CSV file, and the records written as one. The columns are Articolo,
// Partita, Riga, Colonna and Kg: in that order when the first record is no header; in any order
// when it is one (a first record that names one of them, letter case, accents, blanks and
// punctuation aside; the setup table's own "Pta", "Col." and "Qta [Kg]" too). A header needs
// Articolo, Riga and Colonna; without Partita the lots of each article are numbered 1, 2, … in
// file order, without Kg they weigh 0. Other columns are ignored.

// A record that is not taken: the line of the file it starts on, and why, in Italian.
struct ScartoCsv
{
    int linea = 0;
    QString motivo;
    friend bool operator==(const ScartoCsv&, const ScartoCsv&) = default;
};

struct LocazioneCsv
{
    int linea = 0;
    TLocazione locazione;
};

struct ImportazioneLocazioni
{
    QString errore; // not empty: the file is refused as a whole, and nothing else holds
    int righe = 0;  // records read, the header aside
    bool intestazione = false;
    QChar separatore = u';';
    QString codifica;
    QList<LocazioneCsv> buone; // in file order, at most MaxLocazioni
    QList<ScartoCsv> scartate; // in file order
};

// The locations of tabella on a floor of pianta's size. A record is refused with its reason
// when a number is not one (a whole number within 0..32767, blanks aside), its cell lies off
// the floor, its article is empty (or blanks only), fields are missing (no header: fewer than
// five), or MaxLocazioni records are taken already. An article longer than 255 characters is
// cut, as the setup table cuts it. A file refused by the reader, and a header with no record
// after it, come back with errore.
ImportazioneLocazioni leggiLocazioniCsv(const TabellaCsv& tabella, const Pianta& pianta);

// The header written: Articolo, Partita, Riga, Colonna, Kg.
QStringList intestazioneLocazioni();
// The header and one record per named location of m, in location order; numbers in decimal.
QList<QStringList> righeLocazioni(const Modello& m);

// The route as CSV records: a header (Tappa, Articolo, Partita, Riga, Colonna, Kg), one record
// per stop in visiting order, then "Lunghezza" and the length in cells.
QList<QStringList> righePercorso(const PickRoute& route);

// The articles of a pick list in a CSV file: the column headed Articolo, or the first column
// when the first record names no column (a second column of lot counts is allowed and not
// read: the lots of an article are the records that bear its name). Records whose article is
// empty are skipped; the header aside, an empty file or one with no article comes back with
// errore.
struct ImportazioneLista
{
    QString errore;
    QStringList articoli; // in file order, as written (blanks at either end included)
    int righe = 0;
};
ImportazioneLista leggiListaCsv(const TabellaCsv& tabella);

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// CSV as spreadsheets write it: ';', ',' or tab between fields (found in the first record),
// fields in double quotes holding separators, line breaks and doubled quotes, lines ending in
// CR LF, LF or CR, text in UTF-8 with or without a byte-order mark, UTF-16 with one, or
// Windows-1252 when it is not valid UTF-8.

// The bounds that keep a file chosen by mistake (a picture, a database, a log) from being read
// for long or shown as a preview without end. Each one refuses the whole file with a message.
struct LimitiCsv
{
    qint64 maxByte = 2 * 1024 * 1024; // the file's size
    int maxCampi = 1000;              // fields in one record
    int maxRecord = 10000;            // records in the file, blank ones aside
};

// One record: its fields, and the line of the file it starts on (from 1).
struct RecordCsv
{
    int linea = 0;
    QStringList campi;
};

struct TabellaCsv
{
    QString errore;          // not empty: the file is refused (in Italian), and nothing else holds
    QList<RecordCsv> record; // in file order; records whose every field is blank are left out
    QChar separatore = u';';
    QString codifica; // "UTF-8", "UTF-16" or "Windows-1252"
};

// Reads the bytes of a CSV file. Refused: an empty file (nothing but blanks and line ends), one
// that is no text (a NUL byte or other control characters), one past a bound of limiti, and
// quotes opened and never closed. A quote inside a field that does not begin with one is an
// ordinary character, and so is whatever follows a closing quote in the same field.
TabellaCsv leggiCsv(const QByteArray& bytes, const LimitiCsv& limiti = {});

// Reads the file at path through the file layer, refusing it unread when it is larger than
// limiti.maxByte; errore then names the file's problem ("il file è troppo grande: …").
TabellaCsv leggiFileCsv(const QString& path, const LimitiCsv& limiti = {});

// The records as a CSV file that spreadsheets on every system open with their accents and
// columns right: ';' between fields, lines ending in CR LF, UTF-8 with a byte-order mark. A field
// is quoted when it holds ';', ',', a tab, '"', a line break, or blanks at either end; so
// leggiCsv() reads back the same fields, records of blanks aside.
QByteArray scriviCsv(const QList<QStringList>& righe);

// A header's name as compared: letters and digits only, in lower case, accents taken off
// ("Qta [Kg]" gives "qtakg", "Quantità" gives "quantita").
QString nomeColonnaCsv(QStringView nome);

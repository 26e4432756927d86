/*
 * Turns the bytes of a CSV file into records, and rows of fields back into bytes. Reading runs in
 * a fixed order: size check, decoding to text, choice of the separator from the first record,
 * split into fields. The first step that fails leaves its message in errore, and the later ones
 * don't run. One TabellaCsv goes through these steps and gathers the encoding, the separator, the
 * records and the error. Reading a path only adds the file access in front. Writing shares no
 * state with reading.
 */
#include "core/csv/csv.h"

#include "core/file/filesystem.h"
#include "core/text/codifica.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace {

bool controllo(char16_t c)
{
    // Tab, CR and LF pass because the split needs them. 0x80 to 0x9F is Unicode's second block of
    // control characters.
    return (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0x7F ||
           (c >= 0x80 && c < 0xA0);
}

// The text of the bytes, or an error: the encoding is the byte-order mark's, otherwise UTF-8
// when the bytes are valid UTF-8, otherwise Windows-1252.
QString decodifica(const QByteArray& bytes, QString& codifica, QString& errore)
{
    QByteArrayView b(bytes);
    QString testo;
    if (b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(b.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                      : QStringDecoder::Utf16BE);
        testo = utf16(b.sliced(2));
        codifica = QStringLiteral("UTF-16");
        // The decoder reports malformed input; the second test finds a surrogate left without its
        // pair.
        if (utf16.hasError() || !QStringView(testo).isValidUtf16()) {
            errore = QStringLiteral("il file non è un testo leggibile");
            return {};
        }
    } else {
        if (b.startsWith("\xEF\xBB\xBF"))
            b = b.sliced(3);
        // This has to come before the choice of encoding, because a zero byte is valid UTF-8 and
        // would pass that test. Plain Latin text in UTF-16 without a mark also stops here, since
        // every other byte of it is zero.
        if (b.contains('\0')) {
            errore = QStringLiteral("non è un file di testo (contiene byte nulli)");
            return {};
        }
        if (isValidUtf8(b)) {
            testo = QString::fromUtf8(b);
            codifica = QStringLiteral("UTF-8");
        } else {
            testo = fromWindows1252(b);
            codifica = QStringLiteral("Windows-1252");
        }
    }
    // A byte-order mark inside the text (files put one after the other) is no character.
    testo.remove(QChar(0xFEFF));
    // UTF-16 text doesn't go through the zero-byte test above, so a NUL in it is caught here as a
    // character below 0x20.
    for (const QChar c : std::as_const(testo)) {
        if (controllo(c.unicode())) {
            errore = QStringLiteral("non è un file di testo (contiene caratteri di controllo)");
            return {};
        }
    }
    return testo;
}

// The separator of the first record: the most frequent of ';', tab and ',' outside quotes, ';'
// on a tie and when there is none.
QChar trovaSeparatore(QStringView testo)
{
    constexpr std::array<char16_t, 3> candidati{u';', u'\t', u','};
    std::array<int, 3> conta{};
    bool virgolette = false;
    // A doubled quote flips the state twice and leaves it unchanged. In "a,b";c;d the comma is
    // inside quotes, so the counts are two ';' and no comma.
    for (const QChar c : testo) {
        if (c == u'"')
            virgolette = !virgolette;
        else if (!virgolette && (c == u'\r' || c == u'\n'))
            break;
        else if (!virgolette)
            for (std::size_t k = 0; k < candidati.size(); ++k)
                conta[k] += c == candidati[k];
    }
    std::size_t scelto = 0;
    // Only a strictly greater count replaces the choice, so a tie goes to the earlier candidate:
    // ';' before tab, tab before comma.
    for (std::size_t k = 1; k < candidati.size(); ++k)
        if (conta[k] > conta[scelto])
            scelto = k;
    return QChar(candidati[scelto]);
}

// An empty line arrives as one empty field and a row like ;;; as four; both are blank.
bool vuoto(const QStringList& campi)
{
    for (const QString& c : campi)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

// The records of testo split at sep; false with errore set when a bound or a quote refuses it.
bool dividi(QStringView testo, QChar sep, const LimitiCsv& limiti, TabellaCsv& t)
{
    RecordCsv record{1, {}};
    QString campo;
    int linea = 1;
    bool virgolette = false; // inside a quoted part
    bool quotato = false;    // the field began with a quote
    int apertaAllaLinea = 0; // where the open quote began
    const qsizetype n = testo.size();
    // The bound is tested before the append: a record may hold exactly maxCampi fields, and one
    // more refuses the whole file.
    const auto chiudiCampo = [&]() -> bool {
        if (record.campi.size() >= limiti.maxCampi) {
            t.errore = QStringLiteral("la riga %1 ha più di %2 campi")
                           .arg(record.linea)
                           .arg(limiti.maxCampi);
            return false;
        }
        record.campi.append(std::exchange(campo, QString()));
        quotato = false;
        return true;
    };
    const auto chiudiRecord = [&]() -> bool {
        if (!chiudiCampo())
            return false;
        // A blank record doesn't count towards maxRecord. Its line has still been counted, so the
        // records after it keep their true line numbers.
        if (!vuoto(record.campi)) {
            if (t.record.size() >= limiti.maxRecord) {
                t.errore = QStringLiteral("il file ha più di %1 righe").arg(limiti.maxRecord);
                return false;
            }
            t.record.append(std::move(record));
        }
        // The new record starts at linea, so the caller must have counted the line end before
        // closing the old one.
        record = RecordCsv{linea, {}};
        return true;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = testo[i];
        if (virgolette) {
            if (c == u'"') {
                // Skipping the second quote of a pair keeps it from being taken for the closing
                // one: "a""b" gives a"b.
                if (i + 1 < n && testo[i + 1] == u'"') {
                    campo += u'"';
                    ++i;
                } else {
                    virgolette = false;
                }
                continue;
            }
            // Line breaks inside quotes stay in the field but still count as lines. In CR LF only
            // the LF counts, so the pair adds one.
            if (c == u'\n' || (c == u'\r' && !(i + 1 < n && testo[i + 1] == u'\n')))
                ++linea;
            campo += c;
            continue;
        }
        // A quote opens a quoted part only as the very first character of a field. quotato stays
        // set after the closing quote, so "a"b" gives ab" rather than opening a second part.
        if (c == u'"' && campo.isEmpty() && !quotato) {
            virgolette = quotato = true;
            apertaAllaLinea = linea;
        } else if (c == sep) {
            if (!chiudiCampo())
                return false;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && testo[i + 1] == u'\n')
                ++i;
            ++linea;
            if (!chiudiRecord())
                return false;
        } else {
            campo += c;
        }
    }
    if (virgolette) {
        t.errore = QStringLiteral("le virgolette aperte alla riga %1 non si chiudono")
                       .arg(apertaAllaLinea);
        return false;
    }
    // The last line may lack a line end, and its record is closed here. After "a;" the current
    // field is empty but record.campi holds one, so the record gets its second, empty field.
    if (!campo.isEmpty() || !record.campi.isEmpty() || quotato)
        return chiudiRecord();
    return true;
}

} // namespace

TabellaCsv leggiCsv(const QByteArray& bytes, const LimitiCsv& limiti)
{
    TabellaCsv t;
    if (bytes.size() > limiti.maxByte) {
        // The size is rounded up, so a file one byte over 2048 KB is reported as 2049 KB and not
        // as equal to the limit.
        t.errore = QStringLiteral("il file è troppo grande: %1 KB, al massimo %2 KB")
                       .arg((bytes.size() + 1023) / 1024)
                       .arg(limiti.maxByte / 1024);
        return t;
    }
    const QString testo = decodifica(bytes, t.codifica, t.errore);
    if (!t.errore.isEmpty())
        return t;
    t.separatore = trovaSeparatore(testo);
    if (!dividi(testo, t.separatore, limiti, t)) {
        // The records split before the error are dropped, so a refused file never yields part of
        // its content.
        t.record.clear();
        return t;
    }
    if (t.record.isEmpty())
        t.errore = QStringLiteral("il file è vuoto");
    return t;
}

TabellaCsv leggiFileCsv(const QString& path, const LimitiCsv& limiti)
{
    // The limit goes to the file layer as well, so an oversized file is refused before leggiCsv()
    // gets any bytes.
    FileRead letto = readRegularFile(path, limiti.maxByte);
    if (letto.outcome == FileRead::Outcome::Missing) {
        TabellaCsv t;
        t.errore = QStringLiteral("il file non esiste");
        return t;
    }
    if (letto.outcome == FileRead::Outcome::Refused) {
        TabellaCsv t;
        t.errore = letto.error;
        return t;
    }
    return leggiCsv(letto.bytes, limiti);
}

QByteArray scriviCsv(const QList<QStringList>& righe)
{
    QString testo;
    for (const QStringList& riga : righe) {
        for (qsizetype k = 0; k < riga.size(); ++k) {
            if (k > 0)
                testo += u';';
            const QString& campo = riga[k];
            // Commas and tabs too: a reader that finds the separator in the first record
            // then finds ';' whatever the fields hold.
            const bool quota =
                std::any_of(campo.begin(), campo.end(),
                            [](QChar c) {
                                return c == u';' || c == u'"' || c == u'\r' || c == u'\n' ||
                                       c == u',' || c == u'\t';
                            }) ||
                (!campo.isEmpty() && (campo.front().isSpace() || campo.back().isSpace()));
            // Quotes inside a quoted field are doubled, the form dividi() undoes: a"b is written
            // as "a""b".
            if (quota)
                testo += u'"' + QString(campo).replace(u'"', QStringLiteral("\"\"")) + u'"';
            else
                testo += campo;
        }
        testo += QStringLiteral("\r\n");
    }
    // With the mark in front, decodifica() skips it and then finds valid UTF-8.
    return QByteArrayLiteral("\xEF\xBB\xBF") + testo.toUtf8();
}

QString nomeColonnaCsv(QStringView nome)
{
    // Decomposition splits an accented letter into the letter and a combining mark. The mark is
    // neither letter nor number, so the loop drops it along with blanks and brackets.
    const QString scomposto = nome.toString().normalized(QString::NormalizationForm_D);
    QString nudo;
    for (const QChar c : scomposto)
        if (c.isLetterOrNumber())
            nudo += c.toCaseFolded();
    return nudo;
}

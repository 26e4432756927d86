// The CSV reader on arbitrary bytes. Whatever it reads is bounded (no record of more fields than
// the limit), a refused file has no records, and what it accepts written out again reads back
// as the same fields. The locations and the pick list taken from it keep their own rules: every
// location taken lies on the floor, at most MaxLocazioni of them, and each record read is either
// taken or refused with a reason.
#include "core/csv/csv.h"
#include "core/csv/locazionicsv.h"
#include "core/model/pianta.h"
#include "verifica.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const LimitiCsv limiti;
    const TabellaCsv t = leggiCsv(bytes, limiti);
    if (!t.errore.isEmpty()) {
        VERIFICA(t.record.isEmpty(), t.errore);
        return 0;
    }
    VERIFICA(!t.record.isEmpty(), QStringLiteral("accepted with no record"));
    QList<QStringList> righe;
    int linea = 0;
    for (const RecordCsv& r : t.record) {
        VERIFICA(r.campi.size() <= limiti.maxCampi, QString::number(r.campi.size()));
        VERIFICA(r.linea > linea, QStringLiteral("line %1 after %2").arg(r.linea).arg(linea));
        linea = r.linea;
        righe << r.campi;
    }
    VERIFICA(righe.size() <= limiti.maxRecord, QString::number(righe.size()));

    LimitiCsv largo = limiti;
    largo.maxByte = qint64(4) * bytes.size() + 1024; // quoting makes the file longer
    const TabellaCsv di_nuovo = leggiCsv(scriviCsv(righe), largo);
    VERIFICA(di_nuovo.errore.isEmpty(), di_nuovo.errore);
    VERIFICA(
        di_nuovo.record.size() == t.record.size(),
        QStringLiteral("%1 records, then %2").arg(t.record.size()).arg(di_nuovo.record.size()));
    for (qsizetype i = 0; i < t.record.size(); ++i)
        VERIFICA(di_nuovo.record[i].campi == t.record[i].campi,
                 QStringLiteral("record %1: [%2] then [%3]")
                     .arg(i)
                     .arg(t.record[i].campi.join(u'|'), di_nuovo.record[i].campi.join(u'|')));

    const Pianta pianta;
    const ImportazioneLocazioni imp = leggiLocazioniCsv(t, pianta);
    if (imp.errore.isEmpty()) {
        VERIFICA(imp.buone.size() <= MaxLocazioni, QString::number(imp.buone.size()));
        VERIFICA(imp.righe == imp.buone.size() + imp.scartate.size(),
                 QStringLiteral("%1 read, %2 taken, %3 refused")
                     .arg(imp.righe)
                     .arg(imp.buone.size())
                     .arg(imp.scartate.size()));
        for (const LocazioneCsv& b : imp.buone)
            VERIFICA(pianta.dentro(b.locazione.Col, b.locazione.Riga) &&
                         !b.locazione.Articolo.text().trimmed().isEmpty(),
                     QStringLiteral("line %1").arg(b.linea));
        for (const ScartoCsv& s : imp.scartate)
            VERIFICA(!s.motivo.isEmpty(), QStringLiteral("line %1").arg(s.linea));
    }
    const ImportazioneLista lista = leggiListaCsv(t);
    VERIFICA(lista.errore.isEmpty() != lista.articoli.isEmpty(), lista.errore);
    return 0;
}

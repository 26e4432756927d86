// The profile reader and writer on arbitrary files. The input gives one change and the file:
//   byte 0      the change: even sets a key, odd removes one; bit 1 goes through ProfileFile
//               itself instead of the one-call functions
//   bytes 1..3  the lengths of the section name, the key name and the value (UTF-8 bytes)
//   then        those three texts, then the file's bytes.
// After the change every other section and key reads back as before, and the changed key reads
// back as written (or is gone); a change that fails leaves the file byte for byte as it was.
#include "core/file/profilo.h"
#include "verifica.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace {

struct Ingresso
{
    bool rimuovi = false;
    bool diretto = false;
    QString sezione = QStringLiteral("Magazzino");
    QString chiave = QStringLiteral("Articolo1");
    QString valore = QStringLiteral("Filo");
    QByteArray file;
};

Ingresso leggiIngresso(const std::uint8_t* data, std::size_t size)
{
    Ingresso in;
    std::size_t pos = 0;
    auto byte = [&](std::size_t fallback) { return pos < size ? data[pos++] : fallback; };
    auto testo = [&](std::size_t n) {
        n = std::min(n, size - pos);
        const QString t =
            QString::fromUtf8(reinterpret_cast<const char*>(data + pos), qsizetype(n));
        pos += n;
        return t;
    };
    if (size < 4) {
        in.file = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
        return in;
    }
    const unsigned op = byte(0);
    in.rimuovi = op & 1u;
    in.diretto = op & 2u;
    const std::size_t ls = byte(0) % 24, lk = byte(0) % 24, lv = byte(0) % 160;
    in.sezione = testo(ls);
    in.chiave = testo(lk);
    in.valore = testo(lv);
    in.file = QByteArray(reinterpret_cast<const char*>(data + pos), qsizetype(size - pos));
    return in;
}

QStringView senzaBordi(QStringView t)
{
    while (!t.isEmpty() && (t.front() == u' ' || t.front() == u'\t'))
        t = t.sliced(1);
    while (!t.isEmpty() && (t.back() == u' ' || t.back() == u'\t'))
        t.chop(1);
    return t;
}

// Every section and key name a reader could be asked for, taken from the text of the file
// (capped, so that a file of many lines stays quick to check).
std::pair<QStringList, QStringList> nomi(const QByteArray& contenuto)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString testo = utf8.decode(contenuto);
    QSet<QString> sezioni, chiavi;
    QStringList s, k;
    const QStringList righe = QString(testo)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(u'\r', u'\n')
                                  .split(u'\n');
    for (const QString& riga : righe) {
        const QStringView t = senzaBordi(riga);
        if (t.startsWith(u'[')) {
            const qsizetype chiusa = t.indexOf(u']');
            if (chiusa > 0 && s.size() < 24) {
                const QString nome = senzaBordi(t.sliced(1, chiusa - 1)).toString();
                if (!sezioni.contains(nome.toCaseFolded())) {
                    sezioni.insert(nome.toCaseFolded());
                    s << nome;
                }
            }
            continue;
        }
        const qsizetype uguale = riga.indexOf(u'=');
        if (t.startsWith(u';') || uguale < 0 || k.size() >= 48)
            continue;
        const QString nome = senzaBordi(QStringView(riga).first(uguale)).toString();
        if (!chiavi.contains(nome.toCaseFolded())) {
            chiavi.insert(nome.toCaseFolded());
            k << nome;
        }
    }
    return {s, k};
}

// Names are matched as the reader matches them: blanks at either end ignored, letter case too.
bool stessoNome(const QString& a, const QString& b)
{
    return senzaBordi(a).compare(senzaBordi(b), Qt::CaseInsensitive) == 0;
}

QByteArray leggiFile(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString riga(const std::optional<QString>& v)
{
    return v ? QStringLiteral("\"%1\"").arg(*v) : QStringLiteral("<none>");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("prova.ini"));
    const Ingresso in = leggiIngresso(data, size);
    {
        QFile f(percorso);
        VERIFICA(f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                     f.write(in.file) == in.file.size(),
                 QStringLiteral("cannot write the input file"));
    }

    const ProfileFile prima(percorso);
    VERIFICA(prima.readable(), QStringLiteral("a plain file could not be read"));
    auto [sezioni, chiavi] = nomi(prima.content());
    sezioni << in.sezione;
    chiavi << in.chiave;
    std::map<std::pair<QString, QString>, std::optional<QString>> valoriPrima;
    for (const QString& s : sezioni)
        for (const QString& k : chiavi)
            valoriPrima[{s, k}] = prima.value(s, k);

    // The one-call readers on the same names: any file, any name, no crash, the cut respected.
    const QString letto =
        GetPrivateProfileString(in.sezione, in.chiave, QStringLiteral(" "), 80, percorso);
    VERIFICA(letto.toUcs4().size() <= 79, QStringLiteral("a read value passed 79 characters"));
    (void)GetPrivateProfileInt(in.sezione, in.chiave, 0, percorso);

    bool riuscito;
    if (in.diretto) {
        ProfileFile file(percorso);
        if (in.rimuovi) {
            file.remove(in.sezione, in.chiave);
            riuscito = true;
        } else {
            riuscito = file.setValue(in.sezione, in.chiave, in.valore);
        }
        riuscito = riuscito && file.commit();
    } else {
        riuscito = in.rimuovi
                       ? DeletePrivateProfileKey(in.sezione, in.chiave, percorso)
                       : WritePrivateProfileString(in.sezione, in.chiave, in.valore, percorso);
    }

    if (!riuscito) {
        VERIFICA(leggiFile(percorso) == in.file,
                 QStringLiteral("a failed change altered the file"));
        return 0;
    }
    const ProfileFile dopo(percorso);
    QString atteso = in.valore;
    atteso.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(u'\r', u' ')
        .replace(u'\n', u' ');
    const std::optional<QString> scritto = dopo.value(in.sezione, in.chiave);
    if (in.rimuovi)
        VERIFICA(!scritto, QStringLiteral("[%1] %2 still reads %3 after its removal")
                               .arg(in.sezione, in.chiave, riga(scritto)));
    else
        VERIFICA(scritto == atteso, QStringLiteral("[%1] %2 written as \"%3\" reads back %4")
                                        .arg(in.sezione, in.chiave, atteso, riga(scritto)));

    for (const auto& [nome, valore] : valoriPrima) {
        if (stessoNome(nome.first, in.sezione) && stessoNome(nome.second, in.chiave))
            continue;
        const std::optional<QString> ora = dopo.value(nome.first, nome.second);
        VERIFICA(ora == valore,
                 QStringLiteral("[%1] %2 read %3 before the change of [%4] %5 and %6 after")
                     .arg(nome.first, nome.second, riga(valore), in.sezione, in.chiave, riga(ora)));
    }
    return 0;
}

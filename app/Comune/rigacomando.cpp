/*
 * Turns the command line into a decision for the caller: start, with or without a file, or print a
 * text and end with a code. Nothing is printed and the process is not ended here. argomentiDi()
 * prepares the list that leggiRigaComando() parses, and refusals are built by errore().
 */
#include "app/Comune/rigacomando.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

const QString Aiuto =
    QStringLiteral("Uso: quarvento [opzioni] [file]\n"
                   "Trova il percorso di prelievo più breve in un magazzino.\n"
                   "\n"
                   "Opzioni:\n"
                   "  -h, --help     Mostra questo aiuto ed esce.\n"
                   "  -v, --version  Mostra la versione ed esce.\n"
                   "\n"
                   "Argomenti:\n"
                   "  file           Il magazzino da aprire all'avvio (.mag, .ini o .txt).\n");

const QString RimandoAiuto = QStringLiteral("Per le opzioni possibili: quarvento --help\n");

RigaComando errore(const QString& testo)
{
    return {false, 2, QStringLiteral("quarvento: %1\n").arg(testo) + RimandoAiuto, {}};
}

// The unknown option as it was written ("-reverse", "--foo=1"), for the message.
QString comeScritta(const QString& nome, const QStringList& argomenti)
{
    // The program's own name is skipped, and the search ends at "--", after which arguments are
    // files even with a leading dash.
    for (const QString& a : argomenti.mid(1)) {
        if (a == QStringLiteral("--"))
            break;
        // "--foo=1" loses two dashes and is compared up to the "=", as "foo"; "-reverse" loses one
        // and is compared as "reverse".
        const QString senzaTrattini = a.mid(a.startsWith(QStringLiteral("--")) ? 2 : 1);
        if (a.startsWith(u'-') && senzaTrattini.section(u'=', 0, 0) == nome)
            return a;
    }
    return QStringLiteral("-") + nome;
}

} // namespace

QString versioneProgramma()
{
    return QStringLiteral(QUARVENTO_VERSION);
}

RigaComando leggiRigaComando(const QStringList& argomenti)
{
    QCommandLineParser parser;
    // "-reverse" is one unknown option, not the letters r, e, v...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption aiuto({QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Mostra questo aiuto ed esce."));
    const QCommandLineOption versione({QStringLiteral("v"), QStringLiteral("version")},
                                      QStringLiteral("Mostra la versione ed esce."));
    parser.addOption(aiuto);
    parser.addOption(versione);

    // parse() just reports failure, where process() would print its own message and exit.
    if (!parser.parse(argomenti)) {
        const QStringList sconosciute = parser.unknownOptionNames();
        if (!sconosciute.isEmpty())
            return errore(QStringLiteral("opzione sconosciuta \"%1\".")
                              .arg(comeScritta(sconosciute.constFirst(), argomenti)));
        return errore(QStringLiteral("riga di comando non valida."));
    }
    // Help is looked at first, so it wins over --version when both are given, and both win over
    // surplus file arguments.
    if (parser.isSet(aiuto))
        return {false, 0, Aiuto, {}};
    if (parser.isSet(versione))
        return {false, 0, QStringLiteral("Quarvento versione %1\n").arg(versioneProgramma()), {}};

    const QStringList file = parser.positionalArguments();
    if (file.size() > 1)
        return errore(QStringLiteral("troppi argomenti: si apre un solo magazzino alla volta."));
    RigaComando riga;
    // An empty argument counts as no file. A relative path is resolved now, against the directory
    // the program was started in.
    if (!file.isEmpty() && !file.constFirst().isEmpty())
        riga.file = QFileInfo(file.constFirst()).absoluteFilePath();
    return riga;
}

QStringList argomentiDi(int argc, char* argv[])
{
    QStringList argomenti;
    for (int i = 0; i < argc; ++i)
        argomenti << QString::fromLocal8Bit(argv[i]);
    return argomenti;
}

#pragma once

#include <QString>
#include <QStringList>

// The program's command line: "quarvento [opzioni] [file]". Qt's own options (-style, -reverse,
// -platform, -qwindowtitle...) are none of the program's and are refused like any other unknown
// option; Qt's environment variables are not affected.
struct RigaComando
{
    bool avvia = true; // false: the program prints testo and ends at once with codice
    int codice = 0;    // 0 for --help and --version, 2 for a command line that is not valid
    QString testo;     // Italian, for standard output (codice 0) or standard error
    QString file;      // the warehouse to load at start-up as an absolute path; empty for none
};

// argomenti[0] is the program itself, as in argv.
RigaComando leggiRigaComando(const QStringList& argomenti);

// argv as texts in the system's encoding.
QStringList argomentiDi(int argc, char* argv[]);

// The program's version, the project's.
QString versioneProgramma();

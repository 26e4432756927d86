#include "app/Comune/preferenze.h"

#include "core/file/filesystem.h"

#include <QFileInfo>
#include <QSettings>

namespace {

// The program's settings. QSettings writes its file under a lock file beside it, and waits for
// one that is there until it is half a minute old: one left by a program that is gone (empty,
// or naming a process that ended) is cleared away first, so that nothing waits for nobody.
class Impostazioni : public QSettings
{
public:
    Impostazioni() { removeAbandonedLock(fileName() + QStringLiteral(".lock")); }
};
const QString ChiaveCartella = QStringLiteral("file/cartella");
const QString ChiaveGeometria = QStringLiteral("finestra/geometria");
const QString ChiaveRecenti = QStringLiteral("file/recenti");

void scriviRecenti(QStringList file)
{
    file.removeDuplicates();
    Impostazioni().setValue(ChiaveRecenti, file.mid(0, MaxFileRecenti));
}
} // namespace

QString ultimaCartella()
{
    return Impostazioni().value(ChiaveCartella).toString();
}

void ricordaCartella(const QString& file)
{
    Impostazioni().setValue(ChiaveCartella, QFileInfo(file).absolutePath());
}

QStringList fileRecenti()
{
    QStringList file = Impostazioni().value(ChiaveRecenti).toStringList();
    file.removeAll(QString());
    file.removeDuplicates();
    return file.mid(0, MaxFileRecenti);
}

void ricordaFileRecente(const QString& file)
{
    const QString percorso = QFileInfo(file).absoluteFilePath();
    QStringList recenti = fileRecenti();
    recenti.removeAll(percorso);
    recenti.prepend(percorso);
    scriviRecenti(recenti);
}

void dimenticaFileRecente(const QString& file)
{
    QStringList recenti = fileRecenti();
    recenti.removeAll(QFileInfo(file).absoluteFilePath());
    recenti.removeAll(file);
    scriviRecenti(recenti);
}

QByteArray geometriaFinestra()
{
    return Impostazioni().value(ChiaveGeometria).toByteArray();
}

void ricordaGeometriaFinestra(const QByteArray& geometria)
{
    Impostazioni().setValue(ChiaveGeometria, geometria);
}

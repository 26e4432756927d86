#include "app/Comune/preferenze.h"

#include <QFileInfo>
#include <QSettings>

namespace {
const QString ChiaveCartella = QStringLiteral("file/cartella");
const QString ChiaveGeometria = QStringLiteral("finestra/geometria");
const QString ChiaveRecenti = QStringLiteral("file/recenti");

void scriviRecenti(QStringList file)
{
    file.removeDuplicates();
    QSettings().setValue(ChiaveRecenti, file.mid(0, MaxFileRecenti));
}
} // namespace

QString ultimaCartella()
{
    return QSettings().value(ChiaveCartella).toString();
}

void ricordaCartella(const QString& file)
{
    QSettings().setValue(ChiaveCartella, QFileInfo(file).absolutePath());
}

QStringList fileRecenti()
{
    QStringList file = QSettings().value(ChiaveRecenti).toStringList();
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
    return QSettings().value(ChiaveGeometria).toByteArray();
}

void ricordaGeometriaFinestra(const QByteArray& geometria)
{
    QSettings().setValue(ChiaveGeometria, geometria);
}

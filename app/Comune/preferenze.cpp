#include "app/Comune/preferenze.h"

#include <QFileInfo>
#include <QSettings>

namespace {
const QString ChiaveCartella = QStringLiteral("file/cartella");
const QString ChiaveGeometria = QStringLiteral("finestra/geometria");
} // namespace

QString ultimaCartella()
{
    return QSettings().value(ChiaveCartella).toString();
}

void ricordaCartella(const QString& file)
{
    QSettings().setValue(ChiaveCartella, QFileInfo(file).absolutePath());
}

QByteArray geometriaFinestra()
{
    return QSettings().value(ChiaveGeometria).toByteArray();
}

void ricordaGeometriaFinestra(const QByteArray& geometria)
{
    QSettings().setValue(ChiaveGeometria, geometria);
}

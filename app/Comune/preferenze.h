#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the program remembers between runs, with QSettings under the program's name: the folder
// of the last warehouse file loaded or saved, the files last loaded or saved, and the main
// window's geometry. Nothing of the warehouse itself is ever kept here.

// The folder the file dialogs open in; empty before any file was loaded or saved.
QString ultimaCartella();
// Remembers the folder of file (a file just loaded or saved).
void ricordaCartella(const QString& file);

// The warehouse files last loaded or saved, newest first, at most MaxFileRecenti of them, each
// once, as absolute paths.
inline constexpr int MaxFileRecenti = 8;
QStringList fileRecenti();
// Puts file (a file just loaded or saved) at the top of the list.
void ricordaFileRecente(const QString& file);
// Takes file off the list (a file that is gone).
void dimenticaFileRecente(const QString& file);

// The main window's geometry as QWidget::saveGeometry() gave it; empty when none was kept.
QByteArray geometriaFinestra();
void ricordaGeometriaFinestra(const QByteArray& geometria);

#pragma once

#include <QColor>

class QPalette;
class QWidget;

// Readable text colours on every palette. The contrast is the ratio of the relative luminances
// (lighter + 0.05) / (darker + 0.05), from 1 (the same) to 21 (black on white); 4.5 is the least
// that ordinary text needs.

double contrasto(const QColor& a, const QColor& b);

// voluto itself when it reaches a contrast of minimo on sfondo; otherwise the same hue made
// lighter (on a dark background) or darker (on a light one) just until it does, or as far as
// white or black.
QColor coloreLeggibile(const QColor& voluto, const QColor& sfondo, double minimo = 4.5);

// A palette is dark when its window is darker than the text on it.
bool paletteScura(const QPalette& palette);

// Draws widget's texts in colore, as the forms give it (black, red, purple), readable on the
// palette in use: on a dark palette black becomes the palette's own text colour, and any other
// colour is adjusted with coloreLeggibile against the background it is drawn on (the window, a
// list's base, a button). Follows every later change of the palette; the disabled look stays the
// palette's.
void coloraTesto(QWidget* widget, const QColor& colore);

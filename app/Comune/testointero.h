#pragma once

class QWidget;

// Widths that follow the font. The forms place their controls by the pixel, measured for the
// fonts they name; shown in another font (a system without them falls back to whatever it has)
// a text can be wider than its control and lose its end. adattaAlTesto() widens each button,
// check box and plain label of finestra that stands where its form puts it (not in a layout) to
// what its text needs at its own font and style: to the right, or to the left where the right is
// taken by another control or the edge of its box. Nothing is made narrower. A label whose text
// wraps, or one whose text the program sets later (a CaptionLabel), is left as it is.
void adattaAlTesto(QWidget* finestra);

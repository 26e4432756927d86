#pragma once

#include <QString>

class QScreen;

// A tooltip's text for text that fits on screen, shown as written. Each line of text (lines end
// with "\n" or "\r\n") is wrapped in the tooltip's font: at blanks, and inside a word only where
// the word alone is wider than the tooltip. The tooltip is about sixty characters wide, wider
// where the text would otherwise be taller than the screen, and never wider than the screen.
// A text that looks like markup ("<b>Viti</b>") comes back as markup that shows it as written.
// screen may be null: the primary screen is taken.
QString fittedToolTip(const QString& text, const QScreen* screen);

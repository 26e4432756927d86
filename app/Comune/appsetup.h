#pragma once

class QApplication;

// Fonts this machine lacks fall back to free metric-compatible equivalents.
void installFontSubstitutes();

// Everything the application sets up before its windows: fonts, Qt's Italian translations,
// names and the window icon.
void setupApplication(QApplication& app);

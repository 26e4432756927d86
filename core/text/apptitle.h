#pragma once

#include <QString>

// The application title, set once at start-up; the windows build their captions from it.
inline const QString ApplicationTitle = QStringLiteral(" * * * Q u a r v e n t o * * *");

#pragma once

#include "core/text/shortstring.h"

class TLocazione;

// Texts written into map cells.
inline const QString TestoCarrello = QStringLiteral("Carrello");
inline const QString TestoUscita = QStringLiteral("Uscita");
inline const QString TestoPrelievo = QStringLiteral("Prelievo ");

// A location on the map: article, ",pta ", lot, " ", quantity, " Kg.", cut at 255 characters.
ShortString testoLocazione(const TLocazione& l);

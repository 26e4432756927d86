#pragma once

#include "core/search/ricerca.h"

// The route search step by step as the program's procedure states it, with no shortcut: every
// lot combination dispatches pending events, every order rank dispatches them again, decodes
// its visiting order with CombinaUnico, measures the route with Distanza (through the aisles
// with a plain breadth-first walk, on a floor with racks) and builds the route's whole text. It
// mends the same faults as cercaPercorso() (a missing lot measures no route of its combination,
// a refused pick list changes nothing, Cancel ends the search at once: as if the loops were done
// when the program goes on, with nothing kept when it ends; a walled-off lot or exit is
// reported first and no route that needs it is measured), so the two must agree on everything a
// user can see. For the differential test and the benchmark only.
RisultatoRicerca ricercaLetterale(Modello& m, const RicercaCallbacks& cb);

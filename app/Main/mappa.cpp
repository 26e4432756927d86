#include "tmain_f.h"

void TMain_F::RicaricaGriglia() {}
void TMain_F::Ridisegna1Click() {}
void TMain_F::Azzera() {}
void TMain_F::Azzera1Click() {}
void TMain_F::StGrSelectCell(int, int, bool&) {}
void TMain_F::StGrDblClick() {}
void TMain_F::PosizionaCarrello1Click() {}
void TMain_F::PosizionaUscita1Click() {}

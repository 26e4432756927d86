// Handlers whose behaviour lands with later work; each does nothing yet.
#include "tmain_f.h"

void TMain_F::RicercaClick() {}
void TMain_F::Timer1Timer() {}
void TMain_F::Salva1Click() {}
void TMain_F::Ricarica1Click() {}

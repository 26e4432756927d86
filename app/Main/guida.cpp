#include "tmain_f.h"

void TMain_F::StatoAvvio() {}
void TMain_F::ImpostaClick() {}
void TMain_F::BtListacarClick() {}
bool TMain_F::ricercaPronta() const { return false; }

// Handlers whose behaviour lands with later work; each does nothing yet.
#include "tmain_f.h"


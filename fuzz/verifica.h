#pragma once

#include <QString>
#include <cstdio>
#include <cstdlib>

// A property every input must keep: when it does not, the input is a finding. The message goes
// to stderr and the process aborts, so that the fuzzer saves the input and the replay fails.
#define VERIFICA(condizione, spiegazione)                                                          \
    do {                                                                                           \
        if (!(condizione)) {                                                                       \
            std::fprintf(stderr, "%s:%d: %s\n  %s\n", __FILE__, __LINE__, #condizione,             \
                         qPrintable(QString(spiegazione)));                                        \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

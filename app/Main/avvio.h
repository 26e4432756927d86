#pragma once

#include <functional>

class TMain_F;

// The program's start: the command line read (--help, --version and errors end it at once,
// printed in Italian), then the display check (no display to reach: a line in Italian and exit
// code 1), then the application with its three windows, the offer of warehouses left unsaved by
// programs that did not end normally, the warehouse given on the command line loaded as
// "Ricarica" loads one, and the message loop, which SIGTERM and SIGHUP end as "Esci" would,
// without a question. Returns the exit code.
// avviato, when given, runs once the start-up is done, inside the message loop.
int avviaProgramma(int argc, char* argv[], const std::function<void(TMain_F&)>& avviato = {});

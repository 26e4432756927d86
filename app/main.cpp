/*
 * Passes the command line to avviaProgramma, whose result becomes the exit code.
 */
#include "app/Main/avvio.h"

int main(int argc, char* argv[])
{
    return avviaProgramma(argc, argv);
}

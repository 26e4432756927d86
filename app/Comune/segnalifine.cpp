/*
 * Carries termination signals into the event loop through a pipe: gestore() writes the number at
 * one end, the notifier wakes leggi() at the other, and that emits ricevuto().
 */
#include "app/Comune/segnalifine.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
constexpr int Segnali[] = {SIGTERM, SIGHUP};

extern "C" void gestore(int segnale)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int salvato = errno;
    const unsigned char numero = static_cast<unsigned char>(segnale);
    if (::write(g_pipe[1], &numero, 1) < 0) {
        // The pipe is full: a signal is waiting to be read already.
    }
    errno = salvato;
}

} // namespace

SegnaliFine::SegnaliFine(QObject* parent) : QObject(parent)
{
    // Non-blocking at both ends: a full pipe must not hang the handler, and an empty one must end
    // the loop in leggi().
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("SegnaliFine: one instance at a time");
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SegnaliFine::leggi);
    struct sigaction azione = {};
    azione.sa_handler = gestore;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESTART;
    for (const int segnale : Segnali)
        ::sigaction(segnale, &azione, nullptr);
}

SegnaliFine::~SegnaliFine()
{
    if (!m_notifier)
        return;
    struct sigaction predefinita = {};
    predefinita.sa_handler = SIG_DFL;
    sigemptyset(&predefinita.sa_mask);
    // The handlers go before the pipe is closed, or a late signal would write to a closed
    // descriptor.
    for (const int segnale : Segnali)
        ::sigaction(segnale, &predefinita, nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void SegnaliFine::leggi()
{
    unsigned char numero = 0;
    while (::read(g_pipe[0], &numero, 1) == 1)
        emit ricevuto(numero);
}

#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGHUP (a shutdown, a closed terminal, `kill`) delivered as a Qt signal in the
// event loop, so that the program can end as it ends when it is asked to instead of at once:
// the handler itself only writes the signal's number into a pipe, which is all a signal handler
// may safely do, and the event loop reads it from there. One instance at a time; while it lives
// the two signals no longer end the process by themselves.
class SegnaliFine : public QObject
{
    Q_OBJECT

public:
    explicit SegnaliFine(QObject* parent = nullptr);
    ~SegnaliFine() override; // the signals' default handling comes back

signals:
    void ricevuto(int segnale);

private:
    void leggi();

    QSocketNotifier* m_notifier = nullptr;
};

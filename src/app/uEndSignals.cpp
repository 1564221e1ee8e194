/*
 * Turns SIGTERM, SIGHUP and SIGINT into EndRequested. The constructor publishes a non-blocking
 * pipe's write end in gWriteEnd, where onEndSignal writes each signal's number as one byte. A
 * notifier on the read end runs readSignals in the event loop, and the destructor puts back the
 * saved handlers.
 */
#include "app/uEndSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kestrix {

namespace {

// The pipe's end the handler writes to; -1 while nobody watches.
volatile std::sig_atomic_t gWriteEnd = -1;

void onEndSignal(int aSignal)
{
    // The write may change errno, so it is saved and put back for the interrupted code.
    const int savedErrno = errno;
    const int writeEnd = gWriteEnd;
    if (writeEnd >= 0) {
        const auto number = static_cast<unsigned char>(aSignal);
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    }
    errno = savedErrno;
}

} // namespace

TEndSignals::TEndSignals(QObject *aParent) : QObject(aParent)
{
    int ends[2] = {-1, -1};
    // When another instance already watches or pipe2 fails, fNotifier stays null, and the
    // destructor does nothing.
    if (gWriteEnd >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    fReadEnd = ends[0];
    fWriteEnd = ends[1];
    gWriteEnd = fWriteEnd;
    fNotifier = new QSocketNotifier(fReadEnd, QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, &TEndSignals::readSignals);

    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &fOldActions[i]);
}

TEndSignals::~TEndSignals()
{
    if (!fNotifier)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &fOldActions[i], nullptr);
    gWriteEnd = -1;
    ::close(fWriteEnd);
    ::close(fReadEnd);
}

void TEndSignals::readSignals()
{
    unsigned char numbers[16];
    ssize_t count = 0;
    // The read end is non-blocking, so the loop ends at read's -1 once the pipe is empty. Each
    // byte becomes one EndRequested.
    while ((count = ::read(fReadEnd, numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT EndRequested(numbers[i]);
}

} // namespace kestrix

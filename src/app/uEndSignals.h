#pragma once
// The signals with which the system or a user asks a running program to end (SIGTERM, SIGHUP, SIGINT),
// turned into a Qt signal in the message loop, so that the program ends the normal way and saves what it
// holds. The handler itself only writes the signal's number into a pipe, which is all it may safely do;
// a socket notifier reads it in the loop. The first signal of a kind is caught; the handler then goes
// back to the default, so a second one ends a program that does not react at once.

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

namespace kestrix {

class TEndSignals : public QObject
{
    Q_OBJECT

public:
    // Catches the signals from now on. One at a time in a process.
    explicit TEndSignals(QObject *aParent = nullptr);
    // Puts back the handlers there were.
    ~TEndSignals() override;

    TEndSignals(const TEndSignals &) = delete;
    TEndSignals &operator=(const TEndSignals &) = delete;

    // False when the pipe could not be made: the signals then do what they did before.
    bool IsWatching() const { return fNotifier != nullptr; }

Q_SIGNALS:
    void EndRequested(int aSignal);

private:
    void readSignals();

    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};
    std::array<struct sigaction, kSignals.size()> fOldActions{};
    int fReadEnd = -1;
    int fWriteEnd = -1;
    QSocketNotifier *fNotifier = nullptr;
};

} // namespace kestrix

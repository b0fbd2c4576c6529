// The signals the terminal program reacts to, turned into bytes on a pipe for the key wait.
//
// The handlers themselves only write one byte, so that the wait for input sees the signal.
#pragma once

#include <csignal>
#include <vector>

namespace lexbrio {

class SignalPipe {
  public:
    // Ctrl+C, kill and hang-up end the program; a resize and Ctrl+Z are handled in the wait.
    static constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP};

    // Installs the handlers; a signal the program was started with ignored stays ignored.
    SignalPipe();
    // Puts the earlier handlers back.
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Readable when a signal came.
    int readEnd() const;
    // The signals that came since the last call, in order; never blocks.
    std::vector<int> take();

    // While suspended, SIGTSTP must do its default thing.
    void restoreDefault(int signalNumber);
    void reinstall(int signalNumber);

    static bool ends(int signalNumber) {
        return signalNumber == SIGINT || signalNumber == SIGTERM || signalNumber == SIGHUP;
    }

  private:
    struct sigaction previous_[sizeof kWatched / sizeof kWatched[0]];
    bool installed_[sizeof kWatched / sizeof kWatched[0]] = {};
};

}  // namespace lexbrio

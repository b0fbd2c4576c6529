// The signals the terminal program reacts to: ended at once, or turned into bytes for the key wait.
//
// The handlers of a resize and of Ctrl+Z only write one byte to a pipe, so that the wait for
// input sees them. The signals that end the program give the terminal back from the handler
// itself and end it there, whatever system call it was blocked in.
#pragma once

#include <csignal>
#include <vector>

namespace lexbrio {

class SignalPipe {
  public:
    // A resize and Ctrl+Z: handled in the key wait.
    static constexpr int kWaited[] = {SIGWINCH, SIGTSTP};
    // Ctrl+C, Ctrl+\, kill and hang-up: the terminal back, then exit with 128 + N.
    static constexpr int kEnding[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
    // A crash: the terminal back, then the signal's own course (a core dump where enabled).
    static constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

    // Installs the handlers; a signal the program was started with ignored stays ignored.
    SignalPipe();
    // Puts the earlier handlers back.
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Readable when a signal of kWaited came.
    int readEnd() const;
    // The signals of kWaited that came since the last call, in order; never blocks.
    std::vector<int> take();

    // While suspended, SIGTSTP must do its default thing.
    void restoreDefault(int signalNumber);
    void reinstall(int signalNumber);

  private:
    static constexpr int kCount = sizeof kWaited / sizeof kWaited[0] +
                                  sizeof kEnding / sizeof kEnding[0] +
                                  sizeof kFatal / sizeof kFatal[0];
    struct sigaction previous_[kCount];
    int signals_[kCount] = {};
    bool installed_[kCount] = {};
};

}  // namespace lexbrio

// The signals the terminal program reacts to: ended at once, or turned into bytes for the key wait.
//
// The handlers of a resize and of Ctrl+Z only write one byte to a pipe, so that the wait for
// input sees them. Every signal that would end the program gives the terminal back from the
// handler itself, whatever system call the program was blocked in, and then ends it by that
// very signal, so that the parent (a shell, a script's loop) learns what ended it.
#pragma once

#include <csignal>
#include <vector>

namespace lexbrio {

class SignalPipe {
  public:
    // A resize and Ctrl+Z: handled in the key wait.
    static constexpr int kWaited[] = {SIGWINCH, SIGTSTP};
    // The named signals whose default action ends the process. SIGKILL cannot be caught, and
    // the program ignores SIGXFSZ, so that a save past the file size limit fails instead.
    static constexpr int kNamedEnding[] = {
        SIGINT,
        SIGQUIT,
        SIGTERM,
        SIGHUP,
        SIGPIPE,
        SIGUSR1,
        SIGUSR2,
        SIGALRM,
        SIGVTALRM,
        SIGPROF,
        SIGXCPU,
        SIGSYS,
        SIGTRAP,
        SIGIO,  // SIGIO is also SIGPOLL
#ifdef SIGSTKFLT
        SIGSTKFLT,
#endif
#ifdef SIGPWR
        SIGPWR,
#endif
        // A crash: under test, a sanitizer's handler reports it once the terminal is back.
        SIGSEGV,
        SIGBUS,
        SIGFPE,
        SIGILL,
        SIGABRT,
    };
    // Signal numbers, held in place: installing the handlers allocates nothing, so that a
    // start without memory reaches the program's own message.
    struct SignalNumbers {
        int numbers[NSIG] = {};
        int count = 0;
        const int* begin() const { return numbers; }
        const int* end() const { return numbers + count; }
    };
    // Every signal that ends the program: the named ones and the real-time signals, SIGRTMIN
    // to SIGRTMAX, whose numbers the C library knows only at run time.
    static SignalNumbers endingSignals();

    // Installs the handlers; a signal the program was started with ignored stays ignored. One
    // at a time: the earlier handlers are kept once, for the process.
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
    void installFor(int signalNumber);

    bool installed_[NSIG] = {};
};

}  // namespace lexbrio

// The console's backend on a real terminal: the painted output and the wait for keys and signals.
#pragma once

#include <deque>

#include "console/backend.h"
#include "terminal/key_decoding.h"
#include "terminal/screen_painter.h"
#include "terminal/signal_pipe.h"
#include "terminal/terminal_session.h"

namespace lexbrio {

class TerminalBackend : public Backend {
  public:
    // `session` must be open; both must outlive every call.
    TerminalBackend(TerminalSession& session, SignalPipe& signals);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void show(const Screen& screen) override {
        shown_ = &screen;
        painter_.show(screen);
    }
    // Blocks in poll() on the terminal and the signal pipe, reading the terminal's bytes itself;
    // rings the bells that wait for their turn meanwhile. Throws InputEnded(1) when the terminal
    // is gone.
    Key waitKey() override;

  private:
    void handleSignals();
    // Reads what the terminal has; false when it is gone.
    bool readInput();
    // How long poll() may wait: until the decoder's deadline or the next bell, or for ever (-1).
    int pollTimeout() const;

    TerminalSession& session_;
    SignalPipe& signals_;
    ScreenPainter painter_;
    KeyDecoder decoder_;
    std::deque<Key> decoded_;
    // The console's screen, which outlives its backend; drawn again after a resize or Ctrl+Z.
    const Screen* shown_ = nullptr;
    int width_;
    int height_;
};

}  // namespace lexbrio

// The attached console: one screen, one backend, the active window, the keyboard.
#pragma once

#include <memory>
#include <string>

#include "console/backend.h"
#include "console/screen.h"

namespace lexbrio {

class Window;

class Console {
  public:
    explicit Console(std::unique_ptr<Backend> backend);

    Screen& screen() { return screen_; }
    Backend& backend() { return *backend_; }

    Window* activeWindow = nullptr;

    // The unechoed key read: a character code, or 0 and then the scan code of an extended key.
    int readKey();
    // The line input: echoed at the hardware cursor, Backspace erases, Enter ends.
    std::string readLine();
    // Shows the screen now; reading a key does this by itself.
    void flush();
    void bell() { ++screen_.bellCount; }
    // How often the line input has scrolled the whole screen, to tell whether a caller's
    // layout moved.
    long screenScrolls() const { return screenScrolls_; }

    static constexpr int kMaxLineLength = 127;

  private:
    void echo(char byte);
    void lineFeedScreen();

    std::unique_ptr<Backend> backend_;
    Screen screen_;
    int pendingScanCode_ = -1;
    long screenScrolls_ = 0;
};

// Makes `backend` the program's console with a fresh screen of its size, and puts the four
// windows back into their start state (whole screen, light grey on black).
void attachConsole(std::unique_ptr<Backend> backend);
Console& console();

int readKey();
// Waits for one key and takes all of it, the scan code of an extended key too, so that nothing
// of it is left for the next read.
void readWholeKey();
std::string readLine();

}  // namespace lexbrio

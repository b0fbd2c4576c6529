#include "console/console.h"

#include <vector>

#include "console/keys.h"
#include "console/layout.h"

namespace lexbrio {
namespace {

std::unique_ptr<Console> attached;

}  // namespace

Console::Console(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)), screen_(backend_->width(), backend_->height()) {}

void Console::flush() {
    backend_->show(screen_);
}

int Console::readKey() {
    if (pendingScanCode_ >= 0) {
        const int code = pendingScanCode_;
        pendingScanCode_ = -1;
        return code;
    }
    flush();
    const Key key = backend_->waitKey();
    if (key.extended) {
        pendingScanCode_ = key.code;
        return 0;
    }
    return key.code;
}

void Console::lineFeedScreen() {
    screen_.cursorColumn = 1;
    if (screen_.cursorRow < screen_.height()) {
        ++screen_.cursorRow;
        return;
    }
    Cell blank = screen_.at(1, screen_.height());
    blank.ch = ' ';
    screen_.scrollUp(screen_.whole(), blank);
    ++screenScrolls_;
}

void Console::echo(char byte) {
    screen_.at(screen_.cursorColumn, screen_.cursorRow).ch = static_cast<std::uint8_t>(byte);
    if (screen_.cursorColumn < screen_.width()) {
        ++screen_.cursorColumn;
    } else {
        lineFeedScreen();
    }
}

std::string Console::readLine() {
    std::string line;
    // Where each echoed character stands, so that Backspace can take it back across rows.
    std::vector<std::pair<int, int>> places;
    int scrolled = 0;
    for (;;) {
        const int code = readKey();
        if (code == kExtendedPrefix) {
            readKey();  // the scan code of an editing key: not part of the line
            continue;
        }
        if (code == kEnter) {
            lineFeedScreen();
            return line;
        }
        if (code == kBackspace) {
            if (!line.empty()) {
                line.pop_back();
                auto [col, row] = places.back();
                places.pop_back();
                row -= scrolled;
                if (row >= 1) {
                    screen_.at(col, row).ch = ' ';
                    screen_.cursorColumn = col;
                    screen_.cursorRow = row;
                }
            }
            continue;
        }
        if (code < 32) {
            continue;
        }
        if (static_cast<int>(line.size()) >= kMaxLineLength) {
            bell();
            continue;
        }
        const bool onLastCell =
            screen_.cursorColumn == screen_.width() && screen_.cursorRow == screen_.height();
        places.emplace_back(screen_.cursorColumn, screen_.cursorRow + scrolled);
        line += static_cast<char>(code);
        echo(static_cast<char>(code));
        if (onLastCell) {
            ++scrolled;
        }
    }
}

void attachConsole(std::unique_ptr<Backend> backend) {
    attached = std::make_unique<Console>(std::move(backend));
    const Rect whole = attached->screen().whole();
    mainWindow.reset(whole);
    for (Window& column : columnWindows) {
        column.reset(whole);
    }
    attached->activeWindow = nullptr;
}

Console& console() {
    return *attached;
}

int readKey() {
    return console().readKey();
}

void readWholeKey() {
    if (readKey() == kExtendedPrefix) {
        readKey();
    }
}

std::string readLine() {
    return console().readLine();
}

}  // namespace lexbrio

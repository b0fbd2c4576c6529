#include "console/console.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "console/keys.h"

namespace lexbrio {
namespace {

Console* attached = nullptr;

}  // namespace

Console::Console(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)), screen_(backend_->width(), backend_->height()) {}

void Console::flush() {
    backend_->show(screen_);
}

TypedKey Console::readTypedKey() {
    if (pendingScanCode_ >= 0) {
        const int code = pendingScanCode_;
        pendingScanCode_ = -1;
        return {code, false};
    }
    flush();
    const Key key = backend_->waitKey();
    if (key.outsideCodePage) {
        return {kOutsideCodePage, false};
    }
    if (key.extended) {
        pendingScanCode_ = key.code;
        return {kExtendedPrefix, false};
    }
    return {key.code, key.glyph};
}

void Console::lineFeedScreen(EchoSpill& spill) {
    screen_.cursorColumn = 1;
    if (screen_.cursorRow < screen_.height()) {
        ++screen_.cursorRow;
        return;
    }
    Cell blank = screen_.at(1, screen_.height());
    blank.ch = U' ';
    blank.part = CellPart::whole;
    screen_.scrollUp(screen_.whole(), blank);
    ++spill.scrolls;
}

void Console::echo(char byte, EchoSpill& spill, int startRow) {
    const Cell look = screen_.at(screen_.cursorColumn, screen_.cursorRow);
    screen_.put(screen_.cursorColumn, screen_.cursorRow,
                cellCharacter(static_cast<std::uint8_t>(byte)), look);
    if (screen_.cursorColumn < screen_.width()) {
        ++screen_.cursorColumn;
    } else {
        lineFeedScreen(spill);
    }
    // The row the line began on has moved up with every scroll.
    spill.rowsBelow = std::max(spill.rowsBelow, screen_.cursorRow - (startRow - spill.scrolls));
}

std::string Console::readLine(LineFilter takes) {
    EchoSpill spill;
    return readLine(spill, takes);
}

std::string Console::readLine(EchoSpill& spill, LineFilter takes) {
    spill = {};
    const int startRow = screen_.cursorRow;
    std::string line;
    // Where each echoed character stands, as screen rows before any scroll, so that Backspace
    // can take it back across rows.
    std::vector<std::pair<int, int>> places;
    for (;;) {
        const auto [code, glyph] = readTypedKey();
        if (code == kExtendedPrefix) {
            readKey();  // the scan code of an editing key: not part of the line
            continue;
        }
        // Ctrl+J too, so that a pasted line ends where its line feed stands.
        if (!glyph && (code == kEnter || code == kLineFeed)) {
            lineFeedScreen(spill);
            return line;
        }
        if (!glyph && code == kBackspace) {
            if (!line.empty()) {
                line.pop_back();
                auto [col, row] = places.back();
                places.pop_back();
                row -= spill.scrolls;
                if (row >= 1) {
                    screen_.put(col, row, U' ', screen_.at(col, row));
                    screen_.cursorColumn = col;
                    screen_.cursorRow = row;
                }
            }
            continue;
        }
        if (code == kOutsideCodePage || (takes != nullptr && !takes(static_cast<char>(code))) ||
            static_cast<int>(line.size()) >= kMaxLineLength) {
            bell();
            continue;
        }
        places.emplace_back(screen_.cursorColumn, screen_.cursorRow + spill.scrolls);
        line += static_cast<char>(code);
        echo(static_cast<char>(code), spill, startRow);
    }
}

ConsoleAttachment::ConsoleAttachment(std::unique_ptr<Backend> backend)
    : console_(std::move(backend)), previous_(attached) {
    attached = &console_;
}

ConsoleAttachment::~ConsoleAttachment() {
    attached = previous_;
}

Console& console() {
    if (attached == nullptr) {
        throw std::logic_error("no console is attached");
    }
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

std::string readLine(LineFilter takes) {
    return console().readLine(takes);
}

std::string readLine(EchoSpill& spill, LineFilter takes) {
    return console().readLine(spill, takes);
}

}  // namespace lexbrio

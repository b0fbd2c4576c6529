#include "console/console.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "base/cp437.h"
#include "base/unicode_text.h"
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
        return {code, false, cellCharacter(static_cast<std::uint8_t>(code))};
    }
    flush();
    const Key key = backend_->waitKey();
    if (key.outsideCodePage) {
        return {kOutsideCodePage, false, key.character};
    }
    if (key.extended) {
        pendingScanCode_ = key.code;
        return {kExtendedPrefix, false, 0};
    }
    return {key.code, key.glyph, cellCharacter(key.code)};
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

// Echoes `ch` at the hardware cursor in the colours of the cells there; a wide character that
// finds one cell left in the row leaves it blank and starts the next.
Console::Place Console::echo(char32_t ch, EchoSpill& spill) {
    const bool wide = ch >= 0x80 && cellWidth(ch) == 2;
    if (wide && screen_.cursorColumn == screen_.width()) {
        screen_.put(screen_.cursorColumn, screen_.cursorRow, U' ',
                    screen_.at(screen_.cursorColumn, screen_.cursorRow));
        lineFeedScreen(spill);
    }
    const Place place{screen_.cursorColumn, screen_.cursorRow + spill.scrolls};
    screen_.put(place.col, screen_.cursorRow, ch, screen_.at(place.col, screen_.cursorRow), wide);
    if (screen_.cursorColumn + (wide ? 1 : 0) < screen_.width()) {
        screen_.cursorColumn += wide ? 2 : 1;
    } else {
        lineFeedScreen(spill);
    }
    // The row the line began on has moved up with every scroll.
    spill.rowsBelow =
        std::max(spill.rowsBelow, screen_.cursorRow - (lineStartRow_ - spill.scrolls));
    return place;
}

// Takes back the line's last character, blanking its cells, if they are still on the screen.
void Console::takeBack(std::string& line, std::vector<Place>& places, const EchoSpill& spill) {
    if (line.empty()) {
        return;
    }
    line.erase(lastCharacterStart(line));
    auto [col, row] = places.back();
    places.pop_back();
    row -= spill.scrolls;
    if (row >= 1) {
        screen_.put(col, row, U' ', screen_.at(col, row));
        screen_.cursorColumn = col;
        screen_.cursorRow = row;
    }
}

void Console::typeInto(std::string& line, std::vector<Place>& places, const TypedKey& key,
                       LineFilter takes, EchoSpill& spill) {
    const bool inCodePage = key.code != kOutsideCodePage;
    if (key.character == 0 ||
        (inCodePage && takes != nullptr && !takes(static_cast<char>(key.code)))) {
        bell();
        return;
    }
    const TypedResult result = appendTyped(line, key.character, kMaxLineLength);
    if (result.typed == Typed::added) {
        places.push_back(echo(lastCharacter(line), spill));
    } else if (result.typed == Typed::composed) {
        // The character before takes its new form in its own cells.
        const char32_t ch = lastCharacter(line);
        const Place place = places.back();
        const int row = place.row - spill.scrolls;
        if (row >= 1) {
            screen_.put(place.col, row, ch, screen_.at(place.col, row),
                        screen_.at(place.col, row).part == CellPart::wideStart);
        }
    } else {
        bell();
    }
}

std::string Console::readLine(LineFilter takes) {
    EchoSpill spill;
    return readLine(spill, takes);
}

std::string Console::readLine(EchoSpill& spill, LineFilter takes) {
    spill = {};
    lineStartRow_ = screen_.cursorRow;
    std::string line;
    // Where each echoed character stands, so that Backspace can take it back across rows.
    std::vector<Place> places;
    for (;;) {
        const TypedKey key = readTypedKey();
        if (key.code == kExtendedPrefix) {
            readKey();  // the scan code of an editing key: not part of the line
            continue;
        }
        // Ctrl+J too, so that a pasted line ends where its line feed stands.
        if (!key.glyph && (key.code == kEnter || key.code == kLineFeed)) {
            lineFeedScreen(spill);
            return line;
        }
        if (!key.glyph && key.code == kBackspace) {
            takeBack(line, places, spill);
            continue;
        }
        typeInto(line, places, key, takes, spill);
    }
}

ConsoleAttachment::ConsoleAttachment(std::unique_ptr<Backend> backend)
    : console_(std::move(backend)), previous_(attached) {
    // `previous_` already holds the old pointer. Nested attachments must end in reverse order, or
    // a destructor brings back a console that is gone.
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

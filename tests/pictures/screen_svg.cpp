#include "pictures/screen_svg.h"

#include <cstdint>

#include "base/cp437.h"

namespace lexbrio::pictures {
namespace {

// The colours of the PC's colour text mode, as the CGA showed them.
constexpr const char* kPalette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

constexpr const char* kFonts =
    "'DejaVu Sans Mono', 'Liberation Mono', Menlo, Consolas, 'Courier New', monospace";
constexpr int kFontSize = 16;
constexpr int kBaseline = 15;  // from the top of the cell
// The normal cursor: an underline over the cell's two lowest lines but one, as the PC draws it.
constexpr int kCursorTop = 17;
constexpr int kCursorHeight = 2;

const char* colour(int number) {
    return kPalette[number & 15];
}

void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

// A space, byte 0 and the no-break space of byte 255 show nothing but their background.
bool isBlank(char32_t glyph) {
    return glyph == U' ' || glyph == U'\u00A0';
}

void appendRect(std::string& out, int x, int y, int width, int height, const char* fill) {
    out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" + fill +
           "\"/>\n";
}

}  // namespace

std::string screenSvg(const Screen& screen, std::string_view title) {
    const std::string width = std::to_string(screen.width() * kCellWidth);
    const std::string height = std::to_string(screen.height() * kCellHeight);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + " " + height + "\" font-family=\"" + kFonts +
           "\" font-size=\"" + std::to_string(kFontSize) + "\" shape-rendering=\"crispEdges\">\n";
    out += "<title>";
    appendEscaped(out, title);
    out += "</title>\n";

    // The backgrounds, a rectangle for each run of one colour along a row.
    for (int row = 1; row <= screen.height(); ++row) {
        const int y = (row - 1) * kCellHeight;
        for (int col = 1; col <= screen.width();) {
            const int background = screen.at(col, row).bg;
            int end = col;
            while (end < screen.width() && screen.at(end + 1, row).bg == background) {
                ++end;
            }
            appendRect(out, (col - 1) * kCellWidth, y, (end - col + 1) * kCellWidth, kCellHeight,
                       colour(background));
            col = end + 1;
        }
    }

    // The glyphs, each placed in its own cell, so that no font's width can shift a column.
    for (int row = 1; row <= screen.height(); ++row) {
        for (int col = 1; col <= screen.width(); ++col) {
            const Cell& cell = screen.at(col, row);
            const char32_t glyph = cellGlyph(cell.ch);
            if (isBlank(glyph) || cell.part == CellPart::continuation) {
                continue;
            }
            out += "<text x=\"" + std::to_string((col - 1) * kCellWidth) + "\" y=\"" +
                   std::to_string((row - 1) * kCellHeight + kBaseline) + "\" fill=\"" +
                   colour(cell.fg) + "\">";
            std::string utf8;
            appendUtf8(utf8, glyph);
            appendEscaped(out, utf8);
            out += "</text>\n";
        }
    }

    if (screen.cursorShape == CursorShape::normal && screen.cursorColumn >= 1 &&
        screen.cursorColumn <= screen.width() && screen.cursorRow >= 1 &&
        screen.cursorRow <= screen.height()) {
        const Cell& under = screen.at(screen.cursorColumn, screen.cursorRow);
        appendRect(out, (screen.cursorColumn - 1) * kCellWidth,
                   (screen.cursorRow - 1) * kCellHeight + kCursorTop, kCellWidth, kCursorHeight,
                   colour(under.fg));
    }
    out += "</svg>\n";
    return out;
}

}  // namespace lexbrio::pictures

/*
 * Compares the SVG of a small fixed screen with an exact string, then checks how control bytes
 * come out. The expected text is held in three parts, picture, cursor and end, so that leaving out
 * the middle one gives the result for a hidden cursor. The comparison is byte for byte, so a
 * change in attribute order, colours or the merging of backgrounds has to be made here too.
 */
#include "pictures/screen_svg.h"

#include <gtest/gtest.h>

#include <string>

using lexbrio::Cell;
using lexbrio::cellCharacter;
using lexbrio::CursorShape;
using lexbrio::kCellCharacterMask;
using lexbrio::Screen;
using lexbrio::pictures::screenSvg;

namespace {

// Four cells by two: backgrounds in runs, glyphs that need escaping, the three blanks (space,
// byte 0, byte 255) and a glyph beyond ASCII, with the cursor in a blank cell of colour 11.
Screen smallScreen(CursorShape shape) {
    Screen screen(4, 2);
    screen.at(1, 1) = Cell{'A', 14, 1};
    screen.at(2, 1) = Cell{'<', 15, 1};
    screen.at(3, 1) = Cell{' ', 7, 4};
    screen.at(1, 2) = Cell{cellCharacter(219) & kCellCharacterMask, 2, 0};
    screen.at(2, 2) = Cell{0, 11, 0};
    screen.at(3, 2) = Cell{cellCharacter(255) & kCellCharacterMask, 7, 0};
    screen.at(4, 2) = Cell{'&', 12, 0};
    screen.cursorColumn = 2;
    screen.cursorRow = 2;
    screen.cursorShape = shape;
    return screen;
}

// Cells count from 1, so '<' at column 2 stands at x = (2 - 1) * 10 = 10. Columns 1 and 2 share
// background 1 and give one rectangle 20 wide; blank cells add to a rectangle but get no text
// element.
const std::string kPicture =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\" viewBox=\"0 0 40 40\" "
    "font-family=\"'DejaVu Sans Mono', 'Liberation Mono', Menlo, Consolas, 'Courier New', "
    "monospace\" font-size=\"16\" shape-rendering=\"crispEdges\">\n"
    "<title>a &lt;b&gt; &amp; c</title>\n"
    "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#0000AA\"/>\n"
    "<rect x=\"20\" y=\"0\" width=\"10\" height=\"20\" fill=\"#AA0000\"/>\n"
    "<rect x=\"30\" y=\"0\" width=\"10\" height=\"20\" fill=\"#000000\"/>\n"
    "<rect x=\"0\" y=\"20\" width=\"40\" height=\"20\" fill=\"#000000\"/>\n"
    "<text x=\"0\" y=\"15\" fill=\"#FFFF55\">A</text>\n"
    "<text x=\"10\" y=\"15\" fill=\"#FFFFFF\">&lt;</text>\n"
    "<text x=\"0\" y=\"35\" fill=\"#00AA00\">\u2588</text>\n"
    "<text x=\"30\" y=\"35\" fill=\"#FF5555\">&amp;</text>\n";
// The cursor's cell starts at y = 20, and the bar lies 17 pixels lower, in that cell's foreground
// colour.
const std::string kCursor =
    "<rect x=\"10\" y=\"37\" width=\"10\" height=\"2\" fill=\"#55FFFF\"/>\n";
const std::string kEnd = "</svg>\n";

TEST(ScreenSvg, DrawsBackgroundRunsGlyphsAndTheCursor) {
    EXPECT_EQ(screenSvg(smallScreen(CursorShape::normal), "a <b> & c"), kPicture + kCursor + kEnd);
}

TEST(ScreenSvg, AHiddenCursorIsNotDrawn) {
    EXPECT_EQ(screenSvg(smallScreen(CursorShape::none), "a <b> & c"), kPicture + kEnd);
}

// The glyphs of the control bytes are drawn, not the bytes: an SVG may not hold most of them.
TEST(ScreenSvg, ControlBytesAreDrawnAsTheirGlyphs) {
    Screen screen(3, 1);
    screen.at(1, 1).ch = 1;
    screen.at(2, 1).ch = 10;
    screen.at(3, 1).ch = 26;
    const std::string svg = screenSvg(screen, "controls");
    EXPECT_NE(svg.find(">\u263A</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">\u25D9</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">\u2192</text>"), std::string::npos) << svg;
    // Newlines are let through because the document has its own. The cast matters where char is
    // signed: UTF-8 bytes from 0x80 up would be negative and count as below 0x20.
    for (const char c : svg) {
        EXPECT_FALSE(c != '\n' && static_cast<unsigned char>(c) < 0x20) << svg;
    }
}

}  // namespace

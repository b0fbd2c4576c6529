/*
 * Lets the user pick a list file from pages of names, moving a highlight with the arrow keys. The
 * directory is searched once, and the pages are views into that table, which must outlive them. An
 * outer loop draws a page and an inner one handles keys until a name is chosen, the user escapes
 * or the page is turned. Pages go forward only, and the highlight's colours must be undone before
 * anything else is drawn.
 */
#include "listfiles/list_file_chooser.h"

#include <string>
#include <string_view>

#include "base/unicode_text.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/layout.h"
#include "listfiles/directory_search.h"

namespace lexbrio {
namespace {

// Names fill rows 2 to 24, so "Next Page" on row 25 directly follows the last name and the
// highlight reaches it by adding 1.
constexpr int kNamesPerPage = 23;
constexpr int kFirstNameRow = 2;
constexpr int kNextPageRow = 25;

constexpr int kNormalText = kCyan;
constexpr int kNormalBackground = kBlack;
constexpr int kHighlightText = kWhite;
constexpr int kHighlightBackground = kBlue;

// printCentered keeps a text on its own row only while it starts at column 1 or further right;
// a longer name would start wherever the cursor stands and run into the rows below. Its cells
// count, a wide character's two.
std::string fittedToRow(const std::string& name) {
    // With a screenWidth of 80 the room is 79 cells: a longer name is cut to at most 76 and three
    // dots are added.
    const int room = 2 * (screenWidth / 2) - 1;
    if (cellsOf(name) <= room) {
        return name;
    }
    return std::string(cutToCells(name, room - 3)) + "...";
}

void showFileLimitMessage() {
    clearAllWindows();
    mainWindow << setColour(kRed) << "This program can't handle more than " << kMaxListFiles
               << " files. Please delete some, or move them to another"
               // No space before "directory": the message has always run the two together.
               << "directory";
    readWholeKey();
}

// Pages count from 1, and the table must hold at least one name: with none, pageCount_ would be 0
// and no page would be the last. For 50 names there are 3 pages, the last with 50 - 46 = 4 names
// on rows 2 to 5.
class Pages {
  public:
    explicit Pages(const ListFileTable& table)
        : table_(table),
          pageCount_(table.nameCount / kNamesPerPage +
                     (table.nameCount % kNamesPerPage != 0 ? 1 : 0)) {}

    bool onLastPage() const { return page_ == pageCount_; }
    void nextPage() { ++page_; }

    int namesOnPage() const {
        return onLastPage() ? table_.nameCount - kNamesPerPage * (pageCount_ - 1) : kNamesPerPage;
    }
    int bottomRow() const { return onLastPage() ? namesOnPage() + 1 : kNextPageRow; }

    // Null stands for the "Next Page" entry. Otherwise the row becomes an index into the whole
    // table: row 2 of page 2 gives 23 + 2 - 2 = 23, the 24th name.
    const ListFileName* nameOfRow(int row) const {
        if (row == kNextPageRow && !onLastPage()) {
            return nullptr;
        }
        return &table_.names[static_cast<std::size_t>((page_ - 1) * kNamesPerPage + row -
                                                      kFirstNameRow)];
    }
    std::string entryOfRow(int row) const {
        const ListFileName* name = nameOfRow(row);
        return name == nullptr ? std::string("Next Page") : fittedToRow(name->shownName);
    }

    // Sets no colours before printing the names, so the normal ones must be in force on entry; it
    // ends with the highlight's colours set.
    void draw() const {
        clearAllWindows();
        printCentered("Choose a file name", 1);
        for (int row = kFirstNameRow; row < kFirstNameRow + namesOnPage(); ++row) {
            printCentered(asText(entryOfRow(row)), row);
        }
        if (!onLastPage()) {
            printCentered("Next Page", kNextPageRow);
        }
        highlight(kFirstNameRow);
    }

    void highlight(int row) const {
        mainWindow << setColour(kHighlightText) << setBackground(kHighlightBackground);
        printCentered(asText(entryOfRow(row)), row);
    }
    void unhighlight(int row) const {
        mainWindow << setColour(kNormalText) << setBackground(kNormalBackground);
        printCentered(asText(entryOfRow(row)), row);
    }

  private:
    const ListFileTable& table_;
    int pageCount_;
    int page_ = 1;
};

}  // namespace

ListFileChoice chooseListFile() {
    ListFileTable table;
    findListFiles(table);
    if (table.overLimit) {
        showFileLimitMessage();
        // The message has already been shown, so the caller gets the same outcome as for Escape.
        return {ChoiceOutcome::cancelled, {}, {}};
    }
    if (table.nameCount == 0) {
        return {ChoiceOutcome::noListFiles, {}, {}};
    }

    mainWindow << setColour(kNormalText);
    Pages pages(table);
    mainWindow << cursorShape(CursorShape::none);
    for (;;) {
        pages.draw();
        int row = kFirstNameRow;
        bool nextPage = false;
        while (!nextPage) {
            switch (readKey()) {
                // An arrow key arrives as this prefix and then its code, which the next readKey
                // returns; passing over the prefix in silence keeps the bell from sounding.
                case kExtendedPrefix:
                    break;
                case kEnter:
                    // Comes before the row is judged, since both outcomes need the normal colours
                    // back: the caller's next screen and the next page's names.
                    pages.unhighlight(row);
                    if (const ListFileName* name = pages.nameOfRow(row)) {
                        return {ChoiceOutcome::chosen, name->realName, name->shownName};
                    }
                    // The break below leaves only the switch; this flag is what ends the key loop.
                    // The last page has no such row, so nextPage() never runs past it.
                    nextPage = true;
                    break;
                case kEscape:
                    // Leave no blue background behind for the screens that follow.
                    mainWindow << setColour(kNormalText) << setBackground(kNormalBackground);
                    return {ChoiceOutcome::cancelled, {}, {}};
                // On purpose: typed H, K, M and P (the arrows' 72, 75, 77, 80) move the highlight.
                case scan::kUp:
                case scan::kLeft:
                    pages.unhighlight(row);
                    // Wraps from the first name to the bottom entry; on a page of one name both
                    // are row 2 and the highlight stays.
                    row = row == kFirstNameRow ? pages.bottomRow() : row - 1;
                    pages.highlight(row);
                    break;
                case scan::kRight:
                case scan::kDown:
                    pages.unhighlight(row);
                    row = row == pages.bottomRow() ? kFirstNameRow : row + 1;
                    pages.highlight(row);
                    break;
                default:
                    mainWindow << kBell;
                    break;
            }
        }
        pages.nextPage();
    }
}

}  // namespace lexbrio

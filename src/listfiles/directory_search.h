// The list files of a directory: ordinary files whose names end in ".DAT" in any letter case.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lexbrio {

// The most list files the chooser handles; one more brings up its file-limit message.
inline constexpr int kMaxListFiles = 200;

struct ListFileName {
    std::string realName;   // the bytes the file system has: what is opened or deleted
    std::string shownName;  // the same name as a text to draw (UTF-8)
};

struct ListFileTable {
    std::array<ListFileName, kMaxListFiles> names;
    int nameCount = 0;
    // A list file was found while the table was already full; the search stopped there.
    bool overLimit = false;
};

// A name the search lists: not hidden (no leading "."), ending in ".DAT" in any letter case.
bool isListFileName(std::string_view name);

// Whether a list saved under `path` would be found by the search: its last part must be a list
// file name. "." or "sub/" as typed, with ".DAT" added, would make a hidden file.
bool listedBySearch(std::string_view path);

// Whether a list file's name may hold `byte`: a control byte (Tab, Esc) would stand in it as
// itself, and no name wants one. Create's file-name line takes no other, and import refuses a
// name that holds one.
bool fileNameTakes(char byte);

// What a save or an import says of a name that listedBySearch refuses.
inline constexpr const char* kHiddenListMessage =
    "A name starting with \".\" would hide the list from Load and Remove.";

// The name as the chooser draws it, in UTF-8: its characters as they are, "?" for bytes that
// are not UTF-8, control codes, and the characters no text may hold (a right-to-left script,
// emoji, C1 controls and format characters), which a terminal cannot draw in their cells.
std::string shownListFileName(std::string_view realName);

// Fills `table` with the list files of `directory` in the order the directory gives them.
// Symbolic links count by what they point to. A directory that cannot be read has none.
void findListFiles(ListFileTable& table, const char* directory = ".");

// The names of every list file of `directory`, as the search judges them, however many: what
// the chooser would be given.
std::vector<std::string> allListFileNames(const char* directory = ".");

}  // namespace lexbrio

// The three forms of a word, and how long each may be: as typed into its field, and as a list
// file holds it.
#pragma once

#include <array>
#include <string_view>

namespace lexbrio {

enum class Form { english, foreign, plural };

inline constexpr int kFormCount = 3;
inline constexpr std::array<Form, kFormCount> kForms = {Form::english, Form::foreign, Form::plural};

// The form's place among the three: its column, counted from 0.
constexpr int formIndex(Form form) {
    return static_cast<int>(form);
}

// What a list file holds of each form, and so what Load reads back, in cells of the screen: a
// character takes one, a wide one two (base/unicode_text.h).
constexpr int storedLength(Form) {
    return 26;
}

// The bytes of UTF-8 a text of that many cells may take: four for each cell at most, as a
// character takes at most four bytes and, holding no lone mark, at least one cell.
constexpr int utf8Room(int cells) {
    return 4 * cells;
}

// What Create's field takes, in cells: the English and foreign fields stop one short of a text's
// room, so that a word and its prompt fit their column; the plural takes all of it.
constexpr int typedLength(Form form) {
    return form == Form::plural ? storedLength(form) : storedLength(form) - 1;
}

// The most cells of a title a list file holds, as Load reads it back.
inline constexpr int kStoredTitleLength = 80;

// The form as messages name it: "English", "foreign", "plural".
constexpr std::string_view formName(Form form) {
    switch (form) {
        case Form::english:
            return "English";
        case Form::foreign:
            return "foreign";
        case Form::plural:
            break;
    }
    return "plural";
}

}  // namespace lexbrio

/*
 * Turns what the reading of a deck found into the lines import shows: plain strings, built without
 * writing anything or keeping state between calls. planText opens with layoutText, which joins the
 * helpers' lines on the separator, the columns, the languages and the shapes of the texts, then
 * adds the titles, the words and the list files. layoutText needs the reading alone, while
 * planText needs the lists already made and their paths named. storedWordsText and changesText
 * stand apart from the plan and work from the same reading.
 */
#include "app/import_plan.h"

#include <algorithm>

#include "app/list_text.h"
#include "base/number_text.h"
#include "base/shown_text.h"
#include "base/unicode_text.h"
#include "decks/language_names.h"

namespace lexbrio {
namespace {

// The words a dry run shows.
constexpr std::size_t kShownWords = 5;
// The line numbers a change's summary gives.
constexpr std::size_t kSummaryLines = 3;

// Columns are numbered from 1, so 0 stands for a column the deck does not have. A column without a
// name gives its number alone: "column 4".
std::string columnText(const DeckColumn& column) {
    if (column.number == 0) {
        return "none";
    }
    std::string text = "column " + std::to_string(column.number);
    if (!column.name.empty()) {
        text += ", " + inQuotes(shownText(column.name));
    }
    return text;
}

std::string separatorText(const DeckReading& read) {
    std::string text = shownText(separatorName(read.layout.separator));
    switch (read.layout.separatorSource) {
        case SeparatorSource::option:
            text += ", as --separator says";
            // The header's separator is an optional single character and the layout's is a string,
            // so it is made a string to compare. The file's own line is mentioned only when the
            // option overrules it with something different.
            if (read.layout.headerSeparator &&
                std::string(1, *read.layout.headerSeparator) != read.layout.separator) {
                text += " (over the file's #separator:, which says " +
                        separatorName(std::string(1, *read.layout.headerSeparator)) + ")";
            }
            break;
        case SeparatorSource::header:
            text += ", as the file's #separator: line says";
            break;
        case SeparatorSource::detected:
            text += ", found in the first lines";
            break;
        case SeparatorSource::notesProgram:
            text += read.layout.separator == "/" ? ", one on every line"
                                                 : ", as a notes program writes it on every line";
            break;
        case SeparatorSource::likeliest:
            text += ", the likeliest: no separator splits the first lines alike";
            break;
        case SeparatorSource::none:
            // Returns without `text`: there is no separator to name, so the name put there at the
            // start is dropped.
            return "none: no separator splits the lines";
    }
    return text;
}

std::string titleSourceText(const DeckReading& read) {
    switch (read.titleSource) {
        case TitleSource::deckHeader:
            return "from the file's #deck: line";
        case TitleSource::deckColumn:
            return read.severalDecks ? "from Anki's deck column: the parent of the words' decks"
                                     : "from Anki's deck column";
        case TitleSource::none:
            // Leaves the switch for the return below, which names the lists' name as the source
            // and tells whether decks without a common parent were the reason.
            break;
    }
    return read.decksApart ? "from the lists' name: the words are of decks with no common parent"
                           : "from the lists' name";
}

// "column 4, "Deutsch"" as --columns takes it: its name, else its number.
std::string columnOption(const DeckLayout& layout, int column) {
    const auto index = static_cast<std::size_t>(column - 1);
    // The hint separates its columns with commas, so a name that holds a comma would read as two
    // columns; the number is given instead. The same goes for a column that is unnamed or lies
    // past the names.
    return index < layout.columnNames.size() && !layout.columnNames[index].empty() &&
                   layout.columnNames[index].find(',') == std::string::npos
               ? layout.columnNames[index]
               : std::to_string(column);
}

// Two languages or more named and none English: which the learner's own is, and the
// --columns that puts it in English's place.
std::string languagesText(const DeckLayout& layout) {
    const LanguageColumns& languages = layout.languages;
    if (languages.columns.empty()) {
        return {};
    }
    std::string out = "  languages:  no column is English:";
    for (std::size_t i = 0; i < languages.columns.size(); ++i) {
        const int column = languages.columns[i];
        // Each column listed here must have a name: the index is not checked against columnNames.
        out += (i == 0 ? " " : ", ") +
               inQuotes(shownText(layout.columnNames[static_cast<std::size_t>(column - 1)]));
    }
    out += " name languages";
    const std::string own(englishLanguageName(languages.own));
    // Without a column in the learner's language, or an English name for that language, there is
    // no column to propose, so the hint keeps the general form E,F.
    if (languages.ownColumn == 0 || own.empty()) {
        return out + "; --columns E,F puts yours in English's place\n";
    }
    const std::string why = own + (languages.ownFromNames ? ", the language of the names,"
                                                          : ", the language of your locale,");
    // The learner's language already has English's place, so the line only says so and proposes no
    // --columns.
    if (layout.english.number == languages.ownColumn) {
        return out + "; " + why + " stands in English's place\n";
    }
    // The foreign column keeps its role when it is not the learner's own. With English in column
    // 1, foreign in 2 and the learner's language in 3, `other` is 2 and the hint names column 3,
    // then column 2.
    const int other = layout.foreign.number != languages.ownColumn && layout.foreign.number != 0
                          ? layout.foreign.number
                          : languages.columns.front();
    return out + "; --columns " + columnOption(layout, languages.ownColumn) + "," +
           columnOption(layout, other) + " puts " + why + " in English's place\n";
}

// What the plan tells of the texts' shapes: marks after the words, plurals as endings, nouns
// as dictionaries write them.
std::string shapesText(const DeckLayout& layout) {
    std::string out;
    for (const int column : layout.markedColumns) {
        // A marked column can lie past the names, as in a deck that has none; it then gets an
        // empty name and columnText shows its number alone.
        const std::string named = columnText(
            DeckColumn{column, column <= static_cast<int>(layout.columnNames.size())
                                   ? layout.columnNames[static_cast<std::size_t>(column - 1)]
                                   : std::string()});
        out += layout.stripMarks
                   ? "  marks:      left out of " + named + ", as --strip-marks says\n"
                   : "  marks:      most texts of " + named +
                         " end in a gender or number mark, such as (f); --strip-marks leaves "
                         "them out\n";
    }
    if (layout.foreignNouns) {
        out +=
            "  nouns:      the foreign texts are nouns as dictionaries write them (der Mann, "
            "\xC2\xA8-er): the word is taken before the comma" +
            std::string(layout.pluralRule == PluralRule::fromNouns
                            ? ", the plural made from its ending"
                            : "") +
            "\n";
    }
    // Plurals made from the nouns' endings are told in the nouns line above, so they get no line
    // of their own here.
    if (layout.pluralRule == PluralRule::fromEndings) {
        out += "  plurals:    " + columnText(layout.plural) +
               " holds endings: each plural made from the foreign word (Baum, \xC2\xA8-e: "
               "B\xC3\xA4ume); --plurals-as-they-stand keeps them\n";
    } else if (layout.pluralRule == PluralRule::endingsKept) {
        out += "  plurals:    the endings of " + columnText(layout.plural) +
               " as they stand, as --plurals-as-they-stand says\n";
    }
    return out;
}

// "a.DAT, b.DAT, ..., z.DAT": every name when there are few, else the first two and the last.
std::string namesText(const std::vector<std::string>& names) {
    std::string text;
    const bool all = names.size() <= 4;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With five names a to e, the first two are written, then at index 2 the dots, and the
        // index jumps to 4, so e follows and the loop ends. Four names or fewer never come here.
        if (!all && i == 2) {
            text += ", ...";
            i = names.size() - 1;
        }
        text += (text.empty() ? "" : ", ") + shownText(names[i]);
    }
    return text;
}

// `text` padded to a text column of the dry run's table, counted in cells.
std::string padded(std::string_view text) {
    std::string shown = shownTitle(text);
    // Padding goes by cells because a UTF-8 letter can take more bytes than cells. A text of 3
    // cells gets kMaxTextLength - 2 spaces. The cap keeps the difference at 1 or more: a longer
    // text still gets a space after it, and no negative number becomes a huge count.
    shown.append(
        static_cast<std::size_t>(kMaxTextLength + 1 - std::min(cellsOf(text), kMaxTextLength)),
        ' ');
    return shown;
}

}  // namespace

std::string layoutText(const DeckReading& read, const std::string& shownFile) {
    std::string out =
        "Import of " + shownFile + " (" + std::string(encodingName(read.encoding)) + "):\n";
    out += "  separator:  " + separatorText(read) + "\n";
    out += "  English:    " + columnText(read.layout.english) + "\n";
    out += "  foreign:    " + columnText(read.layout.foreign) + "\n";
    out += "  plural:     " + columnText(read.layout.plural) + "\n";
    if (!read.layout.metaColumns.empty()) {
        std::string columns;
        for (const int column : read.layout.metaColumns) {
            columns += (columns.empty() ? "" : ", ") + std::to_string(column);
        }
        out += "  left out:   Anki's note columns " + columns + "\n";
    }
    out += "  header row: " +
           (read.layout.headerRowLine > 0
                ? "line " + std::to_string(read.layout.headerRowLine) + ", skipped"
                : std::string("none")) +
           "\n";
    if (read.layout.columnNamesSource == ColumnNamesSource::columnsLine) {
        out += "  names:      from the file's #columns: line\n";
    } else if (read.layout.columnNamesSource == ColumnNamesSource::nameLine) {
        out += "  names:      from a # line before the words\n";
    }
    if (read.layout.columnsGuessed) {
        // Names such as Anki's Front and Back are there but say nothing of the language.
        out += read.layout.columnNames.empty()
                   ? "  The columns are a guess: no column names chose them; --columns E,F[,P] "
                     "chooses others.\n"
                   : "  The columns are a guess: their names do not say which is English; "
                     "--columns E,F[,P] chooses others.\n";
    }
    // Both give an empty string when they have nothing to tell, so a plain deck gets no further
    // lines.
    return out + languagesText(read.layout) + shapesText(read.layout);
}

// `plan.lists` must hold at least one list, since its front and back give the titles.
std::string planText(const ImportPlan& plan) {
    const DeckReading& read = plan.read;
    std::string out = layoutText(read, plan.shownFile);
    out += "  title:      " + inQuotes(shownTitle(plan.lists.front().list.title));
    if (plan.lists.size() > 1) {
        out += " to " + inQuotes(shownTitle(plan.lists.back().list.title));
    }
    out += ", " + titleSourceText(read) + "\n";
    // Both ends count: words 11 to 30 are 20. The numbers are unsigned, so `last` must not fall
    // more than one below `first`.
    const std::size_t imported = plan.last - plan.first + 1;
    if (plan.someWords) {
        out += "Words " + std::to_string(plan.first) + "-" + std::to_string(plan.last) + " of " +
               withThousands(static_cast<long long>(read.wordCount));
    } else {
        out += wordsText(imported);
    }
    // The verb follows the number of words imported, not the number of lists.
    out += imported == 1 ? " makes " : " make ";
    out += counted(plan.lists.size(), "list", "lists") + ": " + namesText(plan.paths) + "\n";
    if (!plan.madeDirectory.empty()) {
        // The directory's name comes already made fit to show, unlike the paths, which namesText
        // passes through shownText.
        out += "  " + plan.madeDirectory + " is made for them\n";
    }
    if (!plan.beside.empty()) {
        out += "  Left as they are beside them: " + namesText(plan.beside) + " (" +
               (plan.beside.size() == 1 ? "it is" : "they are") + " not removed)\n";
    }
    return out;
}

std::string storedWordsText(const DeckReading& read, std::size_t first, std::size_t last) {
    // Words 11 to 13 show three rows, words 11 to 30 only 11 to 15. `first` must not be beyond
    // `last`.
    const std::size_t shown = std::min(kShownWords, last - first + 1);
    std::string out = "The first " +
                      (shown == 1 ? std::string("word") : std::to_string(shown) + " words") +
                      " as they would be stored:\n";
    out += "  " + padded("English") + padded("foreign") + "plural\n";
    for (std::size_t i = 0; i < shown; ++i) {
        const WordEntry& entry = read.word(first + i).entry;
        std::string row =
            "  " + padded(entry.english) + padded(entry.foreign) + shownTitle(entry.plural);
        // An empty plural would leave the padding of the foreign text at the row's end. A row of
        // nothing but spaces is emptied too: npos + 1 is 0.
        row.erase(row.find_last_not_of(' ') + 1);
        out += row + "\n";
    }
    return out;
}

std::string changesText(const DeckReading& read, const std::string& shownFile, bool verbose) {
    std::string text;
    // The reading keeps single changes only when asked to, which import does with the same
    // --verbose choice; the groups are told either way. A reading that changed nothing gives an
    // empty text.
    if (verbose) {
        for (const DeckChange& change : read.changes) {
            text +=
                shownFile + ":" + std::to_string(change.line) + ": " + changeText(change) + "\n";
        }
    }
    for (const DeckChangeGroup& group : read.changeGroups) {
        text += shownFile + ": " + changeSummary(group, kSummaryLines) + "\n";
    }
    return text;
}

}  // namespace lexbrio

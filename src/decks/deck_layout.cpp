#include "decks/deck_layout.h"

#include <algorithm>

#include "base/ascii.h"
#include "decks/cloze_notes.h"
#include "decks/column_contents.h"
#include "decks/column_names.h"
#include "decks/deck_header.h"

namespace lexbrio {
namespace {

// The separator as the user or the #separator: line gives it, else as the data shows it.
void takeSeparator(std::string_view data, const HeaderLines& header, const DeckOptions& options,
                   DeckLayout& layout) {
    if (options.separator) {
        layout.separator = std::string(1, *options.separator);
        layout.separatorSource = SeparatorSource::option;
    } else if (header.separator) {
        layout.separator = std::string(1, *layout.headerSeparator);
        layout.separatorSource = SeparatorSource::header;
    } else {
        FoundSeparator found = findSeparator(data, header.dataLine);
        layout.separator = std::move(found.separator);
        layout.separatorSource = found.source;
    }
}

// What the header lines say beyond the separator and the column names.
void takeHeaderFacts(const HeaderLines& header, DeckLayout& layout) {
    if (header.html) {
        const std::string value = lowerAscii(trimmedSpaces(*header.html));
        if (value == "true" || value == "false") {
            layout.html = value == "true";
        }
    }
    layout.deck = header.deck;
    layout.deckLine = header.deckLine;
    layout.deckColumn = header.deckColumn;
    layout.metaColumns = header.metaColumns;
}

// The first row's texts when it names the columns: when the user says so, or when it looks
// like names and no #columns: line names them already (Anki writes no header row after one).
// It is left out of the rows from then on.
std::optional<std::vector<std::string>> takeHeaderRow(const HeaderLines& header,
                                                      const DeckOptions& options,
                                                      DeckLayout& layout) {
    DeckRows rows(layout);
    DelimitedRecord firstRow;
    bool found = false;
    while (!found && rows.next(firstRow)) {
        found = !blankRecord(firstRow);
    }
    const bool automatic = found && options.headerRow == HeaderRow::automatic && !header.columns;
    bool named = automatic && looksLikeHeaderRow(firstRow);
    if (automatic && !named) {
        std::vector<DelimitedRecord> below;
        DelimitedRecord row;
        while (below.size() < kSampleRows && rows.next(row)) {
            if (!blankRecord(row)) {
                below.push_back(std::move(row));
            }
        }
        named =
            namesAbove(firstRow, columnContents(below, static_cast<int>(firstRow.fields.size())));
    }
    const bool headerRow = found && (options.headerRow == HeaderRow::present || named);
    if (!headerRow) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    layout.headerRowLine = firstRow.line;
    for (const std::string& field : firstRow.fields) {
        names.emplace_back(trimmedSpaces(field));
    }
    return names;
}

// The most columns a row has, the names counted as a row; and the first rows that are not
// blank, which the column choice looks at.
std::vector<DelimitedRecord> countColumns(DeckLayout& layout) {
    layout.columnCount = static_cast<int>(layout.columnNames.size());
    std::vector<DelimitedRecord> sample;
    DeckRows rows(layout);
    DelimitedRecord row;
    while (rows.next(row)) {
        layout.columnCount = std::max(layout.columnCount, static_cast<int>(row.fields.size()));
        if (sample.size() < kSampleRows && !blankRecord(row)) {
            sample.push_back(std::move(row));
        }
    }
    return sample;
}

// The columns' names from the #columns: line, the header row, or a "#" line that holds names
// between separators (a comment such as "# My list, by me" does not).
void takeColumnNames(const HeaderLines& header, std::optional<std::vector<std::string>> rowNames,
                     DeckLayout& layout) {
    if (header.columns) {
        layout.columnNames = splitTrimmed(*header.columns, layout.separator);
        layout.columnNamesSource = ColumnNamesSource::columnsLine;
        layout.ownExport = *header.columns ==
                           "English" + layout.separator + "Foreign" + layout.separator + "Plural";
        return;
    }
    if (rowNames) {
        layout.columnNames = std::move(*rowNames);
        layout.columnNamesSource = ColumnNamesSource::headerRow;
        return;
    }
    for (auto line = header.others.rbegin(); line != header.others.rend(); ++line) {
        DelimitedRecord names;
        names.fields = splitTrimmed(*line, layout.separator);
        if (names.fields.size() > 1 && looksLikeHeaderRow(names)) {
            layout.columnNames = std::move(names.fields);
            layout.columnNamesSource = ColumnNamesSource::nameLine;
            return;
        }
    }
}

DeckColumn deckColumn(const DeckLayout& layout, int number) {
    DeckColumn column;
    column.number = number;
    if (number > 0 && static_cast<std::size_t>(number) <= layout.columnNames.size()) {
        column.name = layout.columnNames[static_cast<std::size_t>(number - 1)];
    }
    return column;
}

// What the chosen columns' texts are shaped as: cloze notes (refused unless the user chose the
// columns), marks after the words, plurals as endings, nouns as dictionaries write them.
bool takeShapes(const DeckOptions& options, const std::vector<ColumnContent>& contents,
                DeckLayout& layout) {
    const auto content = [&](const DeckColumn& column) {
        const auto index = static_cast<std::size_t>(column.number - 1);
        return column.number > 0 && index < contents.size() ? contents[index] : ColumnContent{};
    };
    const ColumnContent english = content(layout.english);
    const ColumnContent foreign = content(layout.foreign);
    const ColumnContent plural = content(layout.plural);
    if (!options.columns && (ColumnContent::most(english.cloze, english.texts) ||
                             ColumnContent::most(foreign.cloze, foreign.texts))) {
        layout.error = std::string(kClozeNotesMessage) +
                       "; --columns E,F takes them, each gap filled with its answer";
        return false;
    }
    for (const DeckColumn* column : {&layout.english, &layout.foreign, &layout.plural}) {
        const ColumnContent shaped = content(*column);
        if (ColumnContent::most(shaped.marked, shaped.texts)) {
            layout.markedColumns.push_back(column->number);
        }
    }
    layout.stripMarks = options.stripMarks;
    if (layout.plural.number > 0 && ColumnContent::most(plural.endings, plural.texts)) {
        layout.pluralRule =
            options.pluralsAsTheyStand ? PluralRule::endingsKept : PluralRule::fromEndings;
    }
    layout.foreignNouns = ColumnContent::most(foreign.nouns, foreign.texts);
    if (layout.foreignNouns && layout.plural.number == 0 && !options.pluralsAsTheyStand) {
        layout.pluralRule = PluralRule::fromNouns;
    }
    return true;
}

// The columns of the three forms, as the user chose them or chosen from the deck; false, with
// the reason in `layout.error`, when a column the user chose is not there.
bool placeColumns(const DeckOptions& options, const std::vector<DelimitedRecord>& sample,
                  DeckLayout& layout) {
    const std::vector<ColumnContent> contents = columnContents(sample, layout.columnCount);
    const DeckColumns columns{layout.columnNames, layout.columnCount, layout.metaColumns,
                              contents,           layout.ownExport,   options.learnerLanguage};
    ChosenColumns chosen;
    if (options.columns) {
        std::string& error = layout.error;
        chosen.english = resolveColumn(options.columns->english, columns, error);
        chosen.foreign =
            error.empty() ? resolveColumn(options.columns->foreign, columns, error) : 0;
        chosen.plural = error.empty() && options.columns->plural
                            ? resolveColumn(*options.columns->plural, columns, error)
                            : 0;
        if (!error.empty()) {
            return false;
        }
    } else {
        chosen = chooseColumns(columns);
        if (!chosen.refusal.empty()) {
            layout.error = std::move(chosen.refusal);
            return false;
        }
    }
    layout.english = deckColumn(layout, chosen.english);
    layout.foreign = deckColumn(layout, chosen.foreign);
    layout.plural = deckColumn(layout, chosen.plural);
    layout.columnsGuessed = chosen.guessed;
    layout.languages = std::move(chosen.languages);
    return layout.ownExport || takeShapes(options, contents, layout);
}

// A layout that says only why the deck cannot be read.
DeckLayout failed(std::string error) {
    DeckLayout layout;
    layout.error = std::move(error);
    return layout;
}

}  // namespace

DeckLayout readDeckLayout(std::string_view text, const DeckOptions& options) {
    DeckLayout layout;
    const HeaderLines header = readHeaderLines(text);
    const std::string_view data = text.substr(header.dataOffset);
    if (header.separator) {
        layout.headerSeparator = separatorNamed(*header.separator);
        if (!layout.headerSeparator && !options.separator) {
            return failed(
                "line " + std::to_string(header.separatorLine) + ": a separator \"" +
                *header.separator +
                "\" it cannot read (one character, or tab, comma, semicolon, pipe, colon or "
                "space)");
        }
    }
    takeSeparator(data, header, options, layout);
    takeHeaderFacts(header, layout);
    layout.data = data;
    layout.dataLine = header.dataLine;
    takeColumnNames(header, takeHeaderRow(header, options, layout), layout);
    const std::vector<DelimitedRecord> sample = countColumns(layout);
    if (!placeColumns(options, sample, layout)) {
        return failed(std::move(layout.error));
    }
    return layout;
}

DeckRows::DeckRows(const DeckLayout& layout)
    : delimited_(layout.data, layout.separator.empty() ? ',' : layout.separator[0],
                 layout.dataLine),
      lines_(layout.data, layout.dataLine),
      notesSeparator_(layout.separatorSource == SeparatorSource::notesProgram
                          ? std::string_view(layout.separator)
                          : std::string_view()),
      headerRowLine_(layout.headerRowLine) {}

bool DeckRows::next(DelimitedRecord& row) {
    while (nextOfAny(row)) {
        if (headerRowLine_ == 0 || row.line != headerRowLine_) {
            return true;
        }
    }
    return false;
}

bool DeckRows::nextOfAny(DelimitedRecord& row) {
    if (notesSeparator_.empty()) {
        return delimited_.next(row);
    }
    TextLine line;
    if (!lines_.next(line)) {
        return false;
    }
    row = notesRecord(line.text, line.number, notesSeparator_);
    return true;
}

std::vector<DelimitedRecord> deckRows(const DeckLayout& layout) {
    std::vector<DelimitedRecord> rows;
    DeckRows reader(layout);
    DelimitedRecord row;
    while (reader.next(row)) {
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace lexbrio

/*
 * Settles which column numbers stand for English, foreign and plural. For a user's choice,
 * parseColumnsChoice reads the text and resolveColumn turns one reference into a number. Otherwise
 * chooseColumns decides: chooseByContent narrows the columns to candidates, chooseAmong gives them
 * their roles, and a result marked as guessed goes on through nounsForeign and withLanguages.
 * Columns count from 1 with 0 for none, so names and contents are indexed with column - 1. A
 * refusal travels in the result as text, with the column numbers left at 0.
 */
#include "decks/column_choice.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <iterator>

#include "base/ascii.h"
#include "decks/column_names.h"
#include "decks/language_names.h"

namespace lexbrio {
namespace {

// What a column holds, as a refusal names it.
std::string_view contentName(ContentKind kind) {
    switch (kind) {
        case ContentKind::words:
            return "words";
        case ContentKind::numbers:
            return "numbers or codes";
        case ContentKind::oneValue:
            return "one value on every row";
        case ContentKind::media:
            return "sound or pictures";
        case ContentKind::nothing:
            break;
    }
    return "nothing";
}

// A column as --columns takes it: by its name when it has one without a comma, else by number.
std::string columnRefText(const DeckColumns& columns, int column) {
    const auto index = static_cast<std::size_t>(column - 1);
    // parseColumnsChoice splits at commas, so a name like "noun, plural" could not be given back
    // as one column; its number can.
    if (index < columns.names.size() && !columns.names[index].empty() &&
        columns.names[index].find(',') == std::string::npos) {
        return columns.names[index];
    }
    return std::to_string(column);
}

// Why no column is left for English (or foreign): each column and what it holds, and the
// --columns that would take the first one passed over as English.
std::string noColumnLeft(const DeckColumns& columns, const ChosenColumns& chosen,
                         const std::vector<int>& passedOver) {
    std::string text = chosen.english == 0 ? "no column is left for English: "
                                           : "no column is left for the foreign words: ";
    for (int column = 1; column <= columns.count; ++column) {
        const auto index = static_cast<std::size_t>(column - 1);
        text += column == 1 ? "" : ", ";
        text += "column " + std::to_string(column);
        if (index < columns.names.size() && !columns.names[index].empty()) {
            text += " \"" + columns.names[index] + "\"";
        }
        text += " holds " + std::string(contentName(index < columns.contents.size()
                                                        ? columns.contents[index].kind
                                                        : ContentKind::nothing));
    }
    // The suggestion keeps the role already filled and gives the other to the first column passed
    // over. If column 1 holds numbers and the unnamed column 2 holds words, English is 2 and
    // foreign is 0, which gives "--columns 2,1". If column 2 is named "Foreign", English is the
    // one wanting, which gives "--columns 1,2".
    const int taken = chosen.english != 0 ? chosen.english : chosen.foreign;
    const int other = passedOver.empty() ? 0 : passedOver.front();
    if (taken != 0 && other != 0) {
        const bool englishTaken = chosen.english != 0;
        text += "; --columns " + columnRefText(columns, englishTaken ? taken : other) + "," +
                columnRefText(columns, englishTaken ? other : taken) + " takes them";
    } else {
        text += "; --columns E,F names them";
    }
    return text;
}

// The columns of the three forms among `candidates`: by the names' kinds, else in order.
ChosenColumns chooseAmong(const std::vector<int>& candidates,
                          const std::function<NameKind(int)>& kind,
                          const std::function<bool(int)>& words) {
    // Roles are filled one after another, and `first` skips columns already taken, so one column
    // cannot get two roles. The order of the calls below therefore decides who gets a disputed
    // column.
    ChosenColumns choice;
    // The first candidate not taken yet that fits.
    const auto first = [&](const std::function<bool(int)>& fits) {
        for (const int column : candidates) {
            if (column != choice.english && column != choice.foreign && column != choice.plural &&
                fits(column)) {
                return column;
            }
        }
        return 0;
    };
    const auto ofKind = [&](NameKind wanted) {
        return [&kind, wanted](int column) { return kind(column) == wanted; };
    };
    choice.english = first(ofKind(NameKind::english));
    // A translation column stands in for English when no name says English: "Translation",
    // "English" gives column 2.
    if (choice.english == 0) {
        choice.english = first(ofKind(NameKind::translation));
    }
    // Plural is taken before foreign falls back on columns of words. With "English", "Plural",
    // "Word" the fallback then finds column 3 and not the plural.
    choice.plural = first(ofKind(NameKind::plural));
    choice.foreign = first(ofKind(NameKind::foreign));
    if (choice.foreign == 0) {
        choice.foreign = first(ofKind(NameKind::language));
    }
    const auto any = [](int) { return true; };
    // A name that gives English is enough for the choice not to count as guessed, even if the
    // foreign column was found by its content.
    if (choice.english != 0) {
        if (choice.foreign == 0) {
            choice.foreign = first(words);
        }
        // "word_pl" may be a Polish word rather than a plural: with no other foreign column,
        // it is the foreign one.
        if (choice.foreign == 0) {
            std::swap(choice.foreign, choice.plural);
        }
        return choice;
    }
    // Guessed is set even if a foreign or plural column was named, since English is now picked by
    // position. chooseColumns runs its corrections on the strength of this flag.
    choice.guessed = true;
    // No name helped, so the candidates are taken in order: 2, 3 and 5 become English, foreign and
    // plural. With fewer of them the later roles stay 0.
    if (choice.foreign == 0 && choice.plural == 0) {
        choice.english = first(any);
        choice.foreign = first(any);
        choice.plural = first(any);
        return choice;
    }
    // Some role was named, so the gaps are filled around it and no plural is guessed. With
    // "Foreign" as column 1 of three, English is 2 and column 3 stays unused.
    choice.english = first(any);
    if (choice.foreign == 0) {
        choice.foreign = first(any);
    }
    return choice;
}

}  // namespace

std::optional<int> columnNumber(std::string_view text) {
    text = trimmedSpaces(text);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character that does not fit, so "3x" fails the test of `end`.
    // Empty or overflowing text sets `error`, and "0" and "-2" parse but fall below 1.
    if (error != std::errc() || end != text.data() + text.size() || number < 1) {
        return std::nullopt;
    }
    return number;
}

std::optional<ColumnsChoice> parseColumnsChoice(std::string_view text, std::string& error) {
    const std::vector<std::string> parts = splitTrimmed(text, ",");
    if (parts.size() < 2 || parts.size() > 3) {
        error = "give two or three columns, English, foreign and plural: E,F[,P]";
        return std::nullopt;
    }
    std::vector<ColumnRef> refs;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        ColumnRef ref;
        // The third place may be empty or "-". Leaving the loop here keeps `refs` at two entries,
        // which makes the plural nullopt below.
        if (i == 2 && (part.empty() || part == "-")) {
            break;  // no plural
        }
        if (part.empty() || part == "-") {
            error = "the English and the foreign column cannot be left out";
            return std::nullopt;
        }
        // Digits alone are read as a number, not as a name. "0" and numbers too large for an int
        // get this far and are refused by columnNumber.
        if (allAsciiDigits(part)) {
            const auto number = columnNumber(part);
            if (!number) {
                error = "columns are counted from 1: \"" + part + "\"";
                return std::nullopt;
            }
            ref.number = *number;
        } else {
            ref.name = part;
        }
        refs.push_back(std::move(ref));
    }
    // Two entries are certain here: there were at least two parts, and an empty first or second
    // one has already returned.
    ColumnsChoice choice{refs[0], refs[1], std::nullopt};
    if (refs.size() == 3) {
        choice.plural = refs[2];
    }
    return choice;
}

namespace {

// Chooses in up to two rounds: first among the columns that hold words, then, if that leaves
// English or foreign open, either among all candidates or with a refusal.
ChosenColumns chooseByContent(const DeckColumns& columns) {
    const auto kind = [&](int column) {
        return static_cast<std::size_t>(column) <= columns.names.size()
                   ? nameKind(columns.names[static_cast<std::size_t>(column - 1)])
                   : NameKind::other;
    };
    const auto words = [&](int column) {
        const auto index = static_cast<std::size_t>(column - 1);
        return index < columns.contents.size() && columns.contents[index].holdsWords();
    };
    std::vector<int> candidates;
    for (int column = 1; column <= columns.count; ++column) {
        // Meta columns and names such as "Tags" or "Rank" drop out before any content is looked
        // at, so they are not candidates in either round.
        const bool meta = std::find(columns.metaColumns.begin(), columns.metaColumns.end(),
                                    column) != columns.metaColumns.end();
        if (!meta && kind(column) != NameKind::notWords) {
            candidates.push_back(column);
        }
    }
    // Columns that hold no words are passed over where another holds words; when all look
    // alike, they all stand.
    if (columns.ownExport || !std::any_of(candidates.begin(), candidates.end(), words)) {
        return chooseAmong(candidates, kind, words);
    }
    std::vector<int> holding = candidates;
    holding.erase(std::remove_if(holding.begin(), holding.end(), std::not_fn(words)),
                  holding.end());
    // With numbers in column 1 and words in 2 and 3, this round sees 2 and 3 and makes them
    // English and foreign.
    ChosenColumns choice = chooseAmong(holding, kind, words);
    if (choice.english != 0 && choice.foreign != 0) {
        return choice;
    }
    // Too few columns of words: a refusal that names the others, unless they hold nothing at
    // all, when the words are left out for want of their texts as before.
    std::vector<int> others;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(others), [&](int c) {
        return !words(c) &&
               columns.contents[static_cast<std::size_t>(c - 1)].kind != ContentKind::nothing;
    });
    // With words in column 1 and nothing in column 2, both are candidates again and become English
    // and foreign, without a refusal.
    if (others.empty()) {
        return chooseAmong(candidates, kind, words);
    }
    // A fresh object, so that the half-made `choice` does not leak out beside the refusal.
    ChosenColumns refused;
    refused.refusal = noColumnLeft(columns, choice, others);
    return refused;
}

// Gives an empty view for a column beyond the names. The view points into `columns.names`, which
// must outlive it.
std::string_view nameOf(const DeckColumns& columns, int column) {
    const auto index = static_cast<std::size_t>(column - 1);
    return index < columns.names.size() ? std::string_view(columns.names[index])
                                        : std::string_view();
}

// The language every one of `columns`' names is written in, when they share one.
std::string_view namesLanguage(const DeckColumns& columns, const std::vector<int>& languages) {
    // Starts with the languages the first name is a word of and strikes out those the next names
    // do not share. "Spanisch" and "Deutsch" leave German. A name with no known writing language
    // empties the set, and an empty set or one with several left gives no answer.
    std::vector<std::string_view> common;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const std::vector<std::string_view> in =
            nameLanguage(nameOf(columns, languages[i])).writtenIn;
        if (i == 0) {
            common = in;
        } else {
            std::erase_if(common, [&](std::string_view l) {
                return std::find(in.begin(), in.end(), l) == in.end();
            });
        }
    }
    return common.size() == 1 ? common.front() : std::string_view();
}

// The languages the names give, when none is English: one is refused (the deck has no English
// column), two or more told, with the learner's own among them.
ChosenColumns withLanguages(const DeckColumns& columns, ChosenColumns choice) {
    // Looks through the deck's columns anew, apart from the meta ones, so a language column counts
    // here even if the choice passed it over.
    std::vector<int> languages;
    for (int column = 1; column <= columns.count; ++column) {
        const bool meta = std::find(columns.metaColumns.begin(), columns.metaColumns.end(),
                                    column) != columns.metaColumns.end();
        if (!meta && nameKind(nameOf(columns, column)) == NameKind::language) {
            languages.push_back(column);
        }
    }
    if (languages.size() == 1) {
        const int foreign = languages.front();
        // The column suggested as English is whichever chosen one is not the language column;
        // nounsForeign may have swapped the two. With "Deutsch" and "Wort" the refusal suggests
        // "--columns Wort,Deutsch".
        const int english = choice.english != foreign ? choice.english : choice.foreign;
        const std::string_view language =
            englishLanguageName(nameLanguage(nameOf(columns, foreign)).code);
        ChosenColumns refused;
        refused.refusal = "the names give a foreign language (column " + std::to_string(foreign) +
                          ", \"" + std::string(nameOf(columns, foreign)) + "\"" +
                          (language.empty() ? std::string() : ", " + std::string(language)) +
                          ") and no column is English";
        refused.refusal += english != 0 ? "; --columns " + columnRefText(columns, english) + "," +
                                              columnRefText(columns, foreign) + " takes column " +
                                              std::to_string(english) + " as English"
                                        : "; --columns E,F names them";
        return refused;
    }
    if (languages.size() < 2) {
        return choice;
    }
    LanguageColumns& told = choice.languages;
    told.columns = languages;
    const auto columnOf = [&](std::string_view language) {
        for (const int column : languages) {
            // A name can be of the language kind through a two-letter ending and still have an
            // empty code. Without the test for an empty language, an unknown locale would match
            // such a column.
            if (!language.empty() && nameLanguage(nameOf(columns, column)).code == language) {
                return column;
            }
        }
        return 0;
    };
    // The names' language where a column names it (not so for "Spanish" and "German"), else
    // the locale's.
    const std::string_view ofNames = namesLanguage(columns, languages);
    const bool fromNames = columnOf(ofNames) != 0;
    told.own = std::string(fromNames ? ofNames : columns.learnerLanguage);
    told.ownFromNames = fromNames;
    // For "Spanish" and "German" with "de" as the learner's language, this is the second column
    // and ownFromNames is false. It is 0 when no column names the learner's language.
    told.ownColumn = columnOf(told.own);
    return choice;
}

// Guessed columns where the first holds nouns as dictionaries write them (der Mann, ¨-er) and
// the second does not: those are the foreign words.
void nounsForeign(const DeckColumns& columns, ChosenColumns& choice) {
    const auto nouns = [&](int column) {
        const auto index = static_cast<std::size_t>(column - 1);
        // The test for column > 0 comes first because for 0 the index has wrapped round to a huge
        // value.
        return column > 0 && index < columns.contents.size() &&
               ColumnContent::most(columns.contents[index].nouns, columns.contents[index].texts);
    };
    // Swaps if just the English side is mostly nouns: 6 of 10 texts are enough, 5 are not. When
    // both sides or neither qualify, the order stays. A foreign column must exist, or English
    // would end up as 0.
    if (nouns(choice.english) && !nouns(choice.foreign) && choice.foreign != 0) {
        std::swap(choice.english, choice.foreign);
    }
}

}  // namespace

ChosenColumns chooseColumns(const DeckColumns& columns) {
    ChosenColumns choice = chooseByContent(columns);
    // A refusal has no columns to correct, and columns settled by name or from export's own text
    // are final.
    if (!choice.refusal.empty() || columns.ownExport || !choice.guessed) {
        return choice;
    }
    nounsForeign(columns, choice);
    return withLanguages(columns, std::move(choice));
}

int resolveColumn(const ColumnRef& ref, const DeckColumns& columns, std::string& error) {
    if (ref.number > 0) {
        // The limit is the widest row, so a number that passes may still lie beyond the end of
        // shorter rows.
        if (ref.number > columns.count) {
            error = "there is no column " + std::to_string(ref.number) + ": no row has more than " +
                    std::to_string(columns.count);
            return 0;
        }
        return ref.number;
    }
    if (columns.names.empty()) {
        error = "the columns have no names: give their numbers, from 1";
        return 0;
    }
    // ASCII case is ignored, so "word" finds "Word"; letters beyond ASCII must match as written.
    // Of two columns with the same name the first is taken.
    const std::string wanted = lowerAscii(trimmedSpaces(ref.name));
    for (std::size_t i = 0; i < columns.names.size(); ++i) {
        if (lowerAscii(columns.names[i]) == wanted) {
            return static_cast<int>(i) + 1;
        }
    }
    error = "no column is named \"" + ref.name + "\"; the names are:";
    for (std::size_t i = 0; i < columns.names.size(); ++i) {
        error += (i == 0 ? " " : ", ") + columns.names[i];
    }
    return 0;
}

}  // namespace lexbrio

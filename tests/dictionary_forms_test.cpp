// Texts as dictionaries, German word lists and flashcard programs write them: plural endings
// made into plurals, nouns with their endings, gender marks, cloze gaps; and the language
// names the column rules know.
#include "decks/dictionary_forms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "decks/cloze_notes.h"
#include "decks/language_names.h"

using namespace lexbrio;

namespace {

TEST(PluralFromEnding, AddsTheEndingAndUmlautsTheStemWhereTheEndingSays) {
    const struct {
        const char* singular;
        const char* ending;
        std::optional<std::string> plural;  // none: no ending
    } cases[] = {
        {"Adresse", "-n", "Adressen"},
        {"Zimmer", "-", "Zimmer"},
        {"Frau", "-en", "Frauen"},
        {"Auto", "-s", "Autos"},
        {"Lehrerin", "-nen", "Lehrerinnen"},
        {"Kind", "-er", "Kinder"},
        {"Ergebnis", "-se", "Ergebnisse"},
        {"Baum", "\u00A8-e", "B\u00E4ume"},  // au: the a takes the umlaut
        {"Haus", "\u00A8-er", "H\u00E4user"},
        {"Arzt", "\"-e", "\u00C4rzte"},      // a quote mark for the umlaut; capitals
        {"Vater", "\u00A8-", "V\u00E4ter"},  // the stem's last a, o or u
        {"Mutter", "\u00A8-", "M\u00FCtter"},
        {"der Baum", "\u00A8-e", "die B\u00E4ume"},  // German plurals take die
        {"das Leben", "-", "die Leben"},
        {"Milch", "(S.g.)", ""},  // singular only: no plural
        {"Obst", "(Sg.)", ""},
        {"Durst", "nur Singular", ""},
        {"Hund", "Hunde", std::nullopt},  // a plural, not an ending
        {"Hund", "-x", std::nullopt},
        {"Hund", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.singular) + " " + c.ending);
        EXPECT_EQ(pluralFromEnding(c.singular, c.ending), c.plural);
        EXPECT_EQ(pluralEnding(c.ending), c.plural.has_value());
    }
}

TEST(DictionaryNoun, TakesTheArticledWordAndItsEnding) {
    const struct {
        const char* text;
        const char* word;  // nullptr: no such noun
        const char* ending;
    } cases[] = {
        {"der Mann, \u00A8-er", "der Mann", "\u00A8-er"},
        {"das Leben, -", "das Leben", "-"},
        {"die Frau,-en", "die Frau", "-en"},
        {"Mann, \u00A8-er", nullptr, nullptr},  // no article
        {"der Mann", nullptr, nullptr},         // no ending
        {"der, die, das", nullptr, nullptr},    // words, not a noun
        {"die Stadt, die Städte", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<DictionaryNoun> noun = dictionaryNoun(c.text);
        ASSERT_EQ(noun.has_value(), c.word != nullptr);
        if (noun) {
            EXPECT_EQ(noun->word, c.word);
            EXPECT_EQ(noun->ending, c.ending);
        }
    }
}

TEST(Marks, AreAGenderOrNumberMarkAfterTheWord) {
    const struct {
        const char* text;
        const char* mark;
        const char* without;
    } cases[] = {
        {"administracja (f)", "(f)", "administracja"},
        {"adres (m) ", "(m)", "adres"},
        {"biuro (n)", "(n)", "biuro"},
        {"drzwi (pl)", "(pl)", "drzwi"},
        {"(f)", "", "(f)"},  // a mark alone is the text
        {"Kaffee(m)", "", "Kaffee(m)"},
        {"cat (animal)", "", "cat (animal)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(markOf(c.text), c.mark);
        EXPECT_EQ(withoutMark(c.text), c.without);
    }
}

TEST(ClozeAnswers, FillEachGapWithItsAnswerAndLeaveTheHintOut) {
    const struct {
        const char* text;
        bool cloze;
        const char* answers;
    } cases[] = {
        {"Die {{c1::Krankenpflegerin}} hilft.", true, "Die Krankenpflegerin hilft."},
        {"Ich {{c1::habe::haben}} Hunger.", true, "Ich habe Hunger."},
        {"{{c2::mein}} {{c1::Haus}}", true, "mein Haus"},
        {"{{c12::viele}}", true, "viele"},
        {"a {{c::b}} c", false, "a {{c::b}} c"},  // no number
        {"a {{c1::b c", false, "a {{c1::b c"},    // never closed
        {"{{name}}", false, "{{name}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(holdsCloze(c.text), c.cloze);
        EXPECT_EQ(clozeAnswers(c.text), c.answers);
    }
}

TEST(LanguageNames, KnowTheNamesInTheCommonLanguagesAndTheCodes) {
    const struct {
        const char* name;
        const char* code;       // nullptr: no language
        const char* writtenIn;  // one of the languages the name is written in
    } cases[] = {
        {"english", "en", "en"},
        {"englisch", "en", "de"},
        {"anglais", "en", "fr"},
        {"deutsch", "de", "de"},
        {"spanisch", "es", "de"},
        {"espagnol", "es", "fr"},
        {"alem\u00E1n", "de", "es"},
        {"tedesco", "de", "it"},
        {"niemiecki", "de", "pl"},
        {"\u043D\u0435\u043C\u0435\u0446\u043A\u0438\u0439", "de", "ru"},
        {"ger", "de", ""},
        {"deu", "de", ""},
        {"spa", "es", ""},
        {"span", nullptr, nullptr},
        {"word", nullptr, nullptr},
        {"kurs", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<NamedLanguage> named = languagesNamed(c.name);
        if (c.code == nullptr) {
            EXPECT_TRUE(named.empty());
            continue;
        }
        ASSERT_FALSE(named.empty());
        EXPECT_EQ(named.front().code, c.code);
        EXPECT_NE(std::find(named.begin(), named.end(), NamedLanguage{c.code, c.writtenIn}),
                  named.end());
    }
    EXPECT_EQ(englishLanguageName("de"), "German");
    EXPECT_EQ(englishLanguageName("es"), "Spanish");
    EXPECT_EQ(englishLanguageName("xx"), "");
}

}  // namespace

// The list commands on list files in a scratch directory: export, import and check, and an
// export imported again giving back the very same list files.
#include "app/list_commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/headless.h"
#include "support/imports.h"
#include "support/list_files.h"
#include "support/word_lists.h"
#include "wordlist/list_file.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

namespace fs = std::filesystem;
using Outcome = CommandResult;

// Runs export, import and check on files in a scratch directory and compares the status, both
// output texts and the bytes of the files left behind. A ScratchDirectory has to exist before a
// test uses relative names, because decks are written through it and the commands then find them
// by bare name. Expected lists are built from the same numbered words as the decks, so the two
// helpers must agree on what a word is. Tests of refusals also compare the directory's names, to
// show that neither a list nor a temporary file was left. Callbacks in the request let a test act
// between the plan, the writing and the putting in place.
ImportOptions forced() {
    ImportOptions options;
    options.force = true;
    return options;
}

// The choice is in the order of --columns: English, foreign, then a plural that may be missing.
// {{4, ""}, {1, ""}, std::nullopt} takes English from column 4 and foreign from column 1. The
// other options stay at their defaults.
ImportOptions withColumns(const ColumnsChoice& columns) {
    ImportOptions options;
    options.deck.columns = columns;
    return options;
}

// --pc-letters: lists the classic program reads.
ImportOptions withPcLetters(ImportOptions options = {}) {
    // Works on a copy of the options handed in, so withPcLetters(forced()) has both settings and
    // the caller's own options are unchanged.
    options.deck.pcLetters = true;
    return options;
}

// The range counts the deck's words from 1 and takes in both ends: {51, 100} is fifty words.
ImportOptions withWords(WordRange range) {
    ImportOptions options;
    options.words = range;
    return options;
}

// Finds the part anywhere, even in the middle of a line. Callers that mean a whole line put the
// line breaks into the part they look for.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Gives the bytes unchanged, so a deck's encoding and zero bytes survive the copy a test writes
// into its scratch directory.
std::string deckFixture(const std::string& name) {
    return fileBytes(fs::path(LEXBRIO_FIXTURES) / "decks" / name);
}

// A tab-separated deck of numbered words `first` to `last`.
std::string numberedDeck(int first, int last, const std::string& header = "") {
    // The header goes in as it is, so it must end with its own line break or the first word would
    // join it. Both ends of the range are included, and a row has three fields.
    std::string text = header;
    for (int n = first; n <= last; ++n) {
        const Word word = numberedWord(n);
        text += word.english + "\t" + word.foreign + "\t" + word.plural + "\n";
    }
    return text;
}

// The list file a list of numbered words `first` to `last` titled `title` makes.
std::string numberedListFile(const std::string& title, int first, int last) {
    // The title is taken as given, so a caller expecting part of a split import writes the "(2/3)"
    // itself. Callers keep a range within 50 words, the size at which an import starts a new list.
    std::vector<Word> words;
    for (int n = first; n <= last; ++n) {
        words.push_back(numberedWord(n));
    }
    return listFileBytes(makeList(title, words));
}

TEST(ExportList, WritesTheListAsFlashcardText) {
    ScratchDirectory dir;
    dir.write("ANIMALS.DAT", kAnimalsFile);
    const Outcome run = exportLists({"ANIMALS.DAT"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The sheep has no plural, yet its row ends in a tab: each row keeps three fields, so the
    // columns line up with the #columns: line.
    EXPECT_EQ(run.out,
              "#separator:tab\n#html:false\n#columns:English\tForeign\tPlural\n#deck:Animals\n"
              "dog\tchien\tchiens\nsheep\tmouton\t\n");
    EXPECT_EQ(run.err, "");
}

// A list in UTF-8: export writes its characters, check shows them (a control byte as its glyph),
// and importing the export gives back the very list file.
TEST(ExportList, CheckAndImportKeepTheLettersOfAUtf8List) {
    ScratchDirectory dir;
    // In a list file the count stands directly before the first English text, as in "2turtle";
    // foreign text and plural follow on lines of their own, and a missing plural is an empty line.
    // The title ends in an escape byte, to follow a control byte through all three commands.
    dir.write(
        "POLISH.DAT",
        "\u017B\u00F3\u0142w\x1b\r\n2turtle\r\n\u017C\u00F3\u0142w\r\n\u017C\u00F3\u0142wie\r\n"
        "Japan\r\n\u65E5\u672C\r\n\r\n");
    const Outcome exported = exportLists({"POLISH.DAT"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out,
              "#separator:tab\n#html:false\n#columns:English\tForeign\tPlural\n"
              "#deck:\u017B\u00F3\u0142w\u2190\n"
              "turtle\t\u017C\u00F3\u0142w\t\u017C\u00F3\u0142wie\nJapan\t\u65E5\u672C\t\n");

    const Outcome checked = checkLists({"POLISH.DAT"});
    EXPECT_EQ(checked.out, "POLISH.DAT: 2 words, title \"\u017B\u00F3\u0142w\u2190\"\n");

    dir.write("polish.txt", exported.out);
    const Outcome imported = importing("polish.txt", "AGAIN");
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    // The export wrote the title's escape byte as an arrow. The files are equal only if the import
    // turns that arrow back into the byte.
    EXPECT_EQ(dir.read("AGAIN.DAT"), dir.read("POLISH.DAT"));
}

// The lists of one import, given together, are one deck again under the import's title; other
// lists keep the first one's title, whatever theirs look like.
TEST(ExportList, SeveralListsMakeOneDeck) {
    // For several lists the "(n/m)" is dropped when the text before it and m agree in all titles
    // and there are no more lists than m. Big (1/2) with two lists titled Big (2/2) makes three
    // lists for two parts, so the first title stays whole.
    const struct {
        const char* what;
        std::vector<std::string> titles;
        std::string deckTitle;
    } cases[] = {
        {"the parts of one import", {"Big (1/3)", "Big (2/3)", "Big (3/3)"}, "Big"},
        {"some parts of one import", {"Big (2/3)", "Big (3/3)"}, "Big"},
        {"parts of two imports", {"Big (1/3)", "Small (1/3)"}, "Big (1/3)"},
        {"parts counted differently", {"Big (1/3)", "Big (2/4)"}, "Big (1/3)"},
        {"more lists than the parts say", {"Big (1/2)", "Big (2/2)", "Big (2/2)"}, "Big (1/2)"},
        {"lists of their own", {"Animals", "Animals"}, "Animals"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        std::vector<std::string> names;
        std::string words;
        for (std::size_t i = 0; i < c.titles.size(); ++i) {
            names.push_back("L" + std::to_string(i) + ".DAT");
            // Each list holds one word of its own number, so the rows expected below also fix the
            // order: words come out in the order the files were named.
            const Word word = numberedWord(static_cast<int>(i) + 1);
            ASSERT_TRUE(writeListFile(makeList(c.titles[i], {word}), names.back()).saved);
            words += word.english + "\t" + word.foreign + "\t" + word.plural + "\n";
        }
        const Outcome run = exportLists(names);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out,
                  "#separator:tab\n#html:false\n#columns:English\tForeign\tPlural\n#deck:" +
                      c.deckTitle + "\n" + words);
    }
}

TEST(ExportList, AListThatCannotBeLoadedGivesLoadsReason) {
    ScratchDirectory dir;
    dir.write("SHORT.DAT", fileBytes(listFixture("TRUNCATED.DAT")));
    dir.write("ANIMALS.DAT", kAnimalsFile);
    const struct {
        // The list that fails is the last of its row, which is why the trace names it. In the
        // second row a good list comes first, to show what becomes of it when a later one fails.
        std::vector<std::string> names;
        std::string err;
    } cases[] = {
        {{"NONE.DAT"}, "lexbrio: could not load NONE.DAT: No such file or directory\n"},
        {{"ANIMALS.DAT", "SHORT.DAT"},
         "lexbrio: could not load SHORT.DAT: it ends in word 2 of 2\n"},
        {{"\x1b[2J.DAT"}, "lexbrio: could not load ?[2J.DAT: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.back());
        const Outcome run = exportLists(c.names);
        EXPECT_EQ(run.status, 1);
        // Nothing is put out even when an earlier list was loaded, so half a deck cannot be
        // mistaken for the whole one.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(CheckLists, SaysWhatEachFileHoldsOrWhyNot) {
    ScratchDirectory dir;
    dir.write("ANIMALS.DAT", kAnimalsFile);
    // Byte 0x82 is é in code page 437, and the title is no valid UTF-8. The check must therefore
    // read it as PC bytes and show it in UTF-8, as the two bytes C3 A9.
    dir.write("ONE.DAT", "Caf\x82\x1b\r\n1a\r\nb\r\nc\r\n");
    dir.write("SHORT.DAT", fileBytes(listFixture("TRUNCATED.DAT")));
    dir.write("\x1b]0;x\x07.DAT", kAnimalsFile);

    const Outcome whole = checkLists({"ANIMALS.DAT", "ONE.DAT", "\x1b]0;x\x07.DAT"});
    EXPECT_EQ(whole.status, 0);
    // The title's bytes as their glyphs: an escape byte reaches the terminal as its arrow; a
    // file name's control bytes as "?".
    EXPECT_EQ(whole.out,
              "ANIMALS.DAT: 2 words, title \"Animals\"\n"
              "ONE.DAT: 1 word, title \"Caf\xC3\xA9\xE2\x86\x90\"\n"
              "?]0;x?.DAT: 2 words, title \"Animals\"\n");

    // Unlike export, check goes on after a file it cannot read. The reasons stand among the
    // results on standard output in the order the files were given, standard error stays empty,
    // and one bad file is enough for status 1.
    const Outcome mixed = checkLists({"SHORT.DAT", "ANIMALS.DAT", "NONE.DAT"});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.out,
              "SHORT.DAT: it ends in word 2 of 2\n"
              "ANIMALS.DAT: 2 words, title \"Animals\"\n"
              "NONE.DAT: No such file or directory\n");
    EXPECT_EQ(mixed.err, "");
}

TEST(ImportList, WritesTheListFileFromTabsOrCommas) {
    const struct {
        const char* what;
        std::string file;
        std::string text;
        // When empty, the list takes the deck's name with its ending changed, so animals.tsv makes
        // animals.DAT. A name given with .DAT does not get a second one, and the title made from
        // it leaves the ending out.
        std::string name;
        std::string written;  // the list file made
        std::string bytes;
    } cases[] = {
        {"tab-separated with a deck", "animals.tsv",
         "#separator:tab\n#deck:Animals\ndog\tchien\tchiens\nsheep\tmouton\t\n", "", "animals.DAT",
         std::string(kAnimalsFile)},
        {"comma-separated with quotes and commas inside", "farm.csv",
         "\"cow, brown\",vache,\"vaches\"\nhen,\"poule \"\"rousse\"\"\",\n", "", "farm.DAT",
         "farm\r\n2cow, brown\r\nvache\r\nvaches\r\nhen\r\npoule \"rousse\"\r\n\r\n"},
        {"two columns and a name given with .DAT", "words.txt", "one\tun\ntwo\tdeux\n", "Num.DAT",
         "Num.DAT", "Num\r\n2one\r\nun\r\n\r\ntwo\r\ndeux\r\n\r\n"},
    };
    // The three rows differ in where the title comes from: a #deck: line, the deck's file name,
    // and the name given. In the comma row a quoted field keeps its comma, and doubled quotes
    // inside one become single.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        dir.write(c.file, c.text);
        const Outcome run = importing(c.file, c.name);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(dir.read(c.written), c.bytes);
        // The leading line break ties the match to the start of a line. The title itself is not
        // checked here, as the file's bytes above already hold it.
        EXPECT_TRUE(contains(run.out, "\n" + c.written + ": 2 words, title ")) << run.out;
    }
}

TEST(ImportList, SplitsMoreThanFiftyWordsIntoNumberedLists) {
    ScratchDirectory dir;
    // A title of 77 letters fits by itself, but the six characters of " (1/3)" would make it 83.
    // The title must be cut to make room for the number; cutting the number off would leave three
    // lists with the same title.
    dir.write("big.tsv", numberedDeck(1, 120, "#deck:" + std::string(77, 'T') + "\n"));

    const Outcome run = importing("big.tsv", "BIG");

    EXPECT_EQ(run.status, 0) << run.err;
    const std::string cutTitle = std::string(74, 'T');  // "(1/3)" and its space fit in 80
    // The first list has no number in its file name, and the others count from 2. The 120 words
    // fill two lists of 50 and leave 20 for the third.
    EXPECT_EQ(dir.read("BIG.DAT"), numberedListFile(cutTitle + " (1/3)", 1, 50));
    EXPECT_EQ(dir.read("BIG-2.DAT"), numberedListFile(cutTitle + " (2/3)", 51, 100));
    EXPECT_EQ(dir.read("BIG-3.DAT"), numberedListFile(cutTitle + " (3/3)", 101, 120));
    EXPECT_EQ(namesIn(dir.path()).size(), 4u) << "the three lists and the text, nothing else";
    EXPECT_TRUE(contains(run.out, "120 words make 3 lists: BIG.DAT, BIG-2.DAT, BIG-3.DAT\n"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "BIG-3.DAT: 20 words, title \"" + cutTitle + " (3/3)\"\n"))
        << run.out;
}

// The plan for each shape of deck, and what the reading changed: one line a kind on standard
// error, with its first lines.
TEST(ImportList, TellsThePlanAndTheChangesOfEachShapeOfDeck) {
    const struct {
        const char* fixture;
        // These lines must be in the plan, but others may be there too. An empty list, as for the
        // zero byte, leaves the check to the status, the error text and the list file.
        std::vector<std::string> planLines;
        std::string err;
    } cases[] = {
        {"anki_meta_columns.txt",
         {"  separator:  tab, as the file's #separator: line says", "  English:    column 4",
          "  foreign:    column 5", "  plural:     none",
          "  left out:   Anki's note columns 1, 2, 3, 6", "  header row: none",
          "  The columns are a guess: no column names chose them; --columns E,F[,P] chooses "
          "others.",
          "  title:      \"Italian::Greetings\", from Anki's deck column",
          "3 words make 1 list: deck.DAT"},
         "deck.txt: 1 sound reference removed\ndeck.txt: 3 formatting tags removed\n"},
        {"header_row.csv",
         {"  separator:  comma, found in the first lines",
          "  English:    column 5, \"word_translation\"", "  foreign:    column 1, \"word\"",
          "  plural:     none", "  header row: line 1, skipped",
          "  title:      \"deck\", from the lists' name"},
         ""},
        {"frequency.psv",
         {"  separator:  pipe, found in the first lines", "  English:    column 5, \"word_en\"",
          "  foreign:    column 3, \"word_de\"", "  plural:     column 4, \"word_pl_de\"",
          "  names:      from a # line before the words"},
         ""},
        {"foreign_first.tsv",
         {"  English:    column 1", "  foreign:    column 2", "  plural:     column 3",
          "  The columns are a guess: no column names chose them; --columns E,F[,P] chooses "
          "others."},
         ""},
        {"unicode_text.txt",
         {"Import of deck.txt (UTF-16):", "  English:    column 1, \"English\"",
          "  foreign:    column 2, \"Spanish\"", "  header row: line 1, skipped"},
         ""},
        {"notes.txt", {"  separator:  \" - \", as a notes program writes it on every line"}, ""},
        {"windows1252.csv",
         {"Import of deck.txt (Windows-1252):", "4 words make 1 list: deck.DAT"},
         ""},
        {"zero_byte.tsv", {}, "deck.txt: 1 zero byte removed (line 1)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        ScratchDirectory dir;
        // Every fixture is written under the same name, so messages speak of deck.txt and a title
        // taken from the lists' name is "deck".
        dir.write("deck.txt", deckFixture(c.fixture));
        const Outcome run = importing("deck.txt");
        EXPECT_EQ(run.status, 0) << run.err;
        for (const std::string& line : c.planLines) {
            // Looks for the whole line, either after a line break or at the very start of the
            // output, where the "Import of" heading has no line break before it.
            EXPECT_TRUE(contains(run.out, "\n" + line + "\n") || run.out.starts_with(line + "\n"))
                << line << "\nin:\n"
                << run.out;
        }
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(fs::exists("deck.DAT"));
    }
}

// Anki's own Front and Back name the columns without saying which language stands where.
TEST(ImportList, SaysTheColumnsAreAGuessWhenTheirNamesDoNotDecide) {
    ScratchDirectory dir;
    // The names are found but do not settle the languages, so the import goes ahead in column
    // order and the plan must tell both facts.
    dir.write("deck.txt", "#separator:tab\n#columns:Front\tBack\ndog\tchien\n");
    const Outcome run = importing("deck.txt");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.out, "\n  names:      from the file's #columns: line\n")) << run.out;
    EXPECT_TRUE(contains(run.out,
                         "\n  The columns are a guess: their names do not say which is English; "
                         "--columns E,F[,P] chooses others.\n"))
        << run.out;
}

// With --pc-letters, where the euro sign takes its nearest form.
TEST(ImportList, TellsEachKindOfChangeOnceAndWithVerboseEveryChange) {
    ScratchDirectory dir;
    std::string deck;
    for (int line = 1; line <= 5; ++line) {
        // Each word its own: a repeated word, or a column of one value, would be left out.
        const std::string n = std::to_string(line);
        // The foreign text has 30 letters and a digit, 31 cells, so each row is cut. The plural
        // holds a euro sign, which gives each row a second kind of change.
        deck += "dog " + n + "\t" + std::string(30, 'f') + n + "\teuro \xE2\x82\xAC " + n + "\n";
    }
    dir.write("words.tsv", deck);

    const Outcome run = importing("words.tsv", "", withPcLetters());
    EXPECT_EQ(run.status, 0);
    // The five changes of a kind make one line, which names the first three lines of the deck and
    // then breaks off. A single change is told in the singular, as other tests show.
    EXPECT_EQ(run.err,
              "words.tsv: 5 texts cut to 26 cells (lines 1, 2, 3, ...)\n"
              "words.tsv: 5 characters the PC cannot show replaced by their nearest form\n");
    WordList read;
    ASSERT_TRUE(readListFile(read, "words.DAT").whole());
    // Entries count from 0, so this is the fifth word. The cut took its digit along with four
    // letters, and in the plural the euro sign became three letters.
    EXPECT_EQ(read.entries[4].foreign, std::string(26, 'f'));
    EXPECT_EQ(read.entries[4].plural, std::string("euro EUR 5"));

    // The first import left words.DAT behind, so without force this second one would be refused.
    ImportOptions verbose = withPcLetters(forced());
    verbose.verbose = true;
    const Outcome told = importing("words.tsv", "", verbose);
    EXPECT_EQ(told.status, 0);
    std::string expected;
    // With verbose the changes come line by line through the deck, the foreign text's before the
    // plural's. The summary then follows exactly as it was without verbose.
    for (int line = 1; line <= 5; ++line) {
        const std::string at = "words.tsv:" + std::to_string(line) + ": ";
        expected += at + "foreign text cut to 26 cells\n" + at +
                    "plural text: 1 character the PC cannot show replaced by its nearest form\n";
    }
    EXPECT_EQ(told.err, expected + run.err);
}

// --separator over the file's own #separator: line, and the plan says so.
TEST(ImportList, SaysWhenTheSeparatorOptionWinsOverTheFile) {
    ScratchDirectory dir;
    // The rows hold semicolons and no tabs, so following the file's own line would leave each row
    // as one field.
    dir.write("w.txt", "#separator:tab\ndog;chien;chiens\ncat;chat;chats\n");
    ImportOptions options;
    options.deck.separator = ';';
    const Outcome run = importing("w.txt", "", options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.out,
                         "  separator:  semicolon, as --separator says (over the file's "
                         "#separator:, which says tab)\n"))
        << run.out;
    WordList read;
    ASSERT_TRUE(readListFile(read, "w.DAT").whole());
    // The second word's plural is its third field, so it is right only if the rows were split at
    // the semicolons.
    EXPECT_EQ(read.entries[1].plural, std::string("chats"));
}

// Every refusal gives its real reason before anything is written and before any word is said
// about the texts (the deck has a text to cut).
TEST(ImportList, RefusesBeforeWritingAnythingWithTheRealReason) {
    // With the long one the deck has 61 words, which make W.DAT and W-2.DAT. That gives the cases
    // a later list to fail on after the first would have been fine.
    const std::string deck = numberedDeck(1, 60) + "long\t" + std::string(30, 'f') + "\n";
    // With ".DAT" the name is 256 bytes long, one more than the 255 that file names commonly may
    // have on Linux.
    const std::string longName(252, 'n');
    const struct {
        const char* what;
        // Sets up the obstacle once the deck is in place. A link to nowhere counts as an existing
        // file here: the name is taken although nothing can be opened through it.
        std::function<void(const ScratchDirectory&)> before;
        std::string name;
        bool force;
        std::string err;
    } cases[] = {
        {"a later part exists", [](const auto& d) { d.write("W-2.DAT", "old"); }, "W", false,
         "lexbrio: W-2.DAT exists; use --force to replace it\n"},
        {"a link dangling where a part goes",
         [](const auto&) { fs::create_symlink("nowhere", "W.DAT"); }, "W", false,
         "lexbrio: W.DAT exists; use --force to replace it\n"},
        {"a later part is read-only, forced",
         [](const auto& d) {
             // The mode is changed after the file is written, and the group's read permission
             // stays, so the one thing in the import's way is the missing write permission.
             d.write("W-2.DAT", "old");
             fs::permissions("W-2.DAT", fs::perms::owner_read | fs::perms::group_read);
         },
         "W", true, "lexbrio: cannot save W-2.DAT: it is read-only\n"},
        {"a later part is a directory, forced",
         [](const auto&) { fs::create_directory("W-2.DAT"); }, "W", true,
         "lexbrio: cannot save W-2.DAT: it is not an ordinary file\n"},
        {"a name too long", [](const auto&) {}, longName, false,
         "lexbrio: cannot save " + longName + ".DAT: File name too long\n"},
        {"a name too long, forced", [](const auto&) {}, longName, true,
         "lexbrio: cannot save " + longName + ".DAT: File name too long\n"},
        {"a file where the directory should be", [](const auto& d) { d.write("file", "x"); },
         "file/W", false, "lexbrio: cannot save file/W.DAT: Not a directory\n"},
        {"no such directory", [](const auto&) {}, "none/W", false,
         "lexbrio: cannot save none/W.DAT: No such file or directory\n"},
        {"a name that would hide the list", [](const auto&) {}, "sub/.W", false,
         "lexbrio: A name starting with \".\" would hide the list from Load and Remove.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        dir.write("w.tsv", deck);
        // The forced cases need an old first list: a refusal over W-2.DAT must come before W.DAT
        // is replaced, and its old text shows that. The long name is left out because it does not
        // use W.DAT.
        if (c.force && c.name == "W") {
            dir.write("W.DAT", "old first");
        }
        c.before(dir);
        // Taken after the obstacle is set up, so the comparison below covers what the import does
        // and not what the case prepared.
        const std::vector<std::string> before = namesIn(dir.path());
        ImportOptions options;
        options.force = c.force;
        const Outcome run = importing("w.tsv", c.name, options);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(namesIn(dir.path()), before) << "nothing written, no temporary left";
        // W.DAT is an ordinary file in the forced cases named W. In the others it is missing or a
        // link, and there is no old text to compare.
        if (fs::is_regular_file(fs::symlink_status("W.DAT"))) {
            EXPECT_EQ(dir.read("W.DAT"), "old first");
        }
    }
}

// Runs `command` as a user who may not write the scratch directory `dir`: as root, in a child
// process that has become nobody; otherwise with the directory's write permission taken away.
Outcome withoutWritePermission(const ScratchDirectory& dir,
                               const std::function<Outcome()>& command) {
    // Root may write whatever the permission bits say, so taking them away would not make the
    // command fail. An ordinary user is stopped by the bits, and they are put back as soon as the
    // command returns.
    if (::geteuid() != 0) {
        fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::remove);
        Outcome run = command();
        fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::add);
        return run;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        ADD_FAILURE() << "no user nobody";
        return {};
    }
    // The child has memory of its own, so the outcome it computes can reach the test only as bytes
    // through this pipe.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // The group must change first: once the process has given up root's user id, it may no
        // longer change its group. Status 99 tells this failure apart from 98, a failed write of
        // the outcome.
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) {
            ::_exit(99);
        }
        // The child keeps the current directory, so relative names still mean the scratch
        // directory. It leaves by _exit instead of returning, so it does not carry on with the
        // test and clean up what belongs to the parent.
        const Outcome run = command();
        // The status stands on the first line and the error text after it, as in "1\nlexbrio:
        // ...". The standard output text is not sent, so callers cannot compare it when run as
        // root.
        const std::string told = std::to_string(run.status) + "\n" + run.err;
        const bool written =
            ::write(pipeFds[1], told.data(), told.size()) == static_cast<ssize_t>(told.size());
        ::_exit(written ? 0 : 98);
    }
    ::close(pipeFds[1]);
    std::string told;
    char buffer[512];
    ssize_t got = 0;
    // Reading ends when no write end is open any more, which is why the parent closed its own copy
    // first. Reading before waiting for the child also keeps a long message from filling the pipe
    // while nobody empties it.
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        told.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that was killed or could not change its user fails the test here, so its missing
    // outcome is not taken for the command's.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: " << status;
    Outcome run;
    // Splits at the first line break alone, because the error text has line breaks of its own.
    // Without one the outcome stays as it was constructed.
    const std::size_t newline = told.find('\n');
    if (newline != std::string::npos) {
        run.status = std::stoi(told.substr(0, newline));
        run.err = told.substr(newline + 1);
    }
    return run;
}

TEST(ImportList, ADirectoryThatCannotBeWrittenGivesTheSystemsReason) {
    ScratchDirectory dir;
    dir.write("w.tsv", numberedDeck(1, 3));
    // The user nobody must be able to enter the directory and read the names in it. Otherwise the
    // import could fail on the deck before it came to writing the list.
    fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    const Outcome run = withoutWritePermission(dir, [] { return importing("w.tsv"); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lexbrio: cannot save w.DAT: Permission denied\n");
    EXPECT_FALSE(fs::exists("w.DAT"));
}

// The deck is opened without waiting and read only when it is an ordinary file.
TEST(ImportList, ReadsOnlyAnOrdinaryFileAndNeverWaits) {
    ScratchDirectory dir;
    // Opening a FIFO to read normally blocks until somebody opens it to write, so an import that
    // opened it the plain way would hang here.
    const UnwaitedFifo fifo(dir.path() / "p");
    fs::create_directory("d");
    // The device would read as an empty file, but it is refused for its kind, not for holding no
    // words. The directory and the missing file give the system's own reasons.
    const struct {
        const char* file;
        std::string err;
    } cases[] = {
        {"p", "lexbrio: p: it is not an ordinary file\n"},
        {"d", "lexbrio: d: Is a directory\n"},
        {"none.tsv", "lexbrio: none.tsv: No such file or directory\n"},
        {"/dev/null", "lexbrio: /dev/null: it is not an ordinary file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome run = importing(c.file, "X");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fifo.waitedOn()) << "the import waited on the FIFO";
    EXPECT_FALSE(fs::exists("X.DAT"));
}

TEST(ImportList, ReadsStandardInputWhole) {
    ScratchDirectory dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string deck = "#deck:Animals\ndog\tchien\tchiens\nsheep\tmouton\t\n";
    // The deck is short enough for the pipe to hold it before anybody reads. The write end is then
    // closed, without which the import would wait for more and find no end.
    ASSERT_EQ(::write(fds[1], deck.data(), deck.size()), static_cast<ssize_t>(deck.size()));
    ::close(fds[1]);
    ImportRequest request;
    request.file = "-";
    request.name = "ANIMALS";
    // The import reads from the descriptor given here, so the test need not replace its own
    // standard input. The file name "-" selects this way of reading and appears in the plan as
    // "standard input".
    request.input = fds[0];
    const Outcome run = importList(request);
    ::close(fds[0]);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("Import of standard input (UTF-8):\n")) << run.out;
    EXPECT_EQ(dir.read("ANIMALS.DAT"), kAnimalsFile);
}

TEST(ImportList, FailsWithTheReasonAndWritesNothing) {
    ScratchDirectory dir;
    dir.write("blank.tsv", "#deck:Nothing\n\n\n");
    dir.write("odd.tsv", "#separator:Tilde\na~b\n");
    dir.write("russian.tsv", deckFixture("cyrillic.tsv"));
    dir.write("hebrew.tsv", "house\t\u05D1\u05D9\u05EA\nwater\t\u05DE\u05D9\u05DD\n");
    dir.write("english.csv", "dog,\ncat,\n");
    dir.write("w.tsv", numberedDeck(1, 120));
    // Where words were left out, the line about them comes before the line with the refusal, as
    // that is what explains an empty deck. The Russian deck fails because of withPcLetters; Hebrew
    // fails without any option.
    const struct {
        const char* what;
        std::string file;
        ImportOptions options;
        std::string err;
    } cases[] = {
        {"no words", "blank.tsv", {}, "lexbrio: blank.tsv holds no words\n"},
        {"a separator it cannot read",
         "odd.tsv",
         {},
         "lexbrio: odd.tsv: line 1: a separator \"Tilde\" it cannot read (one character, or tab, "
         "comma, semicolon, pipe, colon or space)\n"},
        {"every word in a script the PC cannot show, with --pc-letters", "russian.tsv",
         withPcLetters(),
         "russian.tsv: 3 words left out: written in letters the PC cannot show (lines 1, 2, "
         "3)\nlexbrio: russian.tsv: its texts are in a script the PC's character set cannot "
         "show\n"},
        {"every word in a script no text may hold",
         "hebrew.tsv",
         {},
         "hebrew.tsv: 2 words left out: written in a right-to-left script, which Lexbrio cannot "
         "show yet (lines 1, 2)\nlexbrio: hebrew.tsv: its texts are written in a right-to-left "
         "script, which Lexbrio cannot show yet\n"},
        {"every word without its foreign text",
         "english.csv",
         {},
         "english.csv: 2 words left out: no foreign text (lines 1, 2)\n"
         "lexbrio: english.csv holds no words\n"},
        {"a column that is not there", "w.tsv", withColumns({{4, ""}, {1, ""}, std::nullopt}),
         "lexbrio: w.tsv: there is no column 4: no row has more than 3\n"},
        {"words beyond the deck", "w.tsv", withWords({121, 200}),
         "lexbrio: --words 121-200: w.tsv holds 120 words\n"},
    };
    // The cases share one directory, as none of them may change it. The count after the loop would
    // show a list file left by any of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome run = importing(c.file, "", c.options);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(namesIn(dir.path()).size(), 6u) << "no list file written";
}

TEST(ImportList, RefusesWhatIsPlainlyNotText) {
    ScratchDirectory dir;
    // The length is given because the bytes hold zeros: built from the literal alone, the string
    // would end at the first one. The text after them does not save the file, as its first bytes
    // already tell its kind.
    dir.write("deck.tsv.gz", std::string("\x1F\x8B\x08\0\0\0\0\0", 8) + "garbage\n");
    dir.write("picture.tsv", "\x89PNG\r\n\x1A\n" + std::string(100, '\0'));
    // The counts in the message follow from this deck: 9 bytes of the first row, 50 control bytes
    // and 11 bytes with the last row make 70. Tabs and line breaks are not counted among the 50.
    dir.write("noise.tsv", "dog\tHund\n" + std::string(50, '\x01') + "\ncat\tKatze\n");
    const struct {
        std::string file;
        std::string err;
    } cases[] = {
        {"deck.tsv.gz", "lexbrio: deck.tsv.gz: it is gzip-compressed data, not a text deck\n"},
        {"picture.tsv", "lexbrio: picture.tsv: it is a PNG picture, not a text deck\n"},
        {"noise.tsv",
         "lexbrio: noise.tsv: it is not text: 50 of its first 70 bytes are zero bytes or control "
         "characters\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome run = importing(c.file, "W");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(namesIn(dir.path()).size(), 3u) << "no list file written";
}

// Without --force each list takes only a free name, still free when it is put in place: a file
// that appears meanwhile is kept, and the lists this import had made are removed again.
TEST(ImportList, AFileThatAppearsMeanwhileIsKeptAndNothingIsLeft) {
    // The 120 words make three lists, and the file appears at each of their places in turn. At the
    // last place, the two lists before it may not stay either.
    for (const std::string intruder : {"W.DAT", "W-2.DAT", "W-3.DAT"}) {
        SCOPED_TRACE(intruder);
        ScratchDirectory dir;
        dir.write("w.tsv", numberedDeck(1, 120));
        ImportRequest request;
        request.file = "w.tsv";
        request.name = "W";
        // Runs after the names were found free and before the lists are put in place, the gap in
        // which another program could take a name.
        request.beforeCommit = [&] { dir.write(intruder, "someone else's"); };
        const Outcome run = importList(request);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.ends_with("lexbrio: " + intruder +
                                      " appeared while the lists were written: it is kept, and "
                                      "no list of this import is left\n"))
            << run.err;
        EXPECT_EQ(dir.read(intruder), "someone else's");
        std::vector<std::string> names = namesIn(dir.path());
        // The names are sorted so that the comparison does not hang on the order of the directory
        // listing; capital letters come before small ones.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{intruder, "w.tsv"}));
    }
}

// The plan and the changes are complete, and given to be printed, before anything is written.
TEST(ImportList, GivesThePlanBeforeAnythingIsWritten) {
    ScratchDirectory dir;
    // The long word is the 61st, so it starts a second list and gives the changes one line to
    // report.
    dir.write("w.tsv", numberedDeck(1, 60) + "x\t" + std::string(30, 'f') + "\n");
    ImportRequest request;
    request.file = "w.tsv";
    CommandResult seen;
    std::vector<std::string> namesThen;
    // Copies what has been told so far and then empties it, as a caller would after printing it.
    // What the import returns can then hold just the lines added later, one for each list written.
    request.beforeWriting = [&](CommandResult& soFar) {
        seen = soFar;
        namesThen = namesIn(dir.path());
        soFar.out.clear();
        soFar.err.clear();
    };
    const Outcome run = importList(request);
    EXPECT_EQ(run.status, 0) << run.err;
    // At the time of the callback the directory held the deck alone, although two lists were about
    // to be made.
    EXPECT_EQ(namesThen, std::vector<std::string>{"w.tsv"});
    EXPECT_TRUE(contains(seen.out, "61 words make 2 lists: w.DAT, w-2.DAT\n")) << seen.out;
    EXPECT_EQ(seen.err, "w.tsv: 1 text cut to 26 cells (line 61)\n");
    EXPECT_EQ(run.out,
              "w.DAT: 50 words, title \"w (1/2)\"\nw-2.DAT: 11 words, title \"w (2/2)\"\n");
    EXPECT_EQ(run.err, "");
}

// With --force every list is written before any is put in place: a failure on a later one
// leaves the first as it was.
TEST(ImportList, ForcedFailureOnALaterListLeavesEveryOldFile) {
    ScratchDirectory dir;
    // The second list's words are longer, so its file alone outgrows the limit.
    std::string deck = numberedDeck(1, 50);
    for (int n = 51; n <= 100; ++n) {
        deck += std::string(20, 'e') + std::to_string(n) + "\t" + std::string(20, 'f') + "\n";
    }
    dir.write("w.tsv", deck);
    dir.write("W.DAT", "old first");
    dir.write("W-2.DAT", "old second");
    // The title's capital does not matter here: "w (1/2)" and "W (1/2)" are equally long, and the
    // length is all that is used.
    const std::size_t firstSize = numberedListFile("w (1/2)", 1, 50).size();
    Outcome run;
    {
        // The limit leaves 100 bytes above the first list, so that one can be written whole, while
        // the longer words of the second go beyond it. It ends with the block, before the files
        // are compared and the import is tried again.
        const FileSizeLimit limit(firstSize + 100);
        run = importing("w.tsv", "W", forced());
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.ends_with("lexbrio: could not save W-2.DAT: File too large; no list was written\n"))
        << run.err;
    EXPECT_EQ(dir.read("W.DAT"), "old first");
    EXPECT_EQ(dir.read("W-2.DAT"), "old second");
    // The three names are the deck and the two old lists. A temporary file left from the failed
    // writing would be a fourth.
    EXPECT_EQ(namesIn(dir.path()).size(), 3u) << "no temporary left";

    // The same import without the limit replaces the old lists, so it was the limit and nothing
    // else in the deck that stopped the first attempt.
    const Outcome again = importing("w.tsv", "W", forced());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(dir.read("W.DAT"), numberedListFile("W (1/2)", 1, 50));
}

// A failed write takes back the directory made for the lists; when it cannot, the message
// names the directory left and why.
TEST(ImportList, AFailedWriteSaysWhenItsDirectoryCannotBeRemoved) {
    ScratchDirectory dir;
    dir.write("w.tsv", numberedDeck(1, 60));
    // The empty directory comes first, because that pass leaves nothing behind and the second can
    // make the directory anew. In the second pass the extra file keeps it from being removed.
    for (const bool foreignFile : {false, true}) {
        SCOPED_TRACE(foreignFile ? "another file put in the directory" : "the directory empty");
        ImportRequest request;
        request.file = "w.tsv";
        request.name = "W";
        request.options.into = "lists";
        request.beforeWriting = [&](CommandResult&) {
            if (foreignFile) {
                dir.write("lists/other", "x");
            }
        };
        Outcome run;
        {
            // The 50 words of the first list need far more than 100 bytes, so the writing fails at
            // once, on W.DAT.
            const FileSizeLimit limit(100);
            run = importList(request);
        }
        EXPECT_EQ(run.status, 1);
        const std::string expected =
            "lexbrio: could not save lists/W.DAT: File too large; no list was written" +
            std::string(foreignFile ? "; lists could not be removed (Directory not empty)" : "") +
            "\n";
        EXPECT_TRUE(run.err.ends_with(expected)) << run.err;
        // The directory remains exactly when it holds the other file: a failed import takes back
        // what it made and leaves what it did not.
        EXPECT_EQ(fs::exists("lists"), foreignFile);
    }
}

// A dry run tells the plan and the first five words as a list file would hold them, and
// writes nothing.
TEST(ImportList, ADryRunShowsTheFirstWordsAndWritesNothing) {
    ScratchDirectory dir;
    // The literals are split where a letter after a hex escape would be read as part of it. The
    // fifth row holds a backslash and a t, not a tab, and must stay so; its foreign text holds a
    // real escape byte.
    dir.write("w.csv",
              "English,Foreign,Plural\n"
              "the dog,le chien,les chiens\n"
              "a very long English text here,x,\n"
              "it\xE2\x80\x99s,c\xE2\x80\x99"
              "est,\n"
              "tab\\there,\"a\x1b"
              "b\",\n"
              "five,cinq,\n"
              "six,six,\n");
    ImportOptions options;
    options.dryRun = true;
    const Outcome run = importing("w.csv", "W", options);
    EXPECT_EQ(run.status, 0) << run.err;
    // The columns are 26 cells wide with one space between, so the cut English text fills its
    // column exactly. The escape byte shows as an arrow. The sixth word counts among the words but
    // is not shown.
    EXPECT_EQ(run.out,
              "Import of w.csv (UTF-8):\n"
              "  separator:  comma, found in the first lines\n"
              "  English:    column 1, \"English\"\n"
              "  foreign:    column 2, \"Foreign\"\n"
              "  plural:     column 3, \"Plural\"\n"
              "  header row: line 1, skipped\n"
              "  title:      \"W\", from the lists' name\n"
              "6 words make 1 list: W.DAT\n"
              "The first 5 words as they would be stored:\n"
              "  English                    foreign                    plural\n"
              "  the dog                    le chien                   les chiens\n"
              "  a very long English text h x\n"
              "  it\u2019s                       c\u2019est\n"
              "  tab\\there                  a\xE2\x86\x90"
              "b\n"
              "  five                       cinq\n"
              "Nothing was written: a dry run.\n");
    EXPECT_EQ(run.err, "w.csv: 1 text cut to 26 cells (line 3)\n");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"w.csv"});
}

// A dry run meets the refusals a real import would, and says them.
TEST(ImportList, ADryRunIsRefusedAsTheImportWouldBe) {
    ScratchDirectory dir;
    dir.write("w.tsv", numberedDeck(1, 3));
    // The deck is named without a list name, so the list would be w.DAT, the very file that is
    // there already.
    dir.write("w.DAT", "old");
    ImportOptions options;
    options.dryRun = true;
    const Outcome run = importing("w.tsv", "", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lexbrio: w.DAT exists; use --force to replace it\n");
    EXPECT_EQ(dir.read("w.DAT"), "old");
}

// An earlier import that made more lists leaves some beside this one's: the plan names them,
// and none is removed.
TEST(ImportList, NamesTheListsOfAnEarlierImportItLeaves) {
    ScratchDirectory dir;
    dir.write("w.tsv", numberedDeck(1, 60));
    // The 60 words make W.DAT and W-2.DAT, so numbers from 3 on are left over from before. The
    // ending counts in either case, but a zero before the number, a letter in its place or a
    // further ending makes it another file. They are named by number, 10 after 7.
    for (const char* name :
         {"W-3.DAT", "W-7.DAT", "W-10.dat", "W-07.DAT", "W-x.DAT", "WW.DAT", "W-3.DAT.txt"}) {
        dir.write(name, "earlier");
    }
    const Outcome run = importing("w.tsv", "W");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.out,
                         "  Left as they are beside them: W-3.DAT, W-7.DAT, W-10.dat (they are "
                         "not removed)\n"))
        << run.out;
    for (const char* name : {"W-3.DAT", "W-7.DAT", "W-10.dat"}) {
        EXPECT_EQ(dir.read(name), "earlier") << name;
    }
}

// At most 200 list files in a directory: the chooser shows no more. An import that would leave
// more is refused before anything is written, and says how to go on.
TEST(ImportList, RefusesToLeaveMoreListFilesThanTheChooserShows) {
    ScratchDirectory dir;
    writeListFiles(dir, 190, kAnimalsFile);
    // 600 words make 12 lists, and with the 190 others that is 202, two above the limit. The old
    // W-2.DAT is one of the 12 and so not one of the others.
    dir.write("w.tsv", numberedDeck(1, 600));
    dir.write("W-2.DAT", "old");  // replaced with --force, so not counted twice

    const Outcome refused = importing("w.tsv", "W", forced());
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "lexbrio: the import would leave 202 list files in the current directory (its 12 "
              "lists and 190 others); Load and Remove show at most 200.\n"
              "lexbrio: --into DIR makes the lists in a directory of their own; or --words 1-500 "
              "imports the words that make 10 lists here.\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(dir.read("W-2.DAT"), "old");
    // The 190 lists, the deck and the old W-2.DAT: the refusal came before any new name was made.
    EXPECT_EQ(namesIn(dir.path()).size(), 192u);

    // The ways out it names: the first 500 words, here ...
    ImportOptions some = forced();
    // The directory has room for 200 - 190 = 10 lists, and ten lists of 50 words are the first
    // 500, the range the refusal named.
    some.words = WordRange{1, 500};
    const Outcome partly = importing("w.tsv", "W", some);
    EXPECT_EQ(partly.status, 0) << partly.err;
    EXPECT_TRUE(contains(partly.out,
                         "Words 1-500 of 600 make 10 lists: W.DAT, W-2.DAT, ..., "
                         "W-10.DAT\n"))
        << partly.out;
    // The title says 12 although ten lists were made: it gives the place in the whole deck, so the
    // other words can be imported later under fitting titles.
    EXPECT_EQ(dir.read("W-10.DAT"), numberedListFile("W (10/12)", 451, 500));

    // ... and all of them in a directory made for them.
    ImportOptions elsewhere;
    // The new directory holds no lists yet, so its 12 are the only ones counted. Force is not
    // needed there either, as no name is taken.
    elsewhere.into = "lists";
    const Outcome into = importing("w.tsv", "W", elsewhere);
    EXPECT_EQ(into.status, 0) << into.err;
    EXPECT_TRUE(contains(into.out, "  lists is made for them\n")) << into.out;
    EXPECT_EQ(dir.read("lists/W-12.DAT"), numberedListFile("W (12/12)", 551, 600));
    EXPECT_EQ(namesIn(dir.path() / "lists").size(), 12u);
}

// A deck too large for any one directory: --into alone is no way out.
TEST(ImportList, ADeckOfMoreThanTwoHundredListsNeedsWords) {
    ScratchDirectory dir;
    // 10060 words are 201 full lists and one of ten words, 202 in all. An empty directory has room
    // for 200, and so the range offered ends at 200 * 50 = 10000.
    dir.write("w.tsv", numberedDeck(1, 10060));
    ImportOptions elsewhere;
    elsewhere.into = "lists";
    const Outcome run = importing("w.tsv", "W", elsewhere);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "lexbrio: the import would leave 202 list files in lists (its 202 lists); Load and "
              "Remove show at most 200.\n"
              "lexbrio: --words 1-10000 imports the words that make the first 200 lists.\n");
    EXPECT_FALSE(fs::exists("lists")) << "the directory is made only for a real import";
}

// --words takes its range of the deck's words; the lists are numbered and titled by their
// place in the whole deck.
TEST(ImportList, WordsAreNumberedByTheirPlaceInTheWholeDeck) {
    const struct {
        WordRange range;
        // Lists break at the same words as in a whole import. Words 230 to 280 cross the break
        // after 250 and give list 5 with 21 words and list 6 with 30; starting afresh at 230 would
        // have put them in other files.
        std::vector<std::pair<std::string, std::string>> files;  // name, bytes
    } cases[] = {
        {{201, 250}, {{"W-5.DAT", numberedListFile("T (5/6)", 201, 250)}}},
        {{230, 280},
         {{"W-5.DAT", numberedListFile("T (5/6)", 230, 250)},
          {"W-6.DAT", numberedListFile("T (6/6)", 251, 280)}}},
        {{251, 9999}, {{"W-6.DAT", numberedListFile("T (6/6)", 251, 290)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.range.first) + "-" + std::to_string(c.range.last));
        ScratchDirectory dir;
        dir.write("w.tsv", numberedDeck(1, 290, "#deck:T\n"));
        ImportOptions options;
        // A range may end beyond the deck if it starts inside it: 251-9999 is taken as 251-290.
        options.words = c.range;
        const Outcome run = importing("w.tsv", "W", options);
        EXPECT_EQ(run.status, 0) << run.err;
        for (const auto& [name, bytes] : c.files) {
            EXPECT_EQ(dir.read(name), bytes) << name;
        }
        // The one more is the deck, so this also shows that lists outside the range were not
        // written.
        EXPECT_EQ(namesIn(dir.path()).size(), c.files.size() + 1);
    }
}

TEST(ImportList, IntoAPlaceThatIsNoDirectoryIsRefused) {
    ScratchDirectory dir;
    dir.write("w.tsv", numberedDeck(1, 3));
    dir.write("taken", "a file");
    // The link's name exists but its target does not. The message names the target, as "no such
    // file" alone would puzzle somebody who sees the link in the directory.
    fs::create_symlink("gone", "dangling");
    const struct {
        std::string into;
        std::string err;
    } cases[] = {
        {"taken", "lexbrio: cannot make the lists in taken: Not a directory\n"},
        {"none/lists", "lexbrio: cannot make none/lists: No such file or directory\n"},
        {"taken/lists", "lexbrio: cannot make the lists in taken/lists: Not a directory\n"},
        {"dangling",
         "lexbrio: cannot make the lists in dangling: it is a symbolic link to gone, which does "
         "not exist\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.into);
        ImportOptions options;
        options.into = c.into;
        const Outcome run = importing("w.tsv", "", options);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
    }
    // The deck, the file and the link, as before: no directory was made, not even the missing
    // parent of none/lists.
    EXPECT_EQ(namesIn(dir.path()).size(), 3u);
}

// A name's control bytes never reach the terminal: the file and the column names are shown
// with "?".
TEST(ImportList, ShowsNamesWithControlBytesSafely) {
    ScratchDirectory dir;
    // On a terminal this sequence changes the colour of the text, so a name shown as it is would
    // act on the learner's screen.
    const std::string file = "w\x1b[31m.tsv";
    dir.write(file,
              "#columns:English\tF\x1b"
              "x\ndog\tchien\n");
    // A name for the list is given because the one taken from this file would hold the escape byte
    // and be refused.
    const Outcome run = importing(file, "W");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string all = run.out + run.err;
    // Searches both texts together for an escape or bell byte; a hit in either fails, and the
    // output is shown.
    EXPECT_EQ(all.find_first_of("\x1b\x07"), std::string::npos) << all;
    EXPECT_TRUE(run.out.starts_with("Import of w?[31m.tsv (UTF-8):\n")) << run.out;
    EXPECT_TRUE(contains(run.out, "  foreign:    column 2, \"F?x\"\n")) << run.out;
    EXPECT_TRUE(contains(run.out, "\nW.DAT: 1 word, title \"W\"\n")) << run.out;
}

// A control byte in the lists' name, given, taken from FILE's name or in --into, is refused as
// Create's file-name line refuses it, before anything is written; shown as "?".
TEST(ImportList, RefusesANameWithAControlByte) {
    ScratchDirectory dir;
    dir.write("w.tsv", "dog\tchien\n");
    dir.write("w\x1b[31m.tsv", "dog\tchien\n");
    // The rows add what was wrong in front: the name, where it came from, or the option. When the
    // name came from the deck's own file, the message ends by asking for a name.
    const std::string refused = "holds a control character, which a list's name cannot hold";
    const struct {
        const char* what;
        std::string file;
        std::string name;
        std::string into;
        std::string err;
    } cases[] = {
        {"an escape sequence", "w.tsv", "a\x1b[31mb", "", "the name \"a?[31mb\" " + refused},
        {"a line break", "w.tsv", "two\nlines", "", "the name \"two?lines\" " + refused},
        {"a bell", "w.tsv", "ring\x07", "", "the name \"ring?\" " + refused},
        {"a tab in a directory of NAME", "w.tsv", "sub\tdir/W", "",
         "the name \"sub?dir/W\" " + refused},
        {"from FILE's name", "w\x1b[31m.tsv", "", "",
         "the name \"w?[31m\", from w?[31m.tsv, " + refused + "; give NAME"},
        {"in --into", "w.tsv", "W", "li\x1bsts", "the directory \"li?sts\" of --into " + refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportOptions options;
        options.into = c.into;
        const Outcome run = importing(c.file, c.name, options);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "lexbrio: " + c.err + "\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(namesIn(dir.path()).size(), 2u) << "nothing was written";
}

// export then import: the very same bytes as a list file loaded and saved again, for the
// lists Load accepts: accented letters, empty plurals, 50 words, texts of spaces and more.
TEST(ExportThenImport, GivesBackTheListFileByteForByte) {
    std::vector<std::string> files;
    // The fixtures include lists that cannot be loaded, such as the truncated one. They are
    // collected like the rest and passed over in the loop below.
    for (const auto& entry : fs::directory_iterator(listFixture(""))) {
        files.push_back(fileBytes(entry.path()));
    }
    // These texts could be mistaken for something else on the way: a word starting with "#",
    // quotes, a tab inside a field, texts of one space, an empty title. The last list's title
    // looks like a part of an import, but exported alone it must keep its number.
    const std::vector<WordList> lists = {
        makeList("Caf\x82 cr\x8Ame", {{"coffee", "caf\x82", "caf\x82s"}, {"sheep", "mouton", ""}}),
        numberedList(50, "Fifty words"),
        makeList("\x8E\x99\x9A",
                 {{"#hash", "\"quoted\"", "tab\there"}, {" space", "\x01\xff", ""}}),
        makeList("", {{"an empty title", "the file's name", "is not taken"}}),
        makeList(" Spaces ", {{" ", " ", " "}, {"an empty foreign text", "", ""}}),
        makeList(std::string(80, 'T'), {{std::string(26, 'e'), std::string(26, 'f'), ""}}),
        makeList("Part (2/3)", {{"a", "b", "c"}}),
    };
    for (const WordList& list : lists) {
        files.push_back(listFileBytes(list));
    }
    int roundTrips = 0;
    for (const std::string& bytes : files) {
        WordList loaded;
        if (!readListBytes(loaded, bytes).whole()) {
            continue;
        }
        // The comparison is with the list saved again and not with the first bytes, because a file
        // can load well and still be laid out differently from how it would be saved.
        const std::string saved = listFileBytes(loaded);
        WordList again;
        if (!readListBytes(again, saved).whole() || !wordListDifference(again, loaded).empty()) {
            continue;  // a save that does not read back as it was: nothing to compare with
        }
        SCOPED_TRACE(loaded.title);
        ScratchDirectory dir;
        dir.write("LIST.DAT", bytes);
        const Outcome exported = exportLists({"LIST.DAT"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        dir.write("list.txt", exported.out);
        const Outcome imported = importing("list.txt", "AGAIN");
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.err, "");
        EXPECT_EQ(dir.read("AGAIN.DAT"), saved);
        ++roundTrips;
    }
    // The made lists alone can give no more round trips than there are of them, so a higher count
    // needs at least one fixture that went all the way.
    EXPECT_GT(roundTrips, static_cast<int>(lists.size())) << "the fixtures were not found";
}

// The lists of one import, exported together, import again as the very same files.
TEST(ExportThenImport, TheListsOfOneImportComeBackTogether) {
    ScratchDirectory dir;
    // The import cuts the title to 74 letters to fit " (1/3)". The export drops that number, and
    // the second import adds it again to 74 letters, 80 in all, so nothing is cut and its error
    // text stays empty.
    dir.write("big.tsv", numberedDeck(1, 120, "#deck:" + std::string(80, 'T') + "\n"));
    ASSERT_EQ(importing("big.tsv", "BIG").status, 0);
    const Outcome exported = exportLists({"BIG.DAT", "BIG-2.DAT", "BIG-3.DAT"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    dir.write("again.txt", exported.out);
    const Outcome imported = importing("again.txt", "AGAIN");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    // The first list has no number, so the empty part stands for AGAIN.DAT and BIG.DAT.
    for (const char* part : {"", "-2", "-3"}) {
        EXPECT_EQ(dir.read(std::string("AGAIN") + part + ".DAT"),
                  dir.read(std::string("BIG") + part + ".DAT"))
            << part;
    }
}

}  // namespace

// What the plan says of what the reading could not know, or did for the learner.
TEST(ImportList, ThePlanTellsTheShapesItFoundAndTheOptionsThatChangeThem) {
    ScratchDirectory dir;
    for (const char* file :
         {"pairs_with_marks.txt", "german_plurals.tsv", "german_nouns.tsv", "anki_two_decks.txt"}) {
        dir.write(file, deckFixture(file));
    }
    dir.write("kurs.csv",
              "Kurs;Spanisch;Deutsch;ID\nA1;el perro;der Hund;A20001\nA1;el gato;die Katze;A20002\n"
              "A1;la casa;das Haus;A20003\nA1;la mesa;der Tisch;A20004\nA1;el a\xC3\xB1o;das "
              "Jahr;A20005\n");
    // The third column names Anki decks. Both lie under Polish, which becomes the title; the
    // fixture with two decks that share no parent falls back to the lists' name instead.
    dir.write("sub.txt",
              "#separator:tab\n#deck column:3\ne\tf\tPolish::Food\ng\th\tPolish::Town\n");
    ImportOptions stripped;
    stripped.deck.stripMarks = true;
    ImportOptions kept;
    kept.deck.pluralsAsTheyStand = true;
    const struct {
        // A file may come up several times with different options, so the same deck shows both
        // what the plan offers and what it says once the option is taken.
        const char* file;
        ImportOptions options;
        std::string line;
    } cases[] = {
        {"pairs_with_marks.txt", {}, "  separator:  \"/\", one on every line\n"},
        {"pairs_with_marks.txt",
         {},
         "  marks:      most texts of column 1 end in a gender or number mark, such as (f); "
         "--strip-marks leaves them out\n"},
        {"pairs_with_marks.txt", stripped,
         "  marks:      left out of column 1, as --strip-marks says\n"},
        {"german_plurals.tsv",
         {},
         "  plurals:    column 2, \"Plural\" holds endings: each plural made from the foreign "
         "word (Baum, \xC2\xA8-e: B\xC3\xA4ume); --plurals-as-they-stand keeps them\n"},
        {"german_plurals.tsv", kept,
         "  plurals:    the endings of column 2, \"Plural\" as they stand, as "
         "--plurals-as-they-stand says\n"},
        {"german_nouns.tsv",
         {},
         "  nouns:      the foreign texts are nouns as dictionaries write them (der Mann, "
         "\xC2\xA8-er): the word is taken before the comma, the plural made from its ending\n"},
        {"anki_two_decks.txt",
         {},
         "  title:      \"anki_two_decks\", from the lists' name: the words are of decks with "
         "no common parent\n"},
        {"sub.txt",
         {},
         "  title:      \"Polish\", from Anki's deck column: the parent of the words' decks\n"},
        {"kurs.csv",
         {},
         "  languages:  no column is English: \"Spanisch\", \"Deutsch\" name languages; German, "
         "the language of the names, stands in English's place\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ImportOptions options = c.options;
        // A dry run tells the same plan without writing, so a deck can be planned again without
        // meeting its own list from an earlier row.
        options.dryRun = true;
        const Outcome run = importing(c.file, "", options);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(contains(run.out, c.line)) << run.out;
    }
}

// A deck no separator splits: the plan shows it, and the refusal names the way on.
TEST(ImportList, SaysWhenNoSeparatorSplitsTheLines) {
    ScratchDirectory dir;
    std::string deck;
    for (int n = 1; n <= 30; ++n) {
        deck += "word" + std::to_string(n) + "\n";
    }
    dir.write("one.txt", deck);
    const Outcome run = importing("one.txt");
    EXPECT_EQ(run.status, 1);
    // Unlike refusals that leave standard output empty, this one comes with the plan, since the
    // plan shows how the lines were read and which option would change that.
    EXPECT_EQ(run.out,
              "Import of one.txt (UTF-8):\n"
              "  separator:  none: no separator splits the lines\n"
              "  English:    column 1\n"
              "  foreign:    none\n"
              "  plural:     none\n"
              "  header row: none\n"
              "  The columns are a guess: no column names chose them; --columns E,F[,P] "
              "chooses others.\n");
    EXPECT_EQ(run.err,
              "lexbrio: one.txt: found no separator: every line is one text; --separator names "
              "one\n");

    // Any one character separates, when named.
    dir.write("pairs.txt", "chien~dog\nchat~cat\n");
    ImportOptions tilde;
    tilde.deck.separator = '~';
    EXPECT_EQ(importing("pairs.txt", "", tilde).status, 0);
    WordList read;
    ASSERT_TRUE(readListFile(read, "pairs.DAT").whole());
    EXPECT_EQ(std::string(read.entries[1].foreign), "cat");
}

// With --words, the summary is the part's: its words' changes and lines alone; and the part
// holds what a whole import puts in its list, the repeats left out first.
TEST(ImportList, APartTellsItsOwnChangesAndHoldsWhatTheWholeImportWouldPutThere) {
    ScratchDirectory dir;
    std::string deck;
    for (int n = 1; n <= 120; ++n) {
        const std::string word = "w" + std::to_string(n) + "\tf" + std::to_string(n) + "\n";
        deck += word;
        if (n % 10 == 0) {
            deck += word;                            // the same word again
            deck += "w" + std::to_string(n) + "\n";  // a row too short
        }
    }
    dir.write("w.tsv", deck);
    // Words 51 to 100 are counted without the repeats and short rows. They hold five of the tens,
    // hence five of each kind in the summary, where the whole deck has twelve repeats.
    const Outcome part = importing("w.tsv", "P", withWords({51, 100}));
    EXPECT_EQ(part.status, 0) << part.err;
    EXPECT_EQ(part.err,
              "w.tsv: 5 words left out: their rows have fewer than the deck's 2 fields (lines "
              "72, 84, 96, ...)\n"
              "w.tsv: 5 words left out: the same as earlier ones (lines 71, 83, 95, ...)\n");
    EXPECT_TRUE(contains(part.out, "Words 51-100 of 120 make 1 list: P-2.DAT\n")) << part.out;

    const Outcome whole = importing("w.tsv", "W");
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_TRUE(contains(whole.err, "w.tsv: 12 words left out: the same as earlier ones"))
        << whole.err;
    WordList ofPart;
    WordList ofWhole;
    ASSERT_TRUE(readListFile(ofPart, "P-2.DAT").whole());
    ASSERT_TRUE(readListFile(ofWhole, "W-2.DAT").whole());
    ASSERT_EQ(ofPart.wordCount, 50);
    ASSERT_EQ(ofWhole.wordCount, 50);
    // If repeats were left out after the range was taken, the part would start or end at other
    // words than the second list of the whole import.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(std::string(ofPart.entries[i].english), std::string(ofWhole.entries[i].english));
    }
    EXPECT_EQ(std::string(ofPart.entries[0].english), "w51");
}

// The refusals say what to do: the size and the limit; a row with fewer fields says so.
TEST(ImportList, RefusalsAndLeftOutRowsSayWhatToDo) {
    ScratchDirectory dir;
    { std::ofstream big(dir.path() / "big.txt"); }
    // Sets the length without writing the bytes one by one. 17,000,000 is just above the limit of
    // 16 * 1024 * 1024 = 16,777,216.
    fs::resize_file(dir.path() / "big.txt", 17'000'000);
    const Outcome tooLarge = importing("big.txt");
    EXPECT_EQ(tooLarge.status, 1);
    EXPECT_EQ(tooLarge.err,
              "lexbrio: big.txt: it is too large to be a word list: 17,000,000 bytes, and import "
              "takes at most 16 MiB (16,777,216 bytes); split it into parts (split -C 16M FILE) "
              "and import each\n");

    dir.write("short.tsv", "a\tb\tc\td\te\nf\tg\th\nk\tl\tm\tn\to\n");
    // English is column 1 and foreign column 5, so the second row, with three fields, has no
    // foreign text. The other two rows are imported, and the status stays 0.
    ImportOptions verbose = withColumns({{1, ""}, {5, ""}, std::nullopt});
    verbose.verbose = true;
    const Outcome shortRow = importing("short.tsv", "", verbose);
    EXPECT_EQ(shortRow.status, 0) << shortRow.err;
    // Verbose puts a line for the word, with its own count of fields, before the summary, which
    // gives the deck's count and the line in brackets.
    EXPECT_EQ(shortRow.err,
              "short.tsv:2: word left out: its row has 3 fields, the deck's 5\n"
              "short.tsv: 1 word left out: its row has fewer than the deck's 5 fields (line 2)\n");
}

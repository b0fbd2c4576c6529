// The list commands on list files in a scratch directory: export, import and check, and an
// export imported again giving back the very same list file.
#include "app/list_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/headless.h"
#include "support/word_lists.h"
#include "wordlist/list_file.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

using Outcome = CommandResult;

Outcome exporting(const std::string& name) {
    return exportList(name);
}

Outcome importing(const std::string& file, const std::string& name = "", bool force = false) {
    return importList(file, name, force);
}

Outcome checking(const std::vector<std::string>& names) {
    return checkLists(names);
}

TEST(ExportList, WritesTheListAsFlashcardText) {
    ScratchDirectory dir;
    dir.write("ANIMALS.DAT", kAnimalsFile);
    const Outcome run = exporting("ANIMALS.DAT");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "#separator:tab\n#html:false\n#columns:English\tForeign\tPlural\n#deck:Animals\n"
              "dog\tchien\tchiens\nsheep\tmouton\t\n");
    EXPECT_EQ(run.err, "");
}

TEST(ExportList, AListThatCannotBeLoadedGivesLoadsReason) {
    ScratchDirectory dir;
    dir.write("SHORT.DAT", fileBytes(listFixture("TRUNCATED.DAT")));
    const struct {
        const char* name;
        std::string err;
    } cases[] = {
        {"NONE.DAT", "lexbrio: could not load NONE.DAT: No such file or directory\n"},
        {"SHORT.DAT", "lexbrio: could not load SHORT.DAT: it ends in word 2 of 2\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = exporting(c.name);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(CheckLists, SaysWhatEachFileHoldsOrWhyNot) {
    ScratchDirectory dir;
    dir.write("ANIMALS.DAT", kAnimalsFile);
    dir.write("ONE.DAT", "Caf\x82\x1b\r\n1a\r\nb\r\nc\r\n");
    dir.write("SHORT.DAT", fileBytes(listFixture("TRUNCATED.DAT")));

    const Outcome whole = checking({"ANIMALS.DAT", "ONE.DAT"});
    EXPECT_EQ(whole.status, 0);
    // The title's bytes as their glyphs: an escape byte reaches the terminal as its arrow.
    EXPECT_EQ(whole.out,
              "ANIMALS.DAT: 2 words, title \"Animals\"\n"
              "ONE.DAT: 1 word, title \"Caf\xC3\xA9\xE2\x86\x90\"\n");

    const Outcome mixed = checking({"SHORT.DAT", "ANIMALS.DAT", "NONE.DAT"});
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        dir.write(c.file, c.text);
        const Outcome run = importing(c.file, c.name);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(dir.read(c.written), c.bytes);
        EXPECT_NE(run.out.find(c.written + ": 2 words"), std::string::npos) << run.out;
    }
}

TEST(ImportList, SplitsMoreThanFiftyWordsIntoNumberedLists) {
    ScratchDirectory dir;
    std::string text = "#deck:" + std::string(77, 'T') + "\n";
    for (const Word& word : numberedWords(120)) {
        text += word.english + "\t" + word.foreign + "\t" + word.plural + "\n";
    }
    dir.write("big.tsv", text);

    const Outcome run = importing("big.tsv", "BIG");

    EXPECT_EQ(run.status, 0) << run.err;
    const std::string cutTitle = std::string(74, 'T');  // "(1/3)" and its space fit in 80
    const struct {
        const char* file;
        int first;
        int count;
        const char* part;
    } parts[] = {{"BIG.DAT", 1, 50, " (1/3)"},
                 {"BIG-2.DAT", 51, 50, " (2/3)"},
                 {"BIG-3.DAT", 101, 20, " (3/3)"}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.file);
        WordList read;
        ASSERT_TRUE(readListFile(read, part.file).whole());
        std::vector<Word> expected;
        for (int n = part.first; n < part.first + part.count; ++n) {
            expected.push_back(numberedWord(n));
        }
        EXPECT_EQ(dir.read(part.file), listFileBytes(makeList(cutTitle + part.part, expected)));
    }
    EXPECT_EQ(namesIn(dir.path()).size(), 4u) << "the three lists and the text, nothing else";
}

TEST(ImportList, ReportsEachChangeWithItsLine) {
    ScratchDirectory dir;
    dir.write("words.tsv", "dog\t" + std::string(30, 'f') + "\teuro \xE2\x82\xAC\n");
    const Outcome run = importing("words.tsv");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "words.tsv:1: foreign text cut to 26 characters\n"
              "words.tsv:1: plural text: 1 character the PC cannot show replaced by its nearest "
              "form\n");
    EXPECT_EQ(dir.read("words.DAT"),
              "words\r\n1dog\r\n" + std::string(26, 'f') + "\r\neuro EUR\r\n");
}

TEST(ImportList, NeverReplacesAListFileUnlessForced) {
    ScratchDirectory dir;
    std::string text;
    for (const Word& word : numberedWords(60)) {
        text += word.english + "\t" + word.foreign + "\n";
    }
    dir.write("w.tsv", text);
    dir.write("w-2.DAT", "old");

    const Outcome refused = importing("w.tsv");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "lexbrio: w-2.DAT exists; use --force to replace it\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "w.DAT")) << "all or nothing";
    EXPECT_EQ(dir.read("w-2.DAT"), "old");

    const Outcome forced = importing("w.tsv", "", true);
    EXPECT_EQ(forced.status, 0) << forced.err;
    WordList read;
    EXPECT_TRUE(readListFile(read, "w-2.DAT").whole());
    EXPECT_EQ(read.wordCount, 10);
}

TEST(ImportList, FailsWithTheReasonAndWritesNothing) {
    ScratchDirectory dir;
    dir.write("blank.tsv", "#deck:Nothing\n\n\n");
    dir.write("odd.tsv", "#separator:Tilde\na~b\n");
    dir.write("w.tsv", "a\tb\n");
    dir.write("russian.tsv", "dog\t\xD1\x81\xD0\xBE\xD0\xB1\xD0\xB0\xD0\xBA\xD0\xB0\n");
    const struct {
        const char* what;
        std::string file;
        std::string name;
        std::string err;
    } cases[] = {
        {"no such file", "none.tsv", "", "lexbrio: none.tsv: No such file or directory\n"},
        {"no words", "blank.tsv", "", "lexbrio: blank.tsv holds no words\n"},
        {"a separator it cannot read", "odd.tsv", "",
         "lexbrio: odd.tsv: line 1: a separator \"Tilde\" it cannot read (tab, comma, semicolon, "
         "pipe, colon or space)\n"},
        {"a name that would hide the list", "w.tsv", ".hidden",
         "lexbrio: A name starting with \".\" would hide the list from Load and Remove.\n"},
        {"every word in a script the PC cannot show", "russian.tsv", "",
         "russian.tsv:1: word left out: written in letters the PC cannot show\n"
         "lexbrio: russian.tsv: its texts are in a script the PC's character set cannot show\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome run = importing(c.file, c.name);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(namesIn(dir.path()).size(), 4u) << "no list file written";
}

// export then import: the very same bytes, for accented letters, empty plurals and 50 words.
TEST(ExportThenImport, GivesBackTheListFileByteForByte) {
    const std::vector<WordList> lists = {
        makeList("Caf\x82 cr\x8Ame", {{"coffee", "caf\x82", "caf\x82s"}, {"sheep", "mouton", ""}}),
        numberedList(50, "Fifty words"),
        makeList("\x8E\x99\x9A",
                 {{"#hash", "\"quoted\"", "tab\there"}, {" space", "\x01\xff", ""}}),
        makeList("", {{"an empty title", "the file's name", "is not taken"}}),
        makeList(" Spaces ", {{" ", " ", " "}, {"an empty foreign text", "", ""}}),
        makeList(std::string(80, 'T'), {{std::string(26, 'e'), std::string(26, 'f'), ""}}),
    };
    for (const WordList& list : lists) {
        SCOPED_TRACE(list.title);
        ScratchDirectory dir;
        ASSERT_TRUE(writeListFile(list, "LIST.DAT").saved);
        const Outcome exported = exporting("LIST.DAT");
        ASSERT_EQ(exported.status, 0) << exported.err;
        dir.write("list.txt", exported.out);
        const Outcome imported = importing("list.txt", "AGAIN");
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.err, "");
        EXPECT_EQ(dir.read("AGAIN.DAT"), dir.read("LIST.DAT"));
    }
}

}  // namespace

// Import of Anki packages and KDE vocabulary documents, through the package reader the build
// made: packages built here of each shape Anki writes (schema 11 with two note types, schema 18
// beside its placeholder, nested decks, cloze notes), hostile ones, and KDE documents.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/list_commands.h"
#include "base/number_text.h"
#include "decks/column_choice.h"
#include "packages/anki_fixtures.h"
#include "support/files.h"
#include "support/headless.h"
#include "support/imports.h"
#include "support/memory.h"
#include "wordlist/list_file.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

namespace fs = std::filesystem;

using PackageImport = WithPackageReader;

// Schema 11: a vocabulary type of English and Russian, a Japanese one named as Anki users
// name their fields, in two subdecks of one parent deck.
FixtureCollection twoNoteTypes() {
    FixtureCollection collection;
    // A type is its id, its name and its field names. The Japanese type has its English meaning
    // last, so taking fields by position would get the pair wrong.
    collection.types = {{11, "Vocab", {"English", "Russian"}},
                        {12, "Japanese", {"WordJA", "Kana", "MeaningEN"}}};
    // No note lies in Default, and the title shows that such a deck has no say: the parent is
    // sought among the decks that hold notes.
    collection.decks = {{1, "Default"}, {2, "Languages::Russian"}, {3, "Languages::Japanese"}};
    // A note is its type's id, its fields in the type's order and its deck's id. The two types
    // alternate here, while the imported list groups them by type: dog and cat from Vocab, then
    // dog and cat from Japanese. The third note carries markup, an entity and a sound reference
    // that must not reach the list.
    collection.notes = {{11, {"dog", "sobaka"}, 2},
                        {12, {"inu", "\xE3\x81\x84\xE3\x81\xAC", "dog"}, 3},
                        {11, {"<b>cat</b>&nbsp;", "koshka[sound:koshka.mp3]"}, 2},
                        {12, {"neko", "\xE3\x81\xAD\xE3\x81\x93", "cat"}, 3}};
    return collection;
}

TEST_F(PackageImport, ReadsEachNoteTypeByItsFieldNames) {
    // The 3 is the number of media files, which the plan reports back as not imported.
    dir.write("two.apkg", ankiPackage(twoNoteTypes(), 3));
    const CommandResult dry = importing("two.apkg", "T", dryRun());
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_TRUE(dry.out.starts_with(
        "Import of two.apkg (Anki package, collection.anki2, schema 11):\n"
        "  note type \"Vocab\", 2 notes:\n"
        "    English:  field 1, \"English\"\n"
        "    foreign:  field 2, \"Russian\"\n"
        "    plural:   none\n"
        "  note type \"Japanese\", 2 notes:\n"
        "    English:  field 3, \"MeaningEN\"\n"
        "    foreign:  field 1, \"WordJA\"\n"
        "    plural:   none\n"
        "  media:      3 files, not imported (a list holds no sound or picture)\n"
        "  title:      \"Languages\", from the parent deck of the notes' 2 decks\n"
        "4 words make 1 list: T.DAT\n"))
        << dry.out;
    // The opening and the closing b tag count as two. The non-breaking space is dropped from the
    // word as well, but has no message.
    EXPECT_EQ(dry.err,
              "two.apkg: 1 sound reference removed\ntwo.apkg: 2 formatting tags removed\n");

    const CommandResult run = importing("two.apkg", "T");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(listWords("T.DAT"),
              "title Languages\ndog|sobaka|\ncat|koshka|\ndog|inu|\ncat|neko|\n");
    // --words counts across the note types.
    ImportOptions some;
    // The numbers follow the grouped order, not the order of the notes in the collection: word 2
    // is cat|koshka, the last of Vocab, and word 3 is dog|inu, the first of Japanese.
    some.words = WordRange{2, 3};
    // The run before has already written T.DAT, so this one has to be allowed to replace it.
    some.force = true;
    const CommandResult part = importing("two.apkg", "T", some);
    EXPECT_EQ(part.status, 0) << part.err;
    EXPECT_NE(part.out.find("Words 2-3 of 4 make 1 list: T.DAT\n"), std::string::npos) << part.out;
    EXPECT_EQ(listWords("T.DAT"), "title Languages\ncat|koshka|\ndog|inu|\n");
}

// A package's changes are told by the notes they are in, not by lines.
TEST_F(PackageImport, TellsTheChangesByTheNotesTheyAreIn) {
    FixtureCollection collection;
    collection.types = {{1, "Basic", {"English", "German"}}};
    // The second note's foreign text is 30 cells wide, 4 more than the 26 that are kept. It stands
    // second so that the number in the message can be told from a count of one.
    collection.notes = {{1, {"dog", "Hund"}}, {1, {"long", std::string(30, 'l')}}};
    dir.write("n.apkg", ankiPackage(collection));
    ImportOptions options = dryRun();
    // Verbose output names the change in its note, and the summary line still follows. A dry run
    // gives these messages too, though it writes no list.
    options.verbose = true;
    const CommandResult run = importing("n.apkg", "N", options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "n.apkg: note 2: foreign text cut to 26 cells\n"
              "n.apkg: 1 text cut to 26 cells (note 2)\n");
}

// A field written as dictionaries write nouns gives the word and its plural; cloze notes taken
// with --columns have their gaps filled: the rules of text decks hold for every note type.
TEST_F(PackageImport, ReadsNounsAndClozeNotesAsTextDecksAre) {
    FixtureCollection collection;
    collection.types = {{1, "Deutsch", {"English", "German"}}, {2, "Cloze", {"Text", "English"}}};
    // The bytes C2 A8 are a diaeresis in UTF-8, the dictionary sign for an umlaut in the plural.
    // The four nouns cover umlaut with an ending (Mann, Männer), umlaut alone (Vater, Väter), an
    // ending alone (Mal, Male) and no change (Leben, Leben); the plural's article becomes "die" in
    // each.
    collection.notes = {{1, {"man", "der Mann, \xC2\xA8-er"}},
                        {1, {"father", "der Vater, \xC2\xA8-"}},
                        {1, {"time", "das Mal, -e"}},
                        {1, {"life", "das Leben, -"}},
                        {2, {"Die {{c1::Krankenpflegerin}} hilft.", "The nurse helps."}}};
    dir.write("n.apkg", ankiPackage(collection));
    const CommandResult run = importing("n.apkg", "N");
    EXPECT_EQ(run.status, 0) << run.err;
    // Four words from five notes: without a choice of columns the cloze note is left out. The
    // collection names no decks, so the title falls back on the list's name, N.
    EXPECT_EQ(listWords("N.DAT"),
              "title N\nman|der Mann|die M\xC3\xA4nner\nfather|der Vater|die V\xC3\xA4ter\n"
              "time|das Mal|die Male\nlife|das Leben|die Leben\n")
        << run.out;

    ImportOptions columns;
    std::string error;
    // The English column comes first in the choice and the foreign one second, which here is the
    // reverse of the field order in the note type.
    columns.deck.columns = parseColumnsChoice("English,Text", error);
    // Restricting the import to one type keeps the Deutsch notes, which have no field named Text,
    // out of the plan.
    columns.noteType = "Cloze";
    columns.force = true;
    const CommandResult cloze = importing("n.apkg", "N", columns);
    EXPECT_EQ(cloze.status, 0) << cloze.err;
    // The gap is replaced by its answer without the braces and the c1 mark. The foreign sentence
    // loses its full stop, while the English one keeps it.
    EXPECT_EQ(listWords("N.DAT"), "title N\nThe nurse helps.|Die Krankenpflegerin hilft|\n");
}

// Media may make a package larger than any deck: only its collection is read.
TEST_F(PackageImport, ReadsAPackageLargerThanADeckForItsMedia) {
    // Random bytes hardly compress, so the archive stays about as large as the sound in it; 17 MiB
    // of zeros would shrink to almost nothing. The fixed seed gives the same package on each run.
    std::mt19937 random(27);
    std::string sound(17 << 20, '\0');
    for (char& byte : sound) {
        byte = static_cast<char>(random());
    }
    // In a package, media files are stored under numbers, and the member "media" maps them to
    // their names. The plan counts 1 file, so the map itself is not taken for media.
    dir.write("big.apkg", zipArchive({{"collection.anki2", collectionFile(twoNoteTypes())},
                                      {"0", sound},
                                      {"media", "{\"0\": \"koshka.mp3\"}"}}));
    // This guards the premise of the test: a package that came out under 16 MiB would pass without
    // showing anything about large ones.
    ASSERT_GT(fs::file_size("big.apkg"), 16u << 20);
    const CommandResult run = importing("big.apkg", "B", dryRun());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("  media:      1 file, not imported"), std::string::npos) << run.out;
}

// Schema 18 beside the placeholder: the placeholder's one note is never read; decks nested in
// schema 18's way (levels joined by 0x1F) are a parent deck and its subdeck.
TEST_F(PackageImport, ReadsTheNewestCollectionNeverThePlaceholder) {
    FixtureCollection collection;
    collection.schema = 18;
    // The first two field names are in lower case and are still recognised, and the third supplies
    // the plurals that the other packages lack.
    collection.types = {{5, "Basic", {"english", "german", "Plural"}}};
    // One deck is the parent of the other, so their common parent is Deutsch::Tiere itself and not
    // the level above it. Default is again without notes.
    collection.decks = {{1, "Default"}, {2, "Deutsch::Tiere"}, {3, "Deutsch::Tiere::Haus"}};
    collection.notes = {{5, {"dog", "Hund", "Hunde"}, 2},
                        {5, {"cat", "Katze", "Katzen"}, 3},
                        {5, {"mouse", "Maus", "M\xC3\xA4use"}, 3}};
    dir.write("new.apkg", ankiPackage(collection));
    const CommandResult run = importing("new.apkg", "N");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with(
        "Import of new.apkg (Anki package, collection.anki21b, schema 18, package version 3):\n"
        "  note type \"Basic\", 3 notes:\n"
        "    English:  field 1, \"english\"\n"
        "    foreign:  field 2, \"german\"\n"
        "    plural:   field 3, \"Plural\"\n"
        "  title:      \"Deutsch::Tiere\", from the parent deck of the notes' 2 decks\n"
        "3 words make 1 list: N.DAT\n"))
        << run.out;
    // Three words, one for each note written above: a note read from the placeholder as well would
    // show up as a fourth.
    EXPECT_EQ(listWords("N.DAT"),
              "title Deutsch::Tiere\ndog|Hund|Hunde\ncat|Katze|Katzen\nmouse|Maus|M\xC3\xA4use\n");
}

TEST_F(PackageImport, TitlesComeFromTheNotesDeckOrTheirParent) {
    // Each case gives the decks of two notes by id. The same three decks exist in each collection,
    // so the differing titles come from where the notes lie and not from which decks there are.
    const struct {
        const char* what;
        std::vector<std::int64_t> decks;  // of the notes
        std::string titleLine;
    } cases[] = {
        {"one deck", {2, 2}, "  title:      \"French\", from the notes' deck\n"},
        {"a parent deck and its subdeck",
         {2, 3},
         "  title:      \"French\", from the parent deck of the notes' 2 decks\n"},
        {"decks with no common parent",
         {2, 4},
         "  title:      \"D\", from the lists' name: the notes' decks have no common parent\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureCollection collection;
        collection.types = {{1, "Basic", {"English", "French"}}};
        // French and French::Verbs share the parent French, while French and Spanish share none.
        // That last case is no failure: the title is then the name given for the lists, D.
        collection.decks = {{2, "French"}, {3, "French::Verbs"}, {4, "Spanish"}};
        collection.notes = {{1, {"go", "aller"}, c.decks[0]}, {1, {"see", "voir"}, c.decks[1]}};
        dir.write("d.apkg", ankiPackage(collection));
        const CommandResult run = importing("d.apkg", "D", dryRun());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.titleLine), std::string::npos) << run.out;
    }
}

// A cloze note type is left out with its reason; --notetype takes one type; --columns takes
// field names or numbers, and a type without those fields is left out.
TEST_F(PackageImport, ChoosesNoteTypesAndTheirFields) {
    FixtureCollection collection;
    // Each type stands for one outcome: sentences with gaps, a plain word pair, and fields that
    // hold nothing but media.
    collection.types = {{1, "Cloze", {"Text", "Back Extra"}},
                        {2, "Polish", {"English", "Polish"}},
                        {3, "Pictures", {"Image", "Audio"}}};
    collection.decks = {{1, "Polski"}};
    // Once the picture and the sound reference are taken out, the Pictures note has no text left
    // to pair. The last note's gap has a hint after its answer, "doctor", which is the other form
    // a cloze gap can take.
    collection.notes = {{1, {"Die {{c1::Krankenpflegerin}} hilft.", ""}},
                        {2, {"bread", "chleb"}},
                        {3, {"<img src=\"a.png\">", "[sound:a.mp3]"}},
                        {1, {"Der {{c1::Arzt::doctor}} kommt.", "x"}}};
    dir.write("c.apkg", ankiPackage(collection));
    // The options start from a dry run, so no case leaves a C.DAT behind for the next one to run
    // into.
    const auto withNoteType = [](const std::string& name) {
        ImportOptions options = dryRun();
        options.noteType = name;
        return options;
    };
    const auto withColumns = [](std::string columns) {
        ImportOptions options = dryRun();
        std::string error;
        options.deck.columns = parseColumnsChoice(columns, error);
        return options;
    };
    // The same reason weighs differently by what is left. Beside Polish, the Cloze type is just
    // reported as left out and the import succeeds; asked for alone, it leaves nothing to import
    // and the status is 1. Field numbers count from 1 within a type, so "2,1" makes Polish the
    // English side, as the user asked.
    const struct {
        const char* what;
        ImportOptions options;
        int status;
        std::string part;  // of the plan, or the refusal
    } cases[] = {
        {"each type its reason", dryRun(), 0,
         "  note type \"Cloze\", 2 notes: left out, cloze notes are sentences with gaps, not word "
         "pairs; --columns E,F takes them, each gap filled with its answer\n"
         "  note type \"Polish\", 1 note:\n"
         "    English:  field 1, \"English\"\n"
         "    foreign:  field 2, \"Polish\"\n"
         "    plural:   none\n"
         "  note type \"Pictures\", 1 note: left out, its fields hold no two texts of words\n"},
        {"one type by its name, in any case", withNoteType("polish"), 0,
         "(Anki package, collection.anki2, schema 11):\n  note type \"Polish\", 1 note:\n"},
        {"a type that is not there", withNoteType("Basic"), 1,
         "lexbrio: c.apkg: no note type is named \"Basic\"; the note types are: Cloze, Polish, "
         "Pictures\n"},
        {"a type left out, alone", withNoteType("Cloze"), 1,
         "lexbrio: c.apkg: its note type \"Cloze\" cannot be imported: cloze notes are sentences "
         "with gaps, not word pairs; --columns E,F takes them, each gap filled with its answer\n"},
        {"fields by number", withColumns("2,1"), 0,
         "  note type \"Polish\", 1 note:\n"
         "    English:  field 2, \"Polish\"\n"
         "    foreign:  field 1, \"English\"\n"},
        {"fields by name", withColumns("polish,english"), 0,
         "  note type \"Cloze\", 2 notes: left out, no column is named \"polish\"; the names "
         "are: Text, Back Extra\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandResult run = importing("c.apkg", "C", c.options);
        EXPECT_EQ(run.status, c.status) << run.err;
        // A successful run tells of its choices in the plan on standard output, and a refusal
        // gives its reason on the error output, so the expected part is sought in the one that
        // fits the status.
        EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.part), std::string::npos)
            << run.out << run.err;
    }
}

TEST_F(PackageImport, ReadsAPackageFromStandardInputWhateverItsName) {
    // The name suggests a text deck, so the package has to be recognised by its contents.
    dir.write("words.txt", ankiPackage(twoNoteTypes()));
    const CommandResult named = importing("words.txt", "W", dryRun());
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_TRUE(named.out.starts_with("Import of words.txt (Anki package, ")) << named.out;

    // The request is built by hand because the file "-" is read from a descriptor, which the
    // request carries in its input field. An opened file takes the place of standard input here.
    ImportRequest request;
    request.file = "-";
    request.name = "S";
    request.input = ::open("words.txt", O_RDONLY);
    // Without a valid descriptor the import below would have nothing to read, so the test stops at
    // this point.
    ASSERT_GE(request.input, 0);
    const CommandResult piped = importList(request);
    ::close(request.input);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(piped.out.starts_with("Import of standard input (Anki package, ")) << piped.out;
    // This run is not a dry one: the list is written under the request's name, and its words match
    // those the same collection gives when it is imported from a named file.
    EXPECT_EQ(listWords("S.DAT"),
              "title Languages\ndog|sobaka|\ncat|koshka|\ndog|inu|\ncat|neko|\n");
}

// A collection whose second page, the first table's, is overwritten.
std::string damagedCollection() {
    std::string file = collectionFile(twoNoteTypes());
    // SQLite numbers its pages from 1, so with pages of 4096 bytes the second begins at offset
    // 4096, and its b-tree header is among the first bytes overwritten. Page 1 with the file
    // header stays whole, so the file still passes for a database and is refused for the damage,
    // not for its format. The second condition keeps the loop within a file that is shorter than
    // expected.
    for (std::size_t i = 4096; i < 4096 + 200 && i < file.size(); ++i) {
        file[i] = static_cast<char>(0xA5);
    }
    return file;
}

FixtureCollection withSql(std::string sql) {
    FixtureCollection collection = twoNoteTypes();
    // The rest of the collection is the one that imports without trouble elsewhere, so a refusal
    // can be put down to this one statement.
    collection.extraSql = {std::move(sql)};
    return collection;
}

// Each is refused at once with its reason; nothing is written.
TEST_F(PackageImport, RefusesHostilePackagesWithTheReason) {
    // The 100 MiB of zeros pack into very little and exceed the 64 MiB bound in two ways. The ZIP
    // member is turned down by its size before it is unpacked, while the zstd frame is stopped
    // once its output passes the bound. The second package also holds a readable collection.anki2,
    // which must not be used in place of the newer one.
    const std::string zeros(100 * 1024 * 1024, '\0');
    const std::string collection = collectionFile(twoNoteTypes());
    const std::string plain = zipArchive({{"collection.anki2", collection}});
    // A ZIP header keeps a member's size in 32 bits, hence the narrower type for the altered
    // sizes.
    const auto size = static_cast<std::uint32_t>(collection.size());
    // Declaring 100 bytes too few shows up as a checksum that does not match, and declaring 100
    // too many as missing data. In the last case the recursion yields the numbers 1 to 100,001,
    // which with the fixture's own 4 notes makes the 100,005 in the message, just over the limit.
    const struct {
        const char* what;
        std::string package;
        std::string reason;
    } cases[] = {
        {"a ZIP bomb", zipArchive({{"collection.anki2", zeros}}),
         "its collection.anki2 would take 100 MiB uncompressed, more than the 64 MiB a "
         "collection may"},
        {"a zstd bomb",
         zipArchive({{"collection.anki21b", zstdFrame(zeros)}, {"collection.anki2", collection}}),
         "its collection.anki21b cannot be read: it inflates past the bound of 64 MiB"},
        {"more than it declares", withDeclaredSize(plain, "collection.anki2", size - 100),
         "its collection.anki2 is damaged: its checksum does not match"},
        {"less than it declares", withDeclaredSize(plain, "collection.anki2", size + 100),
         "its collection.anki2 does not hold the " + withThousands(size + 100) +
             " bytes it declares"},
        {"a path", zipArchive({{"collection.anki2", collection}, {"../0", "x"}}),
         "it holds a path, \"../0\": the files of a package have plain names"},
        {"no collection", zipArchive({{"notes.txt", "dog\tHund\n"}}),
         "it is a ZIP archive without an Anki collection (collection.anki2, collection.anki21 "
         "or collection.anki21b)"},
        {"no database", zipArchive({{"collection.anki2", "dog\tHund\n"}}),
         "the collection is not an SQLite database"},
        {"a damaged database", zipArchive({{"collection.anki2", damagedCollection()}}),
         "the collection is damaged: Page 2: "},
        {"a view", ankiPackage(withSql("CREATE VIEW shown AS SELECT * FROM notes")),
         "the collection holds a view \"shown\", which no collection Anki writes has"},
        {"a trigger",
         ankiPackage(withSql("CREATE TRIGGER grow AFTER DELETE ON cards BEGIN INSERT INTO cards "
                             "SELECT * FROM cards; END")),
         "the collection holds a trigger \"grow\", which no collection Anki writes has"},
        {"too many notes",
         ankiPackage(
             withSql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                     "WHERE i < 100001) INSERT INTO notes SELECT i + 5000, 11, 'a' || char(31) "
                     "|| 'b' FROM n")),
         "the collection holds 100,005 notes, more than the 100,000 a package is read with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("h.apkg", c.package);
        const CommandResult run = importing("h.apkg", "H", dryRun());
        EXPECT_EQ(run.status, 1);
        // Only the start is compared, since SQLite's own account of the damage follows after "Page
        // 2: ".
        EXPECT_TRUE(run.err.starts_with("lexbrio: h.apkg: " + c.reason)) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // The cases write their packages under one name, each over the last, so a single file remains.
    // A collection unpacked to a temporary file and left there would make it two.
    EXPECT_EQ(namesIn(dir.path()).size(), 1u) << "nothing but the package";
}

// The import's memory rule holds for the uncompressed collection: at most 3 times its size and
// 16 MiB, in the reader and in the import alike. Both are measured in a child of the test, which
// imports and then writes its own peak and the reader's (its child's) to a file.
TEST_F(PackageImport, PeakMemoryIsBoundedByTheCollection) {
    if (kAddressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer's own memory would be counted";
    }
    FixtureCollection collection = numberedCollection(1);
    // The recursion runs from 2 to 50,000 and adds 49,999 notes. Their three fields are joined by
    // character 31, the separator Anki uses inside a note, and the third is 400 characters long,
    // which alone brings the collection to about 20 million bytes. The second statement gives each
    // added note a card in deck 1.
    collection.extraSql = {
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
        "INSERT INTO notes SELECT i + 5000, 7, 'word ' || i || char(31) || 'Wort ' || i || "
        "char(31) || printf('%.400c', 'x') FROM n",
        "INSERT INTO cards SELECT id, id, 1 FROM notes WHERE id > 5000"};
    // The bound is worked out from the uncompressed collection, because the package itself is far
    // smaller: the long runs of one letter compress well.
    const std::size_t size = collectionFile(collection).size();
    dir.write("big.apkg", zipArchive({{"collection.anki2", collectionFile(collection)}}));
    // ru_maxrss is the peak of a process's whole life and never falls, so in the test process it
    // could include what earlier tests used. A new child has also waited for no children yet, so
    // the reader is the one it reports.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ImportOptions options = dryRun();
        // Fifty words are as many as one list holds, which keeps the plan to a single list
        // although the collection has thousands more.
        options.words = WordRange{1, 50};
        const int status = importing("big.apkg", "B", options).status;
        rusage self{};
        // RUSAGE_CHILDREN covers children that have ended and been waited for, so it has to be
        // asked after the import has returned. It gives the largest child's peak, not a sum.
        rusage reader{};
        ::getrusage(RUSAGE_SELF, &self);
        ::getrusage(RUSAGE_CHILDREN, &reader);
        // The stream is a temporary, destroyed at the end of this statement, and that writes the
        // file out. It must happen before _exit, which runs no destructors and flushes nothing;
        // _exit in turn keeps the child from going on with the test run as a second copy.
        std::ofstream("peaks.txt") << self.ru_maxrss << " " << reader.ru_maxrss << "\n";
        ::_exit(status);
    }
    int status = 0;
    // The figures are read after the child has ended, when its file is complete. Its exit status
    // is the import's own, so a failed import is not mistaken for a frugal one.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // If the file is missing, both values stay 0 and the check on the reader's figure fails.
    long import = 0;
    long reader = 0;
    std::ifstream("peaks.txt") >> import >> reader;
    // Linux gives ru_maxrss in KiB, so both terms are in KiB. A collection of 21 MiB, for example,
    // allows 3 * 21,504 + 16,384 = 80,896 KiB, or 79 MiB.
    const long bound = static_cast<long>(3 * size / 1024) + 16 * 1024;
    // With a small collection the fixed 16 MiB would make up nearly the whole bound, and reading
    // that takes many times the collection's size could still pass.
    EXPECT_GT(size, 20u << 20) << "a collection of some size";
    // A peak of 0 would mean that no reader process was measured, and the upper bound on it would
    // then hold without proving anything.
    EXPECT_GT(reader, 0);
    EXPECT_LE(import, bound) << "KiB, the import's, for a collection of " << size / 1024;
    EXPECT_LE(reader, bound) << "KiB, the reader's, for a collection of " << size / 1024;
}

}  // namespace

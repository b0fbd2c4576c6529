// Import of KDE vocabulary documents through the package reader: version 2 with identifiers,
// lessons and plurals; a document that says UTF-8 and holds Latin-1; one that names its DTD on
// a web address, which is never fetched; and what cannot be a drill.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/list_commands.h"
#include "support/files.h"
#include "support/headless.h"
#include "support/imports.h"
#include "wordlist/list_file.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

namespace fs = std::filesystem;

using KvtmlImport = WithPackageReader;

// The default declaration of germanDocument, so a document built without a third argument names
// its DTD by web address; the strace test below depends on that address being there.
constexpr char kDoctype[] =
    "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n";

// A version 2 document: German first, English second, nouns with their plurals, entries in
// lessons nested under one.
std::string germanDocument(const std::string& encoding, const std::string& man,
                           const std::string& doctype = kDoctype) {
    // `encoding` changes only what the declaration says: the literals stay UTF-8 bytes, so a test
    // wanting other bytes must replace them afterwards. `man` and `doctype` go in unescaped and
    // must be valid XML as they are. The two plurals differ on purpose: the noun's stands directly
    // in its translation, the verb's inside a conjugation.
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n" + doctype +
           "<kvtml version=\"2.0\">\n"
           " <information><title>Deutsch f\xC3\xBCr alle</title></information>\n"
           " <identifiers>\n"
           "  <identifier id=\"0\"><name>Deutsch</name><locale>de</locale></identifier>\n"
           "  <identifier id=\"1\"><name>Englisch</name><locale>en</locale></identifier>\n"
           " </identifiers>\n"
           " <entries>\n"
           "  <entry id=\"0\">\n"
           "   <translation id=\"0\"><text>" +
           man +
           "</text>\n"
           "    <plural><text>die M\xC3\xA4nner</text></plural></translation>\n"
           "   <translation id=\"1\"><text>man</text></translation>\n"
           "  </entry>\n"
           "  <entry id=\"1\">\n"
           "   <translation id=\"0\"><text>gehen</text>\n"
           "    <conjugation><plural><text>wir gehen</text></plural></conjugation>\n"
           "   </translation>\n"
           "   <translation id=\"1\"><text>to go</text></translation>\n"
           "  </entry>\n"
           " </entries>\n"
           " <lessons>\n"
           "  <container><name>Lektion 1</name>\n"
           "   <container><name>Nomen</name><entry id=\"0\"/></container>\n"
           "   <container><name>Verben</name><entry id=\"1\"/></container>\n"
           "  </container>\n"
           " </lessons>\n"
           "</kvtml>\n";
}

// The fields keep the document's order, German as 1 and English as 2, with the plural added as 3,
// so the import has to pick English by language and not by position. The entries lie in two
// different lessons, Nomen and Verben, and so the title comes from the parent they share.
TEST_F(KvtmlImport, ReadsLanguagesLessonsAndPlurals) {
    dir.write("deutsch.kvtml", germanDocument("UTF-8", "der Mann"));
    const CommandResult run = importing("deutsch.kvtml", "D");
    EXPECT_EQ(run.status, 0) << run.err;
    // Only the start of the report is compared, so lines after the title do not matter here.
    EXPECT_TRUE(run.out.starts_with(
        "Import of deutsch.kvtml (KDE vocabulary document, version 2):\n"
        "  document \"Deutsch f\xC3\xBCr alle\", 2 entries:\n"
        "    English:  field 2, \"English\"\n"
        "    foreign:  field 1, \"Deutsch\"\n"
        "    plural:   field 3, \"Deutsch plural\"\n"
        "  title:      \"Lektion 1\", from the parent lesson of the entries' 2 lessons\n"))
        << run.out;
    EXPECT_EQ(run.err, "");
    // Each line is English, foreign and plural. The one for "gehen" ends in an empty plural: "wir
    // gehen" is a verb form from the conjugation and must not be taken for a noun's plural.
    EXPECT_EQ(listWords("D.DAT"),
              "title Lektion 1\nman|der Mann|die M\xC3\xA4nner\nto go|gehen|\n");
}

TEST_F(KvtmlImport, ReadsUtf8ThatIsNotAsWindows1252AndSaysSo) {
    // "M\xE4nner" and "f\xFCr" in Latin-1, under a declaration of UTF-8.
    std::string latin1 = germanDocument("UTF-8", "der Mann");
    // The first pair is spelled out because the loop deduces its element type from it; the second,
    // in bare braces, takes that type.
    for (const auto& [utf8, byte] : {std::pair{"\xC3\xA4", "\xE4"}, {"\xC3\xBC", "\xFC"}}) {
        // Searching from the start again still ends: each pass removes one two-byte sequence, and
        // the single byte put in its place cannot form another.
        for (std::size_t at = latin1.find(utf8); at != std::string::npos; at = latin1.find(utf8)) {
            latin1.replace(at, 2, byte);
        }
    }
    dir.write("latin1.kvtml", latin1);
    const CommandResult run = importing("latin1.kvtml", "L");
    EXPECT_EQ(run.status, 0) << run.err;
    // E4 and FC are the same letters in Latin-1 and Windows-1252, so the title comes out right
    // although the report names the latter.
    EXPECT_TRUE(
        run.out.starts_with("Import of latin1.kvtml (KDE vocabulary document, version 2):\n"
                            "  encoding:   it says UTF-8 but is not: read as Windows-1252\n"
                            "  document \"Deutsch f\xC3\xBCr alle\", 2 entries:\n"))
        << run.out;
    EXPECT_EQ(listWords("L.DAT"),
              "title Lektion 1\nman|der Mann|die M\xC3\xA4nner\nto go|gehen|\n");
}

// The root has no version attribute, and only the first entry gives its languages; the second must
// follow the same order without them.
TEST_F(KvtmlImport, ReadsTheOlderVersionAndTheDocumentsTitleWithoutLessons) {
    dir.write("old.kvtml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<kvtml encoding=\"UTF-8\" title=\"Tiere\">\n"
              " <e><o l=\"en\">dog</o><t l=\"de\">Hund</t></e>\n"
              " <e><o>cat</o><t>Katze</t></e>\n"
              "</kvtml>\n");
    const CommandResult run = importing("old.kvtml", "O");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(
        run.out.starts_with("Import of old.kvtml (KDE vocabulary document, version 1):\n"
                            "  document \"Tiere\", 2 entries:\n"
                            "    English:  field 1, \"English\"\n"
                            "    foreign:  field 2, \"de\"\n"))
        << run.out;
    // Searched for anywhere in the report, so that lines between the fields and the title do not
    // break the test.
    EXPECT_NE(run.out.find("  title:      \"Tiere\", from the document's title\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(listWords("O.DAT"), "title Tiere\ndog|Hund|\ncat|Katze|\n");
}

TEST_F(KvtmlImport, RefusesWhatCannotBeADrill) {
    const struct {
        const char* what;
        std::string document;
        // The whole error output, final newline included. It names v.kvtml, so the file written in
        // the loop must keep that name.
        std::string err;
    } cases[] = {
        {"one language",
         "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><name>English</name>"
         "<locale>en</locale></identifier></identifiers></kvtml>",
         "lexbrio: v.kvtml: it holds words of one language only (English): a drill needs two\n"},
        {"not well-formed", "<kvtml version=\"2.0\"><entries></kvtml>",
         "lexbrio: v.kvtml: line 1: it is not well-formed XML: mismatched tag\n"},
        {"an entity declared",
         "<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;\">]><kvtml version=\"2.0\">&b;</kvtml>",
         "lexbrio: v.kvtml: it declares an entity, which no vocabulary document does\n"},
        {"nested too deep", "<kvtml version=\"2.0\">" + std::string(3000, '\0'),
         "lexbrio: v.kvtml: its elements are nested more than 64 deep\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string document = c.document;
        // A zero byte only marks the case whose document is built here. With kvtml itself, 100
        // unclosed elements make 101 levels, past the limit of 64, and the depth must be reported,
        // not the missing end tags.
        if (document.find('\0') != std::string::npos) {
            document = "<kvtml version=\"2.0\">";
            for (int i = 0; i < 100; ++i) {
                document += "<a>";
            }
        }
        dir.write("v.kvtml", document);
        const CommandResult run = importing("v.kvtml", "V", dryRun());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        // A refusal prints no part of a report.
        EXPECT_EQ(run.out, "");
    }
}

// The DTD on a web address is never fetched: the reader, run under strace, makes no socket.
TEST_F(KvtmlImport, NeverFetchesTheDtdItNames) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    dir.write("web.kvtml", germanDocument("UTF-8", "der Mann"));
    // LeakSanitizer cannot run under a tracer: a sanitized reader leaves it off there.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o trace.txt -e trace=%network '" +
        std::string(LEXBRIO_PACKAGE_READER) + "' kvtml <web.kvtml >stream.txt";
    // The file names are relative, so the shell has to run in the directory `dir` writes to. With
    // -qq strace adds no exit messages of its own, which would otherwise fill the trace.
    const int status = std::system(command.c_str());
    // Must stop the test on failure: a reader that never ran would leave an empty trace too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    EXPECT_EQ(dir.read("trace.txt"), "") << "no network call at all";
    // Shows that the reader did read the document. The 41 is the note's length in bytes without
    // its last newline: 17 for the lesson path and its separator, 9 for "der Mann", 4 for "man",
    // 11 for the plural. The literal is split after \x1F because a following "d" would be read as
    // another hex digit.
    EXPECT_NE(dir.read("stream.txt")
                  .find("note 41\nLektion 1::Nomen\x1F"
                        "der Mann\x1Fman\x1F"
                        "die M\xC3\xA4nner\n"),
              std::string::npos)
        << dir.read("stream.txt");
}

}  // namespace

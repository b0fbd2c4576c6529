// Writes packages of the shapes the tests build into a directory: the seeds of the package
// reader's fuzzer, and the package of the import benchmark.
// Usage: lexbrio_make_packages DIR
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "packages/anki_fixtures.h"

using namespace lexbrio::testing;

namespace {

// The temporary stream closes at the end of the statement, so the file is complete on return; an
// existing file is replaced.
void save(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("Usage: lexbrio_make_packages DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // Makes missing parent directories too, and accepts a directory that already exists.
    std::filesystem::create_directories(dir);
    FixtureCollection two;
    two.types = {{1, "Basic", {"English", "German", "Plural"}}, {2, "Cloze", {"Text", "Extra"}}};
    two.decks = {{1, "Deutsch"}, {2, "Deutsch::Tiere"}};
    // Between them the three notes hold HTML tags, an entity, a cloze mark, a sound reference and
    // empty fields, over note types of three and two fields and a nested deck.
    two.notes = {{1, {"<b>dog</b>", "Hund", "Hunde"}, 1},
                 {2, {"Der {{c1::Hund}} bellt.", ""}, 2},
                 {1, {"cat&nbsp;", "Katze[sound:k.mp3]", ""}, 2}};
    save(dir / "schema11.apkg", ankiPackage(two, 2));
    // The same notes go into the second package, so the two differ in their schema and in the
    // media files that only the first one has.
    two.schema = 18;
    save(dir / "schema18.apkg", ankiPackage(two));
    save(dir / "numbered-5000.apkg", ankiPackage(numberedCollection(5000)));
    // This one is no Anki package but plain KVTML text; its lesson refers to the entry by id 0.
    save(dir / "document.kvtml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\"><identifiers>"
         "<identifier id=\"0\"><name>English</name><locale>en</locale></identifier>"
         "<identifier id=\"1\"><name>Deutsch</name></identifier></identifiers><entries>"
         "<entry id=\"0\"><translation id=\"0\"><text>man</text></translation>"
         "<translation id=\"1\"><text>Mann</text><plural><text>M\xC3\xA4nner</text></plural>"
         "</translation></entry></entries><lessons><container><name>L</name>"
         "<entry id=\"0\"/></container></lessons></kvtml>\n");
    return 0;
}

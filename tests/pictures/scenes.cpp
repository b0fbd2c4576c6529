/*
 * Drives the program with scripted keys and draws the screen it stops on. makeScenes describes
 * each picture as list files, keys and a text to expect. drawScene saves the files in a scratch
 * directory, resets the global word list, and runs lexbrioMain on a PictureBackend until the keys
 * run out. The screen caught at that moment becomes SVG only if it holds the expected text, so a
 * changed menu or prompt raises an error instead of giving a wrong picture.
 */
#include "pictures/scenes.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include "app/program.h"
#include "app/version.h"
#include "console/console.h"
#include "pictures/screen_svg.h"
#include "support/headless.h"
#include "support/word_lists.h"
#include "wordlist/list_file.h"

namespace lexbrio::pictures {
namespace {

using testing::makeList;
using testing::Word;

// Texts are code page 437: \x82 is é, \x83 â, \x88 ê, \xA0 á.
const std::vector<Word> kFrenchWords = {
    {"house", "maison", "maisons"},
    {"tree", "arbre", "arbres"},
    {"bird", "oiseau", "oiseaux"},
    {"horse", "cheval", "chevaux"},
    {"castle", "ch\x83teau", "ch\x83teaux"},
    {"window", "fen\x88tre", "fen\x88tres"},
    {"key", "cl\x82", "cl\x82s"},
    {"newspaper", "journal", "journaux"},
    {"jewel", "bijou", "bijoux"},
    {"game", "jeu", "jeux"},
    {"friend", "ami", "amis"},
    {"apple", "pomme", "pommes"},
};

// Japanese in UTF-8, wide characters each in two cells; its plurals repeat the noun (人々) or
// add a suffix (たち).
const std::vector<Word> kJapaneseWords = {
    {"person", "\u4EBA", "\u4EBA\u3005"},
    {"mountain", "\u5C71", "\u5C71\u3005"},
    {"tree", "\u6728", "\u6728\u3005"},
    {"country", "\u56FD", "\u56FD\u3005"},
    {"house", "\u5BB6", "\u5BB6\u3005"},
    {"island", "\u5CF6", "\u5CF6\u3005"},
    {"child", "\u5B50\u4F9B", "\u5B50\u4F9B\u305F\u3061"},
    {"student", "\u5B66\u751F", "\u5B66\u751F\u305F\u3061"},
    {"teacher", "\u5148\u751F", "\u5148\u751F\u65B9"},
    {"cat", "\u732B", "\u732B\u305F\u3061"},
    {"I, we", "\u308F\u305F\u3057", "\u308F\u305F\u3057\u305F\u3061"},
    {"friend", "\u53CB\u4EBA", "\u53CB\u4EBA\u305F\u3061"},
};

WordList frenchList() {
    return makeList("French: words with odd plurals", kFrenchWords);
}

// A few words under another title, for the chooser's other list files.
WordList shortList(const char* title) {
    return makeList(title, {{"one", "un", "uns"}, {"two", "deux", ""}});
}

KeyScript keys(std::string_view typed) {
    return KeyScript{}.text(typed);
}

// In the scripts with keys, the leading space answers the start-up notice and the digit after it
// chooses from the main menu. A change to either shifts the meaning of every later key.
std::vector<Scene> makeScenes() {
    std::vector<Scene> all;
    all.push_back({"start-up-notice.svg",
                   "Lexbrio: the start-up notice",
                   {},
                   KeyScript{},
                   "Hit a key to continue....."});
    all.push_back({"menu.svg", "Lexbrio: the main menu", {}, keys(" "), "Make your choice--"});
    // Each word takes three entries, each ended by a return. The last word stops after "horse" and
    // an unfinished "cab", which is also the text looked for on the screen.
    all.push_back({"create-a-new-list.svg",
                   "Lexbrio: Create a new list, four words typed and a fifth begun",
                   {},
                   keys(" 4dog\rperro\rperros\rcat\rgato\rgatos\rbird\rp\xA0jaro\rp\xA0jaros\r"
                        "fish\rpez\rpeces\rhorse\rcab"),
                   "cab"});
    // No enter follows the two downs, so the chooser is still open when the keys end.
    all.push_back({"list-file-chooser.svg",
                   "Lexbrio: the list file chooser of Load a list",
                   {{"ANIMALS.DAT", shortList("Animals")},
                    {"COLOURS.DAT", shortList("Colours")},
                    {"FRENCH.DAT", frenchList()},
                    {"GERMAN.DAT", shortList("German")},
                    {"NUMBERS.DAT", shortList("Numbers")},
                    {"SPANISH.DAT", shortList("Spanish")}},
                   keys(" 3").down().down(),
                   "Choose a file name"});
    // Enter takes the only file in the directory, which leads from the chooser to the review.
    all.push_back({"review.svg",
                   "Lexbrio: Review of a loaded list",
                   {{"FRENCH.DAT", frenchList()}},
                   keys(" 3").enter(),
                   "English"});
    all.push_back({"review-japanese.svg",
                   "Lexbrio: Review of a Japanese list, wide characters in two cells each",
                   {{"NIHONGO.DAT", makeList("Japanese: \u65E5\u672C\u8A9E", kJapaneseWords)}},
                   keys(" 3").enter(),
                   "English"});
    // The answers follow the first three entries of kFrenchWords in order, with "oiseaus" typed
    // for "oiseaux" to bring up "Incorrect!". Reordering or editing those entries breaks this
    // scene.
    all.push_back({"test.svg",
                   "Lexbrio: Test, a wrong plural marked",
                   {{"FRENCH.DAT", frenchList()}},
                   keys(" 2").enter().text("maison\rmaisons\rarbre\rarbres\roiseau\roiseaus\r"),
                   "Incorrect!"});
    return all;
}

// Keeps the screen as it was last shown, and takes it as the picture when the program waits
// for a key with none left in the script.
class PictureBackend : public HeadlessBackend {
  public:
    explicit PictureBackend(KeyScript keys) : HeadlessBackend(80, 25, std::move(keys)) {}

    // Keeps a copy, because the screen passed in may change after the call.
    void show(const Screen& screen) override { shown_ = screen; }
    Key waitKey() override {
        // Looked at before the base class handles the call, while the script still tells whether a
        // key is left. Anything drawn later, as the program winds down, changes `shown_` but not
        // `picture`.
        if (script.keys.empty()) {
            picture = shown_;
        }
        return HeadlessBackend::waitKey();
    }

    // Empty until the program waits with no key left, which is how drawScene notices a run that
    // never got there.
    std::optional<Screen> picture;

  private:
    std::optional<Screen> shown_;
};

// Searches row by row, so a text broken over two rows is not found. Rows count from 1.
bool screenShows(const Screen& screen, const std::string& text) {
    for (int row = 1; row <= screen.height(); ++row) {
        if (testing::rowText(screen, row).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The screen as text, for a scene that went wrong.
std::string screenText(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= screen.height(); ++row) {
        // The bar marks where each row begins, so leading blanks stay visible in the error
        // message.
        text += "\n|" + testing::rowText(screen, row);
    }
    return text;
}

}  // namespace

const std::vector<Scene>& scenes() {
    // Built on the first call and kept until the program ends, so references to the scenes stay
    // valid.
    static const std::vector<Scene> all = makeScenes();
    return all;
}

std::string drawScene(const Scene& scene) {
    // Has to come before the list files are written, as they are saved under bare names, and has
    // to last until the run is over.
    const testing::ScratchDirectory directory;
    for (const auto& [name, list] : scene.listFiles) {
        const SaveResult saved = writeListFile(list, name);
        if (!saved.saved) {
            throw std::runtime_error(scene.file + ": cannot save " + name + ": " + saved.reason);
        }
    }
    // The program's one word list starts each run as the program starts.
    testing::resetWordList(wordList);
    auto backend = std::make_unique<PictureBackend>(scene.keys);
    // Taken before the pointer is moved into the attachment, since `backend` is empty afterwards
    // and the picture must still be reached.
    PictureBackend& watched = *backend;
    std::optional<Screen> picture;
    {
        ConsoleAttachment attached(std::move(backend));
        try {
            // A packager's address leaves the pictures alone.
            lexbrioMain(kDefaultContact);
        } catch (const InputEnded&) {
            // The end of the keys: what it ends is not in the picture.
        }
        // Moved out inside the block, because `watched` refers to a backend that has been handed
        // to `attached` and must not be used once that is gone.
        picture = std::move(watched.picture);
    }
    testing::resetWordList(wordList);
    // Comes before the text check, which reads the picture and needs one to be there.
    if (!picture) {
        throw std::runtime_error(scene.file +
                                 ": the program did not wait for a key after the last one");
    }
    if (!screenShows(*picture, scene.shows)) {
        throw std::runtime_error(scene.file + ": the screen does not show \"" + scene.shows +
                                 "\":" + screenText(*picture));
    }
    return screenSvg(*picture, scene.title);
}

}  // namespace lexbrio::pictures

// The pictures of the program in the documentation: for each, the list files it needs, the
// keys typed from the start, and the screen the program shows as it waits for the next key.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/headless.h"
#include "wordlist/word_list.h"

namespace lexbrio::pictures {

struct Scene {
    std::string file;   // under doc/pictures: "menu.svg"
    std::string title;  // what the picture shows, in its <title>
    // Saved under their names in an empty directory before the program starts.
    std::vector<std::pair<std::string, WordList>> listFiles;
    // From the start-up notice on; the picture is taken when the program waits for the key
    // after the last of them.
    KeyScript keys;
    // A text on that screen: should the keys no longer lead there, no picture is made.
    std::string shows;
};

inline void PrintTo(const Scene& scene, std::ostream* out) {
    *out << scene.file;
}

// Every picture, in the order the README shows them.
const std::vector<Scene>& scenes();

// Runs the program through `scene` on an 80x25 headless console and gives the picture as SVG.
// Throws std::runtime_error when the program did not wait for a key after the last one, or the
// screen it waited on does not show `scene.shows`.
std::string drawScene(const Scene& scene);

}  // namespace lexbrio::pictures

// A tiny program on the terminal backend for the end-to-end key tests. After each key it
// shows "n: [code]" (n counts the keys; an extended key shows "[0][scan code]"), and it ends
// with status 0 on "q". "!" also rings the console's bell.
#include "console/console.h"
#include "console/keys.h"
#include "console/layout.h"
#include "terminal/terminal.h"

namespace {

int echoKeys() {
    using namespace lexbrio;
    resetWindows();
    mainWindow << "Keys:";
    for (int count = 1;; ++count) {
        const int code = readKey();
        if (code == 'q') {
            return 0;
        }
        if (code == '!') {
            console().bell();
        }
        mainWindow << clearWindow << count << ": [" << code << "]";
        if (code == kExtendedPrefix) {
            mainWindow << "[" << readKey() << "]";
        }
    }
}

}  // namespace

int main() {
    return lexbrio::runOnTerminal(echoKeys);
}

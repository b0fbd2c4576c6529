#include <csignal>

#include "app/program.h"
#include "console/terminal/terminal.h"

int main() {
    // A write past the file size limit (ulimit -f) then fails with EFBIG and the save says so,
    // instead of the signal killing the program with the typed list and the terminal raw.
    std::signal(SIGXFSZ, SIG_IGN);
    return lexbrio::runOnTerminal(lexbrio::lexbrioMain);
}

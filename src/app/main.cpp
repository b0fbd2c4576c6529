#include "app/program.h"
#include "console/terminal/terminal.h"

int main() {
    return lexbrio::runOnTerminal(lexbrio::lexbrioMain);
}

// The floor of a C++ program's start on this terminal: it reads its terminal description
// (setupterm), paints one 80x25 screen, the same notice the program shows first, in one write,
// and waits for a line. Linked with libc, libstdc++ and libtinfo only, as Debian links a C++
// program, so that the program's start-up against it shows what the program itself adds: its
// own libraries, relocations and work.

#include <term.h>
#include <unistd.h>

#include <string>

namespace {

// A capability string, or none where the terminal lacks it.
std::string capability(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<const char*>(-1) ? "" : value;
}

std::string withParameters(const char* name, int a, int b = 0) {
    const std::string format = capability(name);
    if (format.empty()) {
        return "";
    }
    const char* value = tiparm(format.c_str(), a, b);
    return value == nullptr ? "" : value;
}

}  // namespace

int main() {
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) {
        return 1;
    }
    constexpr int kWhite = 7;
    constexpr int kLightCyan = 14;
    constexpr int kRed = 1;
    std::string screen = capability("smcup") + capability("sgr0") +
                         withParameters("setaf", kWhite) + withParameters("setab", 0) +
                         capability("clear") + withParameters("setaf", kLightCyan);
    screen += "Lexbrio, a vocabulary drill for the colour text screen.";
    screen += withParameters("cup", 1, 0) + "Please send a note to";
    screen += withParameters("cup", 2, 0) + "lexbrio@example.org if you use this program.";
    screen += withParameters("cup", 5, 0) + withParameters("setaf", kRed);
    screen += "Hit a key to continue.....";
    screen += capability("cnorm");
    if (write(STDOUT_FILENO, screen.data(), screen.size()) < 0) {
        return 1;
    }
    char line[64];
    const ssize_t ignored = read(STDIN_FILENO, line, sizeof line);
    static_cast<void>(ignored);
    const std::string end = capability("rmcup");
    return write(STDOUT_FILENO, end.data(), end.size()) < 0 ? 1 : 0;
}

// A C++ process that maps libstdc++ and waits, as other C++ programs on a system do: the
// benchmark reads the program's proportional memory beside it. It starts its iostreams, as
// most C++ programs do, and waits until it is killed.

#include <unistd.h>

#include <iostream>
#include <sstream>

int main() {
    std::ostringstream line;
    line << "libstdc++ neighbour " << getpid() << " waiting";
    std::cout << line.str() << std::endl;
    for (;;) {
        pause();
    }
}

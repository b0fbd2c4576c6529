// Writes every picture of the program into a directory: scripts/pictures remakes doc/pictures.
// Usage: lexbrio_make_pictures DIRECTORY
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "pictures/scenes.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    // Made before the scenes run: each of them works in a scratch directory of its own.
    const std::filesystem::path directory = std::filesystem::absolute(argv[1]);
    try {
        std::filesystem::create_directories(directory);
        for (const lexbrio::pictures::Scene& scene : lexbrio::pictures::scenes()) {
            const std::string svg = lexbrio::pictures::drawScene(scene);
            const std::filesystem::path file = directory / scene.file;
            std::ofstream out(file, std::ios::binary);
            out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
            out.close();
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", file.c_str());
                return 1;
            }
            std::printf("%s\n", file.c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

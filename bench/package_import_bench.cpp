// An import of an Anki package of 5,000 notes (schema 18 in collection.anki21b, beside its
// placeholder), 100 lists, into an empty directory on the build disk: the package reader run,
// the collection inflated, checked and read, the notes made words and written.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "packages/anki_fixtures.h"
#include "timed_import.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNotes = 5000;

const fs::path kScratch = LEXBRIO_BENCH_SCRATCH;

void BM_ImportPackageOfFiveThousandNotes(benchmark::State& state) {
    ::setenv("LEXBRIO_EXEC_PATH", fs::path(LEXBRIO_PACKAGE_READER).parent_path().c_str(), 1);
    fs::create_directories(kScratch);
    const fs::path package = kScratch / "deck.apkg";
    std::ofstream(package, std::ios::binary)
        << lexbrio::testing::ankiPackage(lexbrio::testing::numberedCollection(kNotes));
    const fs::path lists = kScratch / "lists";
    lexbrio::bench::timeImport(state, package, "NOTES", lists, kNotes / 50);
    fs::remove_all(kScratch);
}
BENCHMARK(BM_ImportPackageOfFiveThousandNotes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

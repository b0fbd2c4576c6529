// An import of an Anki package of 5,000 notes (schema 18 in collection.anki21b, beside its
// placeholder), 100 lists, into an empty directory on the build disk: the package reader run,
// the collection inflated, checked and read, the notes made words and written.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/list_commands.h"
#include "listfiles/directory_search.h"
#include "packages/anki_fixtures.h"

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
    lexbrio::ImportRequest request;
    request.file = package.string();
    request.name = "NOTES";
    request.options.into = lists.string();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(lists);
        fs::create_directory(lists);
        state.ResumeTiming();
        const lexbrio::CommandResult result = lexbrio::importList(request);
        benchmark::DoNotOptimize(result.status);
        if (result.status != 0) {
            state.SkipWithError(result.err.c_str());
            break;
        }
    }
    if (lexbrio::allListFileNames(lists.c_str()).size() != kNotes / 50) {
        state.SkipWithError("the import did not make 100 lists");
    }
    fs::remove_all(kScratch);
}
BENCHMARK(BM_ImportPackageOfFiveThousandNotes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

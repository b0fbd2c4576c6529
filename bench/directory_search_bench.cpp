// The directory search in a crowded directory: 100,000 files, of which 150 are list files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "listfiles/directory_search.h"

namespace {

constexpr int kFiles = 100000;
constexpr int kListFiles = 150;

// Set by makeCrowdedDirectory before the benchmarks run, read by them, and removed at the end of
// main.
std::filesystem::path crowdedDirectory;

void makeCrowdedDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lexbrio-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
    // string and holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "cannot make a temporary directory\n";
        std::exit(1);
    }
    crowdedDirectory = pattern;
    // List files spread evenly among the others, so the search cannot stop early.
    constexpr int kEvery = kFiles / kListFiles;
    int listFiles = 0;
    for (int i = 0; i < kFiles; ++i) {
        // 100,000 / 150 rounds down to 666, so list files fall on 0, 666 and so on up to 99,234.
        // The next multiple, 99,900, is still in range, and the second condition keeps it from
        // becoming a 151st.
        const bool listFile = i % kEvery == 0 && listFiles < kListFiles;
        listFiles += listFile ? 1 : 0;
        const std::string name =
            (listFile ? "list" : "other") + std::to_string(i) + (listFile ? ".DAT" : ".txt");
        const int fd = ::open((crowdedDirectory / name).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) {
            std::cerr << "cannot make " << name << "\n";
            std::exit(1);
        }
        ::close(fd);
    }
}

void BM_FindListFiles(benchmark::State& state) {
    lexbrio::ListFileTable table;
    for (auto _ : state) {
        lexbrio::findListFiles(table, crowdedDirectory.c_str());
        benchmark::DoNotOptimize(table.nameCount);
    }
    // Looks at the table the last search left: a wrong count turns the timing into an error, since
    // a search that missed files would look fast.
    if (table.nameCount != kListFiles || table.overLimit) {
        state.SkipWithError("the search did not find exactly the list files");
    }
    // The library multiplies the count by the iterations and divides by the time, which gives
    // directory entries passed per second.
    state.counters["entries/s"] = benchmark::Counter(static_cast<double>(kFiles),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FindListFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Comes after the argument check, so a mistyped option does not first create 100,000 files.
    makeCrowdedDirectory();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The error code overload keeps a failed clean-up from throwing after the results are out.
    std::error_code ignored;
    std::filesystem::remove_all(crowdedDirectory, ignored);
    return 0;
}

// An import of 10,000 words, 200 lists, into an empty directory on the build disk (not /tmp,
// which may live in memory): what syncing each list and the directory costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "timed_import.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWords = 10000;

// The path is a macro the build must define. The benchmark deletes this whole directory when it
// ends, so nothing else may be kept in it.
const fs::path kScratch = LEXBRIO_BENCH_SCRATCH;

// Makes the directory again on each call, because the library may run the benchmark function
// several times and each run removes it. Word 7 becomes "english 7", "foreign 7" and "plural 7",
// parted by tabs.
fs::path writeDeck() {
    fs::create_directories(kScratch);
    const fs::path deck = kScratch / "deck.tsv";
    std::ofstream out(deck, std::ios::binary);
    out << "#deck:Ten thousand words\n";
    for (int n = 1; n <= kWords; ++n) {
        out << "english " << n << "\tforeign " << n << "\tplural " << n << "\n";
    }
    return deck;
}

void BM_ImportTenThousandWords(benchmark::State& state) {
    const fs::path deck = writeDeck();
    const fs::path lists = kScratch / "lists";
    lexbrio::bench::timeImport(state, deck, "WORDS", lists, kWords / 50);
    fs::remove_all(kScratch);
}
BENCHMARK(BM_ImportTenThousandWords)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

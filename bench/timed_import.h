// The timed part of an import benchmark, one for every kind of deck: FILE imported as NAME into
// an emptied directory each time, then a check that it made the lists it should.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "app/list_commands.h"
#include "listfiles/directory_search.h"

namespace lexbrio::bench {

inline void timeImport(benchmark::State& state, const std::filesystem::path& file,
                       const std::string& name, const std::filesystem::path& lists,
                       std::size_t expectedLists) {
    ImportRequest request;
    request.file = file.string();
    request.name = name;
    request.options.into = lists.string();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(lists);
        std::filesystem::create_directory(lists);
        state.ResumeTiming();
        const CommandResult result = importList(request);
        benchmark::DoNotOptimize(result.status);
        if (result.status != 0) {
            state.SkipWithError(result.err.c_str());
            return;
        }
    }
    if (allListFileNames(lists.c_str()).size() != expectedLists) {
        state.SkipWithError(
            ("the import did not make " + std::to_string(expectedLists) + " lists").c_str());
    }
}

}  // namespace lexbrio::bench

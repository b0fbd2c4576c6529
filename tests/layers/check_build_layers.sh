#!/usr/bin/env bash
# The build's side of the layers: each file of the planted tree (the one check_layers_test.sh
# reads) is compiled with the include directories the build gives its layer. The five upward
# includes must not compile, each for want of the very header planted; the downward one must.
# Usage: check_build_layers.sh COMPILER TREE LAYER DIRECTORIES [LAYER DIRECTORIES]...
# DIRECTORIES: the layer's include directories as CMake lists them, separated by ";".
set -uo pipefail
compiler=$1
tree=$2
shift 2
declare -A includes
while [ $# -ge 2 ]; do
    flags=()
    IFS=';' read -ra directories <<<"$2"
    for directory in "${directories[@]}"; do
        flags+=("-I$directory")
    done
    includes[$1]="${flags[*]}"
    shift 2
done

# A file of the tree, and the header it must fail on ("-": it compiles).
cases="console/knows_terminal.h terminal/key_decoding.h
decks/knows_app.h app/list_commands.h
wordlist/draws.h console/window.h
wordlist/reads_decks.h decks/deck_reader.h
wordlist/shows_list.cpp activities/review.h
listfiles/fine.cpp -"

failures=0
while read -r file header; do
    layer=${file%%/*}
    if [ -z "${includes[$layer]:-}" ]; then
        echo "$file: no include directories given for $layer"
        failures=$((failures + 1))
        continue
    fi
    # shellcheck disable=SC2086 # the flags are words of their own
    if out=$("$compiler" -std=c++20 -fsyntax-only -x c++ ${includes[$layer]} "$tree/$file" 2>&1); then
        if [ "$header" != - ]; then
            echo "$file: compiled with $layer's include directories, though it includes $header"
            failures=$((failures + 1))
        fi
    elif [ "$header" = - ]; then
        echo "$file: a downward include did not compile:"
        echo "$out"
        failures=$((failures + 1))
    elif [[ $out != *"$header"* ]]; then
        echo "$file: failed to compile, but not for want of $header:"
        echo "$out"
        failures=$((failures + 1))
    fi
done <<<"$cases"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "the build refuses each upward include and compiles the downward one"

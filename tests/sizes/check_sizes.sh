#!/usr/bin/env bash
# The house's size limits over the sources, each thing over its limit named:
#   files SRC:                      no file under SRC longer than 600 lines;
#   functions SRC BUILD CLANG_TIDY: no function in the sources under SRC (and the headers they
#                                   include) longer than 80 lines, by clang-tidy's
#                                   readability-function-size with BUILD's compile commands.
# Exits 77 (skipped) when CLANG_TIDY is empty: the build found none.
set -uo pipefail
readonly kLongestFile=600 kLongestFunction=80
mode=${1:-}
src=${2:-}
if [ ! -d "$src" ]; then
    echo "Usage: check_sizes.sh files SRC | check_sizes.sh functions SRC BUILD CLANG_TIDY" >&2
    exit 2
fi

files() {
    local over
    over=$(find "$src" -type f -print0 | sort -z | xargs -0 wc -l |
        awk -v most=$kLongestFile -v src="$src/" \
            '$2 != "total" && $1 > most { sub("^" src, "", $2); print $2 ": " $1 " lines" }')
    if [ -n "$over" ]; then
        echo "$over"
        echo "longer than $kLongestFile lines: $(wc -l <<<"$over") file(s)"
        return 1
    fi
}

functions() {
    local build=$1 tidy=$2 out status=0 source
    if [ -z "$tidy" ]; then
        echo "clang-tidy not found (Debian: clang-tidy): the function sizes are not checked"
        return 77
    fi
    out=$(mktemp -d)
    trap 'rm -rf "$out"' RETURN
    # One output file a source, so that the parallel runs' messages do not mix.
    find "$src" -name '*.cpp' -print0 | sort -z | xargs -0 -P 8 -I{} sh -c '
        name=$(printf %s "$1" | tr / _)
        "$2" -p "$3" --quiet --checks="-*,readability-function-size" \
            --warnings-as-errors="readability-function-size" --header-filter=".*" \
            --config="{CheckOptions: [{key: readability-function-size.LineThreshold, value: $4}]}" \
            "$1" >"$5/$name.out" 2>&1 || echo "$1" >>"$5/failed"
    ' sh {} "$tidy" "$build" "$kLongestFunction" "$out"
    if [ -s "$out/failed" ]; then
        status=1
        while read -r source; do
            # Each function once, with the count; a header's, once for all its includers.
            grep -h -E "(error|note): " "$out/$(printf %s "$source" | tr / _).out"
        done < <(sort "$out/failed") | awk '!seen[$0]++'
        echo "longer than $kLongestFunction lines (or not parsed): in $(wc -l <"$out/failed") source(s)"
    fi
    return $status
}

case $mode in
files) files ;;
functions) functions "${3:?BUILD}" "${4:-}" ;;
*)
    echo "Usage: check_sizes.sh files SRC | check_sizes.sh functions SRC BUILD CLANG_TIDY" >&2
    exit 2
    ;;
esac

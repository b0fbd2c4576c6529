#!/usr/bin/env bash
# The size checks on a small tree, each limit at its edge: a function of 80 lines and one of 81
# (in a source, and inline in a header), a file of 600 lines and one of 601. Each check must
# fail and name exactly what is over. Skipped (77) when CLANG_TIDY is empty.
# Usage: check_sizes_test.sh CLANG_TIDY
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tidy=${1:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
mkdir -p "$work/src/layer" "$work/build"

# write_function NAME LINES: a function whose braces are LINES lines apart, as clang-tidy counts.
write_function() {
    echo "int $1(int x) {"
    for ((i = 2; i < $2; i++)); do echo "    x += $i;"; done
    echo "    return x;"
    echo "}"
}
{
    echo "#pragma once"
    echo -n "inline "
    write_function longInline 81
} >"$work/src/layer/long_inline.h"
{
    echo '#include "long_inline.h"'
    write_function justRight 80
    write_function oneTooMany 81
} >"$work/src/layer/functions.cpp"
seq 600 >"$work/src/layer/file_of_600"
seq 601 >"$work/src/layer/file_of_601"
printf '[{"directory": "%s", "command": "c++ -std=c++20 -c %s", "file": "%s"}]\n' \
    "$work/src/layer" functions.cpp functions.cpp >"$work/build/compile_commands.json"

# expect NAME PATTERN... : the check (the rest of the command line after --) fails, and its
# output has a line for each pattern and no other line naming a function or a file.
expect() {
    local name=$1 out
    shift
    local patterns=()
    while [ "$1" != -- ]; do
        patterns+=("$1")
        shift
    done
    shift
    if out=$("$here/check_sizes.sh" "$@" 2>&1); then
        echo "$name: the check passed:"
        echo "$out"
        failed=1
        return
    fi
    for pattern in "${patterns[@]}"; do
        if ! grep -qE -- "$pattern" <<<"$out"; then
            echo "$name: no line matches $pattern in:"
            echo "$out"
            failed=1
        fi
    done
    if grep -qE "justRight|file_of_600" <<<"$out"; then
        echo "$name: what is within the limit was named:"
        echo "$out"
        failed=1
    fi
}

expect "files" "^layer/file_of_601: 601 lines$" "1 file\(s\)" -- files "$work/src"
if [ -z "$tidy" ]; then
    echo "clang-tidy not found (Debian: clang-tidy): the function check is not tried"
    [ $failed -eq 0 ] && exit 77
    exit $failed
fi
expect "functions" "function 'oneTooMany' exceeds" "81 lines including" \
    "long_inline.h:[0-9]+:[0-9]+: error: function 'longInline' exceeds" -- \
    functions "$work/src" "$work/build" "$tidy"
exit $failed

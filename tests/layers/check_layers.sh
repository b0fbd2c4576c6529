#!/usr/bin/env bash
# Fails when a source file under SRC includes a header of a layer that its own layer does not
# link. TABLE is the build's statement of the links (layers/table.txt in a build directory):
# a line for each layer directory ("decks/") or single file ("app/main.cpp"), then the
# directories it may include from. A file takes the longest path of the table that holds it.
# Usage: check_layers.sh SRC TABLE
set -euo pipefail
src=$1
table=$2

declare -A reach
while read -r path directories; do
    [[ -z $path || $path == \#* ]] && continue
    reach[$path]=$directories
done <"$table"

# The table's entry for a path relative to src/: the file itself, else its directory.
entryOf() {
    if [ -n "${reach[$1]+set}" ]; then
        echo "$1"
    elif [[ $1 == */* && -n "${reach[${1%%/*}/]+set}" ]]; then
        echo "${1%%/*}/"
    else
        return 1
    fi
}

failures=0
cd "$src"
while IFS= read -r file; do
    file=${file#./}
    if ! entry=$(entryOf "$file"); then
        echo "$file: in no layer of the build"
        failures=$((failures + 1))
        continue
    fi
    own=${file%%/*}
    may=" ${reach[$entry]} "
    while IFS= read -r included; do
        [[ $included == */* ]] || continue
        layer=${included%%/*}
        if [[ $may != *" $layer "* ]]; then
            echo "$file: includes $included, a header of $layer, which $own does not link"
            failures=$((failures + 1))
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$failures" -ne 0 ]; then
    echo "$failures include(s) against the layers"
    exit 1
fi
echo "every include points down the layers"

#!/usr/bin/env bash
# Fails when a source file under SRC is not named in the tour TOUR: each file's name without
# its extension, in backticks (`screen`, or `screen.h`), so that the tour never falls behind
# the tree. The program's entry point, named by its path, counts too.
# Usage: check_architecture.sh SRC TOUR
set -euo pipefail
src=$1
tour=$2
missing=0
while IFS= read -r name; do
    if ! grep -qE "\`${name}(\.[a-z.]+)?\`|\`[^\`]*/${name}\.[a-z.]+\`" "$tour"; then
        echo "$tour does not name $name"
        missing=$((missing + 1))
    fi
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.in' \) -printf '%f\n' |
    sed -E 's/\.(h|cpp|h\.in)$//' | sort -u)
if [ "$missing" -ne 0 ]; then
    echo "$missing source file(s) the tour does not name"
    exit 1
fi
echo "the tour names every source file"

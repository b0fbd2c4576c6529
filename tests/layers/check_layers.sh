#!/usr/bin/env bash
# Fails when a source file under SRC (default: the project's src/) includes a header of a
# layer above its own. From the bottom: console, then wordlist, listfiles, activities, app.
# The terminal backend (console/terminal) sits on the console and only the app may use it.
set -euo pipefail
src=${1:-"$(dirname "$0")/../../src"}

# The layers a file of layer $1 may include.
allowed() {
    case $1 in
        console) echo "console" ;;
        console/terminal) echo "console console/terminal" ;;
        wordlist) echo "console wordlist" ;;
        listfiles) echo "console wordlist listfiles" ;;
        activities) echo "console wordlist listfiles activities" ;;
        app) echo "console console/terminal wordlist listfiles activities app" ;;
        *) return 1 ;;
    esac
}

# The layer of a path relative to src/, such as console/terminal/key_decoding.h.
layerOf() {
    case $1 in
        console/terminal/*) echo console/terminal ;;
        */*) echo "${1%%/*}" ;;
        *) echo "" ;;
    esac
}

failures=0
cd "$src"
while IFS= read -r file; do
    file=${file#./}
    own=$(layerOf "$file")
    if ! may=$(allowed "$own"); then
        echo "$file: in no layer (console, wordlist, listfiles, activities, app)"
        failures=$((failures + 1))
        continue
    fi
    while IFS= read -r included; do
        layer=$(layerOf "$included")
        [ -n "$layer" ] || continue
        if [[ " $may " != *" $layer "* ]]; then
            echo "$file: includes $included, a header of $layer, above $own"
            failures=$((failures + 1))
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$failures" -ne 0 ]; then
    echo "$failures include(s) against the layers"
    exit 1
fi
echo "every include points down the layers"

#!/usr/bin/env bash
# Fails when a source file under SRC (default: the project's src/) includes a header of a
# layer above its own. At the bottom, base (what every layer uses); on it the console and,
# beside the console, the word list code, which never sees it; then listfiles, activities, app.
# The terminal backend (console/terminal) sits on the console and only the app may use it.
set -euo pipefail
src=${1:-"$(dirname "$0")/../../src"}

# The layers a file of layer $1 may include.
allowed() {
    case $1 in
        base) echo "base" ;;
        console) echo "base console" ;;
        console/terminal) echo "base console console/terminal" ;;
        wordlist) echo "base wordlist" ;;
        listfiles) echo "base console wordlist listfiles" ;;
        activities) echo "base console wordlist listfiles activities" ;;
        app) echo "base console console/terminal wordlist listfiles activities app" ;;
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
        echo "$file: in no layer (base, console, wordlist, listfiles, activities, app)"
        failures=$((failures + 1))
        continue
    fi
    while IFS= read -r included; do
        layer=$(layerOf "$included")
        [ -n "$layer" ] || continue
        if [[ " $may " != *" $layer "* ]]; then
            echo "$file: includes $included, a header of $layer, which $own may not use"
            failures=$((failures + 1))
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$failures" -ne 0 ]; then
    echo "$failures include(s) against the layers"
    exit 1
fi
echo "every include points down the layers"

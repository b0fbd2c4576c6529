#!/usr/bin/env bash
# The layer check on a small tree with five includes against the layers and a downward one,
# held to the build's table TABLE: it must fail and name exactly the five.
# Usage: check_layers_test.sh TABLE
set -uo pipefail
here=$(dirname "$0")
if out=$("$here/check_layers.sh" "$here/upward/src" "$1"); then
    echo "the check passed a tree with upward includes:"
    echo "$out"
    exit 1
fi
expected="console/knows_terminal.h: includes terminal/key_decoding.h, a header of terminal, which console does not link
decks/knows_app.h: includes app/list_commands.h, a header of app, which decks does not link
wordlist/draws.h: includes console/window.h, a header of console, which wordlist does not link
wordlist/reads_decks.h: includes decks/deck_reader.h, a header of decks, which wordlist does not link
wordlist/shows_list.cpp: includes activities/review.h, a header of activities, which wordlist does not link
5 include(s) against the layers"
if [ "$out" != "$expected" ]; then
    echo "expected:"
    echo "$expected"
    echo "got:"
    echo "$out"
    exit 1
fi

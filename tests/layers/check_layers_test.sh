#!/usr/bin/env bash
# The layer check on a small tree with three includes against the layers and a downward one:
# it must fail and name exactly the three.
set -uo pipefail
here=$(dirname "$0")
if out=$("$here/check_layers.sh" "$here/upward/src"); then
    echo "the check passed a tree with upward includes:"
    echo "$out"
    exit 1
fi
expected="console/knows_terminal.h: includes console/terminal/key_decoding.h, a header of console/terminal, which console may not use
wordlist/draws.h: includes console/window.h, a header of console, which wordlist may not use
wordlist/shows_list.cpp: includes activities/review.h, a header of activities, which wordlist may not use
3 include(s) against the layers"
if [ "$out" != "$expected" ]; then
    echo "expected:"
    echo "$expected"
    echo "got:"
    echo "$out"
    exit 1
fi

#!/usr/bin/env bash
# The layer check on a small tree with two upward includes and a downward one: it must fail
# and name exactly the two.
set -uo pipefail
here=$(dirname "$0")
if out=$("$here/check_layers.sh" "$here/upward/src"); then
    echo "the check passed a tree with upward includes:"
    echo "$out"
    exit 1
fi
expected="console/knows_terminal.h: includes console/terminal/key_decoding.h, a header of console/terminal, above console
wordlist/shows_list.cpp: includes activities/review.h, a header of activities, above wordlist
2 include(s) against the layers"
if [ "$out" != "$expected" ]; then
    echo "expected:"
    echo "$expected"
    echo "got:"
    echo "$out"
    exit 1
fi

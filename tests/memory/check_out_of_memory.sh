#!/usr/bin/env bash
# The list commands out of memory: under an address-space limit (ulimit -v) too small for a
# 16 MiB deck, import says "lexbrio: not enough memory to import FILE", ends with status 1,
# writes no list and dumps no core; with the room its deck needs, the same import succeeds.
# Skipped (77) where no limit lets the program start, as under AddressSanitizer.
# Usage: check_out_of_memory.sh LEXBRIO
set -u
bin=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
ulimit -c 0

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# 16 MiB, as much as import takes: 460,000 words of three texts.
awk 'BEGIN { for (i = 0; i < 460000; i++) printf "house%d\tHaus%d\tH\303\244user%d\n", i, i, i }' \
    >deck.tsv

# The smallest limit in MiB under which the program starts at all.
start=
for mib in $(seq 4 4 256); do
    if (ulimit -v $((mib * 1024)) && "$bin" --version >/dev/null 2>&1); then
        start=$mib
        break
    fi
done
if [ -z "$start" ]; then
    echo "SKIP: the program does not start under any address-space limit up to 256 MiB" >&2
    exit 77
fi

# Too little for the deck itself.
(ulimit -v $(((start + 4) * 1024)) && exec "$bin" import deck.tsv W >out 2>err)
status=$?
[ "$status" -eq 1 ] || fail "status $status under $((start + 4)) MiB, not 1: $(cat err)"
[ "$(cat err)" = "lexbrio: not enough memory to import deck.tsv" ] || fail "it said: $(cat err)"
[ ! -s out ] || fail "it told a plan: $(cat out)"
compgen -G '*.DAT' >/dev/null && fail "it wrote lists: $(ls ./*.DAT | head -3)"
compgen -G '.lexbrio-save-*' >/dev/null && fail "it left temporaries"
compgen -G 'core*' >/dev/null && fail "it dumped a core"

# Three times the deck and 16 MiB more than the program takes to start are enough.
mkdir lists
(ulimit -v $(((start + 3 * 16 + 16) * 1024)) &&
    exec "$bin" import --words 1-10000 --into lists deck.tsv W >out 2>err)
status=$?
[ "$status" -eq 0 ] || fail "status $status under $((start + 64)) MiB: $(cat err)"
count=$(find lists -name 'W*.DAT' | wc -l)
[ "$count" -eq 200 ] || fail "$count lists written, not 200"
echo "Under $((start + 4)) MiB: the message, status 1, nothing written; under $((start + 64)) MiB: 200 lists."

#!/usr/bin/env bash
# An import's peak memory is at most three times its deck and 16 MiB, for decks of 16 MiB (as
# much as import takes) of the shapes that cost most: many short words, one text as long as the
# deck, the same broken into lines a note's first line is sought in, and Windows-1252 text that
# is decoded. The peak is the child's largest resident set, as the kernel counts it.
# Skipped (77) where the program does not run within an address-space limit, as under
# AddressSanitizer, whose shadow memory the peak would count.
# Usage: check_import_peak.sh LEXBRIO
set -u
bin=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1

if ! (ulimit -v $((256 * 1024)) && "$bin" --version >/dev/null 2>&1); then
    echo "SKIP: the program does not run under an address-space limit" >&2
    exit 77
fi

python3 - <<'PY'
size = 16 * 1024 * 1024
with open("words.tsv", "w") as f:
    i = 0
    written = 0
    while True:
        line = f"house{i}\tHaus{i}\tH\u00e4user{i}\n"
        if written + len(line.encode()) > size:
            break
        f.write(line)
        written += len(line.encode())
        i += 1
with open("long.tsv", "wb") as f:
    f.write(b"dog\t" + b"x" * (size - 5) + b"\n")
with open("lines.tsv", "wb") as f:
    piece = b"x" * 1020 + b"<br>"
    f.write(b"dog\t" + piece * ((size - 5) // len(piece)) + b"\n")
with open("cp1252.tsv", "wb") as f:
    line = b"caf\xe9 cr\xe8me\t\xe9t\xe9 \xe0 l'\xe9cole\n"
    f.write(line * (size // len(line)))
PY

failures=0
for deck in words.tsv long.tsv lines.tsv cp1252.tsv; do
    peak=$(python3 -c '
import resource, subprocess, sys
subprocess.run([sys.argv[1], "import", "-n", sys.argv[2], "W"],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$bin" "$deck")
    bytes=$(stat -c %s "$deck")
    limit=$(((3 * bytes + 16 * 1024 * 1024) / 1024))
    if [ "$peak" -gt "$limit" ]; then
        echo "FAIL: $deck ($bytes bytes): a peak of $peak KiB, over $limit KiB"
        failures=$((failures + 1))
    else
        echo "$deck: a peak of $peak KiB, within $limit KiB"
    fi
done
exit $((failures > 0))

#!/usr/bin/env bash
# The checks of the docs on small bad inputs: each must fail, and say what it found.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# expect NAME STATUS PATTERN COMMAND...: the command exits with STATUS, its output matches.
expect() {
    local name=$1 status=$2 pattern=$3 out got
    shift 3
    out=$("$@" 2>&1)
    got=$?
    if [ "$got" -ne "$status" ] || ! grep -qE -- "$pattern" <<<"$out"; then
        echo "$name: exit status $got (expected $status), output:"
        echo "$out"
        failed=1
    fi
}

# A glyph that ASCII lacks, and a conflict marker left in the text.
printf '.TH X 1\n.SH NAME\nx \\- the glyph \\[u25D9]\n' >"$work/glyph.1"
printf '.TH X 1\n.SH NAME\nx\n.PP\n<<<<<<< HEAD\none\n=======\ntwo\n>>>>>>> other\n' \
    >"$work/marked.1"
expect "man page without ASCII for a glyph" 1 "T ?ascii: .*u25D9" \
    "$here/check_man_page.sh" "$work/glyph.1"
expect "man page with a conflict marker" 1 "<<<<<<< HEAD" \
    "$here/check_man_page.sh" "$work/marked.1"
# Glyphs whose ASCII forms are characters that say another one, a plain o and a "|-", beside
# one named in parentheses.
printf '.TH X 1\n.fchar \\[u00F8] o\n.fchar \\[u251C] |-\n.fchar \\[u25D9] (LF)\n.SH NAME\n%s\n' \
    'x \- \[u00F8] \[u251C] \[u25D9]' >"$work/plain_forms.1"
expect "man page whose ASCII forms are characters" 1 '^\.fchar \\\[u00F8\] o: ' \
    "$here/check_man_page.sh" "$work/plain_forms.1"
out=$("$here/check_man_page.sh" "$work/plain_forms.1")
if ! grep -qF '.fchar \[u251C] |-: ' <<<"$out" || grep -qF '(LF)' <<<"$out"; then
    echo "not exactly the two plain forms were named:"
    echo "$out"
    failed=1
fi

# A checkout with a marked text file, a binary file holding the same bytes and a clean file.
repo=$work/repo
mkdir "$repo"
git -C "$repo" init -q
printf 'clean\n' >"$repo/clean.txt"
printf 'a\n<<<<<<< HEAD\nb\n=======\nc\n>>>>>>> side\n' >"$repo/marked.txt"
printf '\0\n<<<<<<< HEAD\n' >"$repo/data.bin"
git -C "$repo" add clean.txt marked.txt data.bin
expect "checkout with a marked file" 1 "^marked.txt:2:<<<<<<< HEAD" \
    "$here/check_conflict_markers.sh" "$repo"
# (The check's own status is 1 here: the output alone is looked at.)
out=$("$here/check_conflict_markers.sh" "$repo")
if grep -q data.bin <<<"$out"; then
    echo "the binary file was taken for text"
    failed=1
fi
git -C "$repo" rm -q --cached marked.txt
expect "checkout whose marked file is untracked" 0 "" "$here/check_conflict_markers.sh" "$repo"
mkdir "$work/plain"
expect "directory outside a checkout" 77 "not in a git checkout" \
    env GIT_CEILING_DIRECTORIES="$work" "$here/check_conflict_markers.sh" "$work/plain"

# A tour that names one of two sources, once in a table row and once by its path.
mkdir -p "$work/src/base" "$work/src/app"
touch "$work/src/base/named.h" "$work/src/base/named.cpp" "$work/src/base/forgotten.cpp" \
    "$work/src/app/main.cpp"
printf '| `named` | a file the tour knows |\nthe program: `src/app/main.cpp`\n' >"$work/tour.md"
expect "tour that misses a source file" 1 "does not name forgotten\$" \
    "$here/check_architecture.sh" "$work/src" "$work/tour.md"
rm "$work/src/base/forgotten.cpp"
expect "tour that names every source file" 0 "names every source file" \
    "$here/check_architecture.sh" "$work/src" "$work/tour.md"
exit $failed

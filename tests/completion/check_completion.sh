#!/usr/bin/env bash
# Drives the bash completion of lexbrio as bash does, with COMP_WORDS and COMP_CWORD, and checks
# what it offers: the commands, each command's options, the values of --separator, directories
# for --into, list files for export and check, any file for import's FILE.
# Usage: check_completion.sh COMPLETION_FILE
set -uo pipefail
completion=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# shellcheck source=/dev/null
source "$completion"
if [ "$(complete -p lexbrio)" != "complete -F _lexbrio lexbrio" ]; then
    echo "FAIL: complete -p lexbrio gives: $(complete -p lexbrio 2>&1)"
    failures=$((failures + 1))
fi

cd "$work" || exit 1
mkdir lists 'two words'
touch A.DAT b.dat 'my list.DAT' words.csv notes.txt lists/L.DAT

# expect "WORDS OF THE LINE, THE LAST BEING COMPLETED" "OFFERED, ONE A LINE, SORTED"
expect() {
    local line=$1 expected=$2
    read -ra COMP_WORDS <<<"$line"
    # A line ending in a space completes a new, empty word.
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _lexbrio
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort)
    expected=$(printf '%s\n' "$expected" | LC_ALL=C sort)
    if [ "$got" != "$expected" ]; then
        printf 'FAIL: "%s"\n  expected: %s\n  got:      %s\n' "$line" \
            "$(echo $expected)" "$(echo $got)"
        failures=$((failures + 1))
    fi
}

expect 'lexbrio ' $'export\nimport\ncheck'
expect 'lexbrio im' 'import'
expect 'lexbrio --' $'--help\n--version'
expect 'lexbrio import --' $'--columns\n--header\n--no-header\n--separator\n--record-separator\n--strip-marks\n--plurals-as-they-stand\n--dry-run\n--verbose\n--pc-letters\n--force\n--into\n--words\n--help\n--version'
expect 'lexbrio import --no' '--no-header'
expect 'lexbrio export --' $'--help\n--version'
expect 'lexbrio check -' $'-h\n--help\n-V\n--version'
# list files, and directories to look in, for export and check
expect 'lexbrio export ' $'A.DAT\nb.dat\nmy list.DAT\nlists\ntwo words'
expect 'lexbrio check A.DAT ' $'A.DAT\nb.dat\nmy list.DAT\nlists\ntwo words'
expect 'lexbrio check lists/' 'lists/L.DAT'
expect 'lexbrio --force export b' 'b.dat'
# any file for import's FILE, nothing for its NAME
expect 'lexbrio import w' 'words.csv'
expect 'lexbrio import n' 'notes.txt'
expect 'lexbrio import words.csv ' ''
expect 'lexbrio import --columns 2,1 n' 'notes.txt'
expect 'lexbrio import --columns = 2,1 n' 'notes.txt'
expect 'lexbrio import --dry-run -- w' 'words.csv'
# the values of the options that take one
expect 'lexbrio import --separator ' $'tab\ncomma\nsemicolon\npipe\ncolon\nspace'
expect 'lexbrio import --separator s' $'semicolon\nspace'
expect 'lexbrio import --separator = p' 'pipe'
expect 'lexbrio import --separator =' $'tab\ncomma\nsemicolon\npipe\ncolon\nspace'
expect 'lexbrio import --record-separator s' $'semicolon\nspace'
expect 'lexbrio import --into ' $'lists\ntwo words'
expect 'lexbrio import --into = l' 'lists'
expect 'lexbrio import --words ' ''
expect 'lexbrio import --columns ' ''

if [ "$failures" -ne 0 ]; then
    echo "$failures completion(s) wrong"
    exit 1
fi
echo "completion checked"

#!/usr/bin/env bash
# No tracked text file holds a line that begins a merge-conflict marker: an unresolved merge
# would be shipped as it stands (a man page would print both sides).
# Usage: check_conflict_markers.sh DIRECTORY
# Outside a git checkout there are no tracked files to tell: exit status 77, skipped.
set -uo pipefail
dir=$1
if ! command -v git >/dev/null ||
    ! git -C "$dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "$dir is not in a git checkout: its tracked files are not known"
    exit 77
fi
# -I: binary files are left out, as their bytes may hold anything.
found=$(git -C "$dir" grep -I -n -E -e '^(<<<<<<<|>>>>>>>) ' -- .)
case $? in
0)
    echo "merge-conflict markers in tracked files:"
    echo "$found"
    exit 1
    ;;
1) exit 0 ;;
*)
    echo "git grep failed in $dir"
    exit 1
    ;;
esac

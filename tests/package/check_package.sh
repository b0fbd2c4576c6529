#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a scratch root and runs the
# program found there: it must refuse a terminal smaller than 80x25, and a missing terminal.
# Usage: check_package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# The first bytes of what the program wrote, control characters made visible.
shown() { printf '%s' "$1" | head -c 300 | cat -v; }

if ! (cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB failed"
fi
debs=("$work"/out/lexbrio_*.deb)
[ -f "${debs[0]}" ] || fail "no lexbrio_*.deb in $(ls "$work/out")"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
echo "Package: $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version); Depends: $depends"
[ "$(dpkg-deb -f "$deb" Package)" = lexbrio ] || fail "package name"
grep -Eq '(^|, )libncursesw6( |,|$)' <<<"$depends" || fail "no dependency on libncursesw6"
grep -Eq '(^|, )libc6( |,|$)' <<<"$depends" || fail "no dependency on libc6"

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/lexbrio
[ -x "$program" ] || fail "usr/bin/lexbrio missing from the package"
[ -f "$work/root/usr/share/man/man1/lexbrio.1" ] || fail "the man page is missing"

# A 60x20 terminal: the size check speaks before the screen is touched.
status=0
# A program that does not check would wait for a key: the time limit ends it (status 137).
output=$(timeout -s KILL 5 script -qec "stty cols 60 rows 20; exec '$program'" /dev/null \
    </dev/null) || status=$?
expected="lexbrio needs a terminal of at least 80 columns and 25 rows; this one has 60x20."
[ "$status" -eq 1 ] || fail "exit status $status on a 60x20 terminal (expected 1); output: $(shown "$output")"
grep -qF "$expected" <<<"$output" || fail "on a 60x20 terminal it printed: $(shown "$output")"

# No terminal at all.
status=0
output=$(timeout -s KILL 5 "$program" </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "exit status $status without a terminal (expected 1)"
grep -q "needs a terminal" <<<"$output" || fail "without a terminal it printed: $(shown "$output")"
echo "package checked: $(basename "$deb")"

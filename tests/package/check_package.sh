#!/usr/bin/env bash
# Builds the Debian package from a build tree, has lintian check it, unpacks it into a scratch
# root, checks the files it holds (the bash completion among them) and runs the program found
# there: it tells its version and must refuse a terminal smaller than 80x25, and a missing
# terminal.
# Usage: check_package.sh BUILD_DIR [CONFIG [COMPILER_ID]]
# CONFIG is the build type and COMPILER_ID CMake's name of the compiler: only an optimised g++
# build has checked libc calls (_FORTIFY_SOURCE), since clang++ 14 checks none in C++ with the
# glibc of Debian 12.
# Without lintian everything else is checked and the exit status is 77 (skipped).
set -euo pipefail
build=$1
config=${2:-}
compiler=${3:-}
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
grep -Eq '(^|, )libtinfo6( |,|$)' <<<"$depends" || fail "no dependency on libtinfo6"
grep -Eq '(^|, )libutf8proc2( |,|$)' <<<"$depends" || fail "no dependency on libutf8proc2"
grep -Eq '(^|, )libncursesw6( |,|$)' <<<"$depends" && fail "depends on libncursesw6"
grep -Eq '(^|, )libc6( |,|$)' <<<"$depends" || fail "no dependency on libc6"

version=$(dpkg-deb -f "$deb" Version)

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/lexbrio
doc=$work/root/usr/share/doc/lexbrio
[ -x "$program" ] || fail "usr/bin/lexbrio missing from the package"
for file in usr/share/man/man1/lexbrio.1.gz usr/share/doc/lexbrio/changelog.gz \
    usr/share/doc/lexbrio/copyright usr/share/bash-completion/completions/lexbrio; do
    [ -f "$work/root/$file" ] || fail "$file is missing; the package holds: $(dpkg-deb -c "$deb")"
done
gzip -t "$work/root/usr/share/man/man1/lexbrio.1.gz" || fail "the man page is not gzip'd"
# The changelog's latest entry is this version.
changelog_version=$(gzip -dc "$doc/changelog.gz" | sed -n '1s/^lexbrio (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's latest entry is '$changelog_version', the package $version"
grep -q '^License: Expat$' "$doc/copyright" || fail "the copyright file names no Expat licence"
# The installed completion is the one of the source tree, and bash reads it.
completion=$work/root/usr/share/bash-completion/completions/lexbrio
bash -c 'source "$1" && complete -p lexbrio' _ "$completion" >/dev/null ||
    fail "bash does not take the installed completion"
gzip -dc "$work/root/usr/share/man/man1/lexbrio.1.gz" | grep -q "^\.TH .*\"Lexbrio $version\"" ||
    fail "the man page is not that of version $version"

# Stripped, and linked with the system's libstdc++, not a copy of its own.
readelf -S "$program" | grep -q '\.symtab' && fail "usr/bin/lexbrio is not stripped"
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
grep -q 'libstdc++\.so' <<<"$needed" || fail "libstdc++ is not linked dynamically; NEEDED: $needed"

# The version it tells is the package's, without a terminal.
status=0
output=$("$program" --version </dev/null 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "--version: exit status $status"
[ "$output" = "lexbrio $version" ] || fail "--version printed: $(shown "$output")"

# A 60x20 terminal: waited for, showing what the program needs and what the terminal has and no
# start-up notice, until the time limit ends the wait (status 137): it never grows here.
status=0
output=$(timeout -s KILL 2 script -qec "stty cols 60 rows 20; exec '$program'" /dev/null \
    </dev/null) || status=$?
[ "$status" -eq 137 ] ||
    fail "exit status $status on a 60x20 terminal (expected a wait, ended at 137); output: $(shown "$output")"
for expected in "Please make this window at least 80x25." "This one is 60x20."; do
    grep -qF "$expected" <<<"$output" || fail "on a 60x20 terminal it printed: $(shown "$output")"
done
grep -qF "Hit a key" <<<"$output" && fail "on a 60x20 terminal the notice came: $(shown "$output")"

# No terminal at all.
status=0
output=$(timeout -s KILL 5 "$program" </dev/null 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "exit status $status without a terminal (expected 1)"
grep -q "needs a terminal" <<<"$output" || fail "without a terminal it printed: $(shown "$output")"

# lintian: no error and no warning, and among its pedantic and informational tags no missing
# hardening. Where the build has no checked libc calls, that one tag is allowed.
if ! command -v lintian >/dev/null; then
    echo "lintian is not installed: the package was not linted"
    exit 77
fi
status=0
lintian --fail-on error,warning --color never "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" ||
    status=$?
if [ "$status" -ne 0 ] || grep -q '^[EW]: ' "$work/lintian.txt"; then
    cat "$work/lintian.txt" "$work/lintian.err" >&2
    fail "lintian found errors or warnings (exit status $status)"
fi
lintian --pedantic -I --color never "$deb" >"$work/lintian-pedantic.txt" 2>/dev/null || true
allowed='hardening-no-fortify-functions'
case $config/$compiler in
Release/GNU | RelWithDebInfo/GNU | MinSizeRel/GNU) allowed='^$' ;;
esac
if grep ': hardening-' "$work/lintian-pedantic.txt" | grep -qv -- "$allowed"; then
    cat "$work/lintian-pedantic.txt" >&2
    fail "lintian --pedantic -I finds the program not hardened"
fi
echo "lintian --pedantic -I:"
sed 's/^/  /' "$work/lintian-pedantic.txt"
echo "package checked: $(basename "$deb")"

#!/usr/bin/env bash
# What the loader writes of the program's own data at every start, before the menu: in a
# position-independent program each pointer in a constant table is relocated, so the table's
# pages are written whether or not it is ever read. Beyond the vtables and typeinfo of its
# classes, .data.rel.ro holds less than 256 bytes (a table of names in string_views is more);
# and the word list starts all zero, in .bss, so that its 16 KB are no written page.
# Skipped (77) for a build with AddressSanitizer, whose own tables of the program's globals are
# relocated, or without binutils.
# Usage: check_start_data.sh LEXBRIO
set -u
bin=$1
if ! command -v readelf >/dev/null || ! command -v nm >/dev/null; then
    echo "readelf and nm (binutils) are not installed: skipped"
    exit 77
fi
symbols=$(nm -S -C "$bin") || exit 1
if grep -q ' __asan_init$' <<<"$symbols"; then
    echo "built with AddressSanitizer: skipped"
    exit 77
fi
failed=0

# The section's start and size, in hexadecimal.
read -r start size < <(readelf -SW "$bin" | sed 's/^ *\[ *[0-9]*\]//' |
    awk '$1 == ".data.rel.ro" { print $3, $5 }')
if [ -z "${start:-}" ]; then
    echo "no .data.rel.ro: nothing relocated"
else
    # The bytes of the section that are not in a vtable or a typeinfo object, then the
    # objects that are neither, one a line.
    report=$(awk -v start=$((16#$start)) -v size=$((16#$size)) '
        function hex(text,   i, value) {
            value = 0
            for (i = 1; i <= length(text); i++) {
                value = value * 16 + index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
            }
            return value
        }
        NF >= 4 && hex($1) >= start && hex($1) < start + size {
            if ($4 " " $5 ~ /^(vtable|typeinfo) for/) {
                known += hex($2)
            } else {
                others = others "\n  " $0
            }
        }
        END { print size - known others }' <<<"$symbols")
    beyond=${report%%$'\n'*}
    if [ "$beyond" -ge 256 ]; then
        echo "FAIL: .data.rel.ro holds $beyond bytes beyond vtables and typeinfo, in:"
        tail -n +2 <<<"$report"
        failed=1
    else
        echo ".data.rel.ro: $beyond bytes beyond vtables and typeinfo"
    fi
fi

if ! grep -qE '^[0-9a-f]+ [0-9a-f]+ B lexbrio::wordList$' <<<"$symbols"; then
    echo "FAIL: lexbrio::wordList is not zero-initialised data (.bss):"
    grep -E ' lexbrio::wordList$' <<<"$symbols" | sed 's/^/  /'
    failed=1
fi
exit $failed

#!/usr/bin/env bash
# The man page renders without a single troff warning, in a UTF-8 locale and in the C locale
# (where man formats for ASCII), and what it renders holds no merge-conflict marker. A glyph
# ASCII lacks is shown by its .fchar form there, which is a name in parentheses, as "(LF)": a
# plain character ("o" for an o-slash) would say another character.
# Usage: check_man_page.sh PAGE
set -uo pipefail
page=$1
status=0
for way in C.UTF-8:utf8 C:utf8 C:ascii; do
    locale=${way%:*}
    device=${way#*:}
    if ! warnings=$(LC_ALL=$locale groff -man -T"$device" -ww -z "$page" 2>&1) ||
        [ -n "$warnings" ]; then
        echo "LC_ALL=$locale groff -T$device: ${warnings:-groff failed}"
        status=1
    fi
    if markers=$(LC_ALL=$locale groff -man -T"$device" "$page" 2>/dev/null |
        grep -n -E '<<<<<<<|>>>>>>>|^[[:space:]]*=======[[:space:]]*$'); then
        echo "LC_ALL=$locale groff -T$device: a merge-conflict marker in the rendered page:"
        echo "$markers"
        status=1
    fi
done
while read -r _ glyph form; do
    if ! [[ $form =~ ^\(.+\)$ ]]; then
        echo ".fchar $glyph $form: the ASCII form of a glyph is a name in parentheses, not a character"
        status=1
    fi
done < <(grep -E '^\.fchar[[:space:]]' "$page")
exit $status

#!/bin/sh
# Runs after the end-to-end tests of the build in $1: fails, naming them, when processes they
# started (tmux servers, programs, the sleep that keeps a pane open) are still running, or
# when their scratch directories (/tmp/lexbrio-e2e-$2-*, which hold the tmux servers' sockets)
# are left; and ends or removes them, so that none stays. Every such process carries
# LEXBRIO_E2E_MARK=$1.
set -u
mark="LEXBRIO_E2E_MARK=$1"
tag=$2
status=0

marked() {
    for dir in /proc/[0-9]*; do
        pid=${dir#/proc/}
        [ "$pid" = "$$" ] && continue
        if grep -qzxF -- "$mark" "$dir/environ" 2>/dev/null; then
            state=$(sed 's/.*) \(.\).*/\1/' "$dir/stat" 2>/dev/null)
            [ "$state" = Z ] || [ -z "$state" ] || echo "$pid"
        fi
    done
}

# The last test's processes may take a moment to be reaped.
tries=0
left=$(marked)
while [ -n "$left" ] && [ "$tries" -lt 20 ]; do
    sleep 0.1
    tries=$((tries + 1))
    left=$(marked)
done
if [ -n "$left" ]; then
    echo "processes the end-to-end tests started are still running:"
    for pid in $left; do
        printf '  %s: %s\n' "$pid" "$({ tr '\0' ' ' < "/proc/$pid/cmdline"; } 2>/dev/null)"
    done
    for pid in $left; do
        kill -KILL "$pid" 2>/dev/null
    done
    status=1
fi

for dir in /tmp/lexbrio-e2e-"$tag"-*; do
    [ -e "$dir" ] || continue
    if [ -S "$dir/tmux" ]; then
        echo "a tmux socket the end-to-end tests made is left: $dir/tmux"
    else
        echo "a scratch directory the end-to-end tests made is left: $dir"
    fi
    rm -rf "$dir"
    status=1
done
exit $status

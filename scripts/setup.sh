# Sourced by the scripts: installs the Debian packages that are missing.
# Usage: lexbrio_setup PACKAGE...
lexbrio_setup() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Some packages are missing. As root, run:" >&2
        echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
        return 1
    fi
    echo "Installing: ${missing[*]}" >&2
    apt-get update -q >&2 &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
            "${missing[@]}" >&2
}

# The sanitizer and libFuzzer runtimes of the installed clang: libclang-rt-N-dev for clang N,
# whichever release of Debian (and so of clang) this is.
lexbrio_clang_runtime_package() {
    local major
    major=$(clang --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1)
    [ -n "$major" ] || { echo "cannot tell the version of clang" >&2; return 1; }
    echo "libclang-rt-$major-dev"
}

# What building the program needs.
LEXBRIO_BUILD_PACKAGES=(cmake make clang libncurses-dev libutf8proc-dev iso-codes python3)

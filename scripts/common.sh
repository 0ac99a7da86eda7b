# Sourced by the scripts beside it. Leaves the shell in the repository's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Installs those of scripts/packages.txt that are missing.
install_packages() {
    local package missing=() as_root=()
    for package in $(grep -v '^#' scripts/packages.txt); do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}" >&2
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# configure PRESET: prepares build/PRESET, unless that has been done.
configure() {
    [[ -f build/$1/build.ninja ]] || cmake --preset "$1" --log-level=WARNING >&2
}

# build PRESET TARGET...: builds in build/PRESET. It leaves stdout to the program that is run next.
build() {
    local preset=$1
    shift
    configure "$preset"
    if [[ -t 2 ]]; then
        ninja -C "build/$preset" "$@" >&2
    else
        ninja -C "build/$preset" --quiet "$@" >&2
    fi
}

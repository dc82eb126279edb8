# Shared by ./play, ./check and CI: install what packages.txt lists and is missing, then configure
# and build a preset. Sourced, not run; expects HV_ROOT to be the repository root.

hv_say() { printf '%s\n' "$*" >&2; }

# Packages from packages.txt that dpkg does not report as installed.
hv_missing_packages() {
    local name
    while read -r name; do
        [ -n "$name" ] || continue
        dpkg-query -W -f='${Status}\n' "$name" 2>/dev/null | grep -q '^install ok installed$' || printf '%s\n' "$name"
    done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$HV_ROOT/packages.txt")
}

hv_install_packages() {
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        hv_say "This machine has no apt-get: install the packages in packages.txt (Debian 12 names) by hand."
        return 1
    fi
    local missing
    mapfile -t missing < <(hv_missing_packages)
    [ "${#missing[@]}" -gt 0 ] || return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            hv_say "Missing packages (${missing[*]}) need root to install: run this as root, or install sudo."
            return 1
        fi
        sudo=(sudo)
    fi
    hv_say "Installing ${#missing[@]} missing packages: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null || return 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}" </dev/null || return 1
}

# Parallel jobs: one per core, but no more than one per MB_PER_JOB of free memory (the first argument;
# 1536 by default, what clang needs for the heaviest files). HV_JOBS overrides.
hv_jobs() {
    if [ -n "${HV_JOBS:-}" ]; then
        echo "$HV_JOBS"
        return
    fi
    local per=${1:-1536} cores memory
    cores=$(nproc 2>/dev/null || echo 2)
    memory=$(awk -v per="$per" '/^MemAvailable:/ { print int($2 / 1024 / per) }' /proc/meminfo 2>/dev/null || echo 2)
    [ "$memory" -ge 1 ] || memory=1
    echo $((cores < memory ? cores : memory))
}

# hv_build PRESET [TARGET...]: configures the preset when needed, then builds.
hv_build() {
    local preset=$1
    shift
    local dir
    case "$preset" in
    release) dir="$HV_ROOT/build" ;;
    *) dir="$HV_ROOT/build-$preset" ;;
    esac
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$HV_ROOT" --preset "$preset" >/dev/null || return 1
    fi
    local targets=()
    for target in "$@"; do targets+=(--target "$target"); done
    cmake --build "$dir" -j "$(hv_jobs)" "${targets[@]}"
}

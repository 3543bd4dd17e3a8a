# Shared by the start and test commands: installs what is missing (and only that), builds.
# Sourced, not run.

ZEK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

zek_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$pkg")
    done
    if ((${#missing[@]})); then
        echo "== installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# The packages every build needs.
ZEK_BUILD_PACKAGES=(g++ cmake make pkg-config libwxgtk3.2-dev libserialport-dev
                    libmosquitto-dev libcanberra-dev libgtest-dev libgtk-3-dev xvfb xauth)

# zek_configure DIR [cmake options...]
zek_configure() {
    local dir="$1"
    shift
    cmake -S "$ZEK_ROOT" -B "$dir" "$@" >/dev/null
}

# zek_build DIR [targets...]: everything, or only the targets named.
zek_build() {
    local dir="$1"
    shift
    local targets=()
    (($#)) && targets=(--target "$@")
    cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
}

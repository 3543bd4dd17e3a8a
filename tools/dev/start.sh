#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program against our thermometer emulator on
# a pseudo-terminal (the program sees it as COM1). Pass --real-ports to use the machine's own
# serial ports instead.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

zek_install_packages "${ZEK_BUILD_PACKAGES[@]}"
build="$ZEK_ROOT/build"
zek_configure "$build" -DZEK_BUILD_TESTS=OFF -DZEK_BUILD_BENCH=OFF
zek_build "$build" zek6418 zek6418-emu zek6418-ports zek_ikony

cd "$build/bin"
if [[ "${1:-}" == "--real-ports" ]]; then
    unset ZEK6418_PORTS
    exec ./zek6418
fi

emu_out="$(mktemp)"
./zek6418-emu --interval 1000 >"$emu_out" &
emu_pid=$!
trap 'kill "$emu_pid" 2>/dev/null || true; rm -f "$emu_out"' EXIT
for _ in $(seq 100); do
    [[ -s "$emu_out" ]] && break
    sleep 0.05
done
device="$(head -n 1 "$emu_out")"
echo "== emulator on $device (COM1); the program searches for it at once"
ZEK6418_PORTS="$device" ZEK6418_SEARCH_ON_START=1 ./zek6418

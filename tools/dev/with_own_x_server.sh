#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb), so that tests running side by side never
# take each other's keyboard focus or windows: the GUI tests, the journeys and the program
# process tests all run through it (CMake's CROSSCOMPILING_EMULATOR of their targets).
#
#   with_own_x_server.sh COMMAND [ARGS...]
#
# ZEK_X_SCREEN sets the screen (default 1280x1024x24). Listing tests (--gtest_list_tests, at
# build time) needs no display and starts no server.
set -euo pipefail

for arg in "$@"; do
    [[ "$arg" == --gtest_list_tests* ]] && exec "$@"
done

scratch="$(mktemp -d)"
server=""
cleanup() {
    if [[ -n "$server" ]]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
# A stop from outside (a test timeout) still takes the server down.
trap 'exit 143' TERM INT HUP

# The server picks a free display number itself and writes it once it accepts connections, so
# two of these starting at the same moment never collide and nothing waits a guessed time.
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 "${ZEK_X_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
    3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
server=$!
display=""
if ! read -r -t 60 display <"$scratch/display" || [[ -z "$display" ]]; then
    echo "with_own_x_server.sh: Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"
unset XAUTHORITY

status=0
"$@" || status=$?
exit "$status"

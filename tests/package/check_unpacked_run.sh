#!/usr/bin/env bash
# The package unpacked into a scratch root runs from there: started by the command of its
# menu entry on the X display of the test (Xvfb), against the unpacked thermometer emulator
# on a pseudo-terminal, its window comes up showing the toolbar bitmaps of the package (not
# the placeholders) and its search finds the emulator as COM1.
#
# Seen from outside: the window is on the X server with its title; a screenshot holds each
# main toolbar bitmap pixel for pixel; and the program keeps the emulator's terminal open
# for good, which it does only once the probe was answered and the link started (a probe
# alone holds it at most for its 2 s timeout, then lets it go).
# Usage: check_unpacked_run.sh PACKAGE FIND_BITMAPS_SCRIPT
set -uo pipefail
deb="$1" find_bitmaps="$2"
scratch="$(mktemp -d)"
root="$scratch/root"
emu_pid="" program_pid=""

stop() {  # stop PID: asks it to end, then makes it
    local pid="$1"
    [[ -n "$pid" ]] || return 0
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
finish() {
    stop "$program_pid"
    stop "$emu_pid"
    rm -rf "$scratch"
}
trap finish EXIT
die() {
    echo "FAILED: $*"
    for log in emulator.err program.err; do
        [[ -s "$scratch/$log" ]] && { echo "--- $log"; cat "$scratch/$log"; }
    done
    exit 1
}
# until_true SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds or the time is up.
until_true() {
    local deadline=$((SECONDS + $1))
    shift
    while ((SECONDS < deadline)); do "$@" && return 0; sleep 0.1; done
    return 1
}

[[ -n "${DISPLAY:-}" ]] || die "no X display (run it through tools/dev/with_own_x_server.sh)"
dpkg-deb -x "$deb" "$root" || die "cannot unpack $deb"
mkdir -p "$scratch/work" "$scratch/home"

"$root/usr/bin/zek6418-emu" >"$scratch/emulator.out" 2>"$scratch/emulator.err" &
emu_pid=$!
until_true 10 test -s "$scratch/emulator.out" || die "the emulator named no device"
device="$(head -n 1 "$scratch/emulator.out")"

# Started as the menu starts it: the desktop entry's command, found on the PATH, which here
# leads into the unpacked root. An empty working folder, so the bitmaps can only come from the
# unpacked data folder; home and data folders in the scratch root, so nothing is written
# outside it.
read -ra menu_command < <(sed -n 's/^Exec=//p' "$root/usr/share/applications/org.example.zek6418.desktop")
resolved="$(PATH="$root/usr/bin:$PATH" command -v "${menu_command[0]}")"
[[ "$resolved" == "$root/usr/bin/"* ]] \
    || die "the menu command '${menu_command[*]}' is no program of the package"
(cd "$scratch/work" &&
 exec env -u ZEK6418_CONFIG PATH="$root/usr/bin:$PATH" HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" \
     XDG_CONFIG_HOME="$scratch/home/config" XDG_CACHE_HOME="$scratch/home/cache" \
     ZEK6418_PORTS="$device" ZEK6418_SEARCH_ON_START=1 \
     "${menu_command[@]}" 2>"$scratch/program.err") &
program_pid=$!

window_up() { xwininfo -root -tree | grep -q '"ZEK6418": ("zek6418"'; }
until_true 30 window_up || die "no window titled ZEK6418"
echo "window: $(xwininfo -root -tree | grep '"ZEK6418": ("zek6418"')"

holds_device() { ls -l "/proc/$program_pid/fd" 2>/dev/null | grep -q -- "-> $device\$"; }
# Open for 3 s on end, longer than any probe keeps it.
held_three_seconds() {
    local checks=0
    while ((checks < 30)); do
        holds_device || return 1
        checks=$((checks + 1))
        sleep 0.1
    done
}
until_true 30 held_three_seconds || die "the program did not keep the emulator's port $device"
echo "the program holds $device: the emulator was found"
kill -0 "$program_pid" 2>/dev/null || die "the program ended"
kill -0 "$emu_pid" 2>/dev/null || die "the emulator ended"

xwd -root -silent >"$scratch/screen.xwd" || die "no screenshot"
bitmaps=()
for name in polacz pomiar odswiez zapisz odtworz info ustawienia; do
    bitmaps+=("$root/usr/share/zek6418/Ikony/$name.bmp")
done
python3 "$find_bitmaps" "$scratch/screen.xwd" "${bitmaps[@]}" \
    || die "the window does not show the package's toolbar bitmaps"
echo "ok"

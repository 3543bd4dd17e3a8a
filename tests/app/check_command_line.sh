#!/usr/bin/env bash
# The command line answers with no display at all: --help and --version on stdout with exit
# status 0, anything else the help on stderr with exit status 2, a failed write status 1.
# Usage: check_command_line.sh PROGRAM VERSION
set -uo pipefail
program="$1"
version="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# run ARGS...: the program with no display, its output in $scratch/out and $scratch/err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$@" >"$scratch/out" 2>"$scratch/err"
}

# What the help must name: the options and every environment variable the program reads.
help_names=(--help --version ZEK6418_PORTS ZEK6418_SEARCH_ON_START ZEK6418_JOURNAL_DIR
            ZEK6418_JOURNAL XDG_DATA_HOME ZEK6418_CONFIG XDG_CONFIG_HOME)
holds_help() {  # holds_help FILE
    grep -q '^Użycie: zek6418' "$1" || return 1
    for name in "${help_names[@]}"; do
        grep -q -- "$name" "$1" || { echo "help lacks $name"; return 1; }
    done
}

for asked in --help -h; do
    run "$asked"; status=$?
    ((status == 0)) || fail "$asked: exit status $status"
    holds_help "$scratch/out" || fail "$asked: help not on stdout"
    [[ ! -s "$scratch/err" ]] || fail "$asked: wrote to stderr: $(cat "$scratch/err")"
done

run --version; status=$?
((status == 0)) || fail "--version: exit status $status"
[[ "$(cat "$scratch/out")" == "zek6418 $version" ]] || fail "--version printed: $(cat "$scratch/out")"

# Cases: arguments | the line naming the fault.
while IFS='|' read -r arguments named; do
    read -ra words <<<"$arguments"
    run "${words[@]}"; status=$?
    ((status == 2)) || fail "$arguments: exit status $status"
    [[ ! -s "$scratch/out" ]] || fail "$arguments: wrote to stdout"
    [[ "$(head -n 1 "$scratch/err")" == "$named" ]] || fail "$arguments: first line $(head -n 1 "$scratch/err")"
    holds_help "$scratch/err" || fail "$arguments: help not on stderr"
done <<'CASES'
--bogus|zek6418: nieznana opcja: --bogus
-x --help|zek6418: nieznana opcja: -x
pomiary.txt|zek6418: nieoczekiwany argument: pomiary.txt
--help=1|zek6418: nieznana opcja: --help=1
-|zek6418: nieoczekiwany argument: -
--version extra|zek6418: nieoczekiwany argument: extra
--help extra|zek6418: nieoczekiwany argument: extra
-h --bogus|zek6418: nieznana opcja: --bogus
CASES

# An answer that cannot be written is no success.
for asked in --help --version; do
    env -u DISPLAY "$program" "$asked" >/dev/full 2>/dev/null; status=$?
    ((status == 1)) || fail "$asked into a full disk: exit status $status"
done

echo "$failures failed"
((failures == 0))

#!/usr/bin/env bash
# Runs the GUI tests, the journeys and the program process tests ROUNDS times (default 5) while
# every processor is kept busy, as a developer's desktop is during a build. A test that fails
# here and passes in a quiet run waits for a time instead of a condition, or the program
# breaks under load: both are faults to find, never to repeat until green.
#
#   bash tools/dev/stress.sh [ROUNDS]
#
# Builds what it needs in build/ (as the test command configures it). Prints every failure
# with its output, and at the end the rounds, the tests run and the failures; exits non-zero
# when any test failed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

rounds="${1:-5}"
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [ROUNDS]" >&2
    exit 2
fi
zek_install_packages "${ZEK_BUILD_PACKAGES[@]}" stress-ng

build_dir="$ZEK_ROOT/build"
zek_configure "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
zek_build "$build_dir" gui_tests journey_tests program_process_tests zek6418 zek6418-emu

# The load: one busy worker per processor, for as long as the rounds run.
stress-ng --cpu "$(nproc)" --quiet &
load=$!
trap 'kill "$load" 2>/dev/null || true; wait "$load" 2>/dev/null || true' EXIT

ran=0
failed=0
for ((round = 1; round <= rounds; ++round)); do
    echo "== round $round of $rounds (load: $(cut -d' ' -f1 /proc/loadavg))"
    log="$(mktemp)"
    # The package's own test needs the package built first; it is the test command's.
    env -u DISPLAY ctest --test-dir "$build_dir" -L gui -LE package -j"$(nproc)" \
        --output-on-failure >"$log" 2>&1 || true
    summary="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" || true)"
    if [[ -z "$summary" ]]; then
        cat "$log"
        echo "== round $round: ctest gave no summary" >&2
        exit 1
    fi
    round_failed="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+)/\1/' <<<"$summary")"
    round_ran="$(sed -E 's/.* out of ([0-9]+)/\1/' <<<"$summary")"
    ran=$((ran + round_ran))
    failed=$((failed + round_failed))
    if ((round_failed > 0)); then
        # Every failed test's own output, as ctest gave it.
        cat "$log"
    fi
    echo "   $summary"
    rm -f "$log"
done

echo "== stress: $rounds rounds, $ran tests run, $failed failed"
((failed == 0))

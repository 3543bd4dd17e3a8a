#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test once: the plain build (GUI tests each on
# an Xvfb of their own), an AddressSanitizer + UndefinedBehaviorSanitizer build, a
# ThreadSanitizer build of the threaded tests, and a short fuzzing run. No test opens a real
# serial port: they use pseudo-terminals.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The package tests: dpkg-shlibdeps (dpkg-dev) for the package's dependencies, the
# distribution's validators, man for its warnings, and xwd, xwininfo and python3 to watch the
# unpacked program's window; LibreOffice Calc without a GUI reads the CSV export as a
# spreadsheet would. libc-l10n holds the C library's translations of system error texts.
# systemd brings systemd-analyze, which verifies the logger's service unit. The publishing tests
# run a real Mosquitto broker on 127.0.0.1 (mosquitto_sub beside it by hand).
zek_install_packages "${ZEK_BUILD_PACKAGES[@]}" locales libc-l10n passwd \
    libreoffice-calc-nogui mosquitto mosquitto-clients \
    dpkg-dev lintian desktop-file-utils appstream man-db x11-apps x11-utils python3 systemd dbus-daemon
# Numbers must read the same on a desktop whose decimal point is a comma, and system error
# texts must come in its language.
locale -a 2>/dev/null | grep -qi '^pl_PL.utf8$' || localedef -i pl_PL -f UTF-8 pl_PL.UTF-8
# An ordinary second account: saves over another user's file, and ports left usable by them.
id -u zek6418-test >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin zek6418-test

# Each test runs once: a test that needs a second try says nothing on its first. Every test
# that shows a window starts an X server of its own (tools/dev/with_own_x_server.sh), so none
# is given here: a test that needs one and lacks it fails instead of borrowing a shared one.
run_ctest() {
    local dir="$1"
    shift
    env -u DISPLAY ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" "$@"
}

# How long each part took, so a slow run shows where its time went.
stage_started=$SECONDS
stage() {
    echo "== $1 (after $((SECONDS - stage_started)) s)"
}

stage "plain build"
zek_configure "$ZEK_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
zek_build "$ZEK_ROOT/build"
stage "plain build: tests"
run_ctest "$ZEK_ROOT/build"

stage "AddressSanitizer + UndefinedBehaviorSanitizer build"
zek_configure "$ZEK_ROOT/build-asan" -DZEK_SANITIZE=address -DZEK_BUILD_BENCH=OFF
zek_build "$ZEK_ROOT/build-asan"
stage "AddressSanitizer + UndefinedBehaviorSanitizer: tests"
# The toolkit's own libraries keep allocations to the end of the process on purpose.
# LibreOffice reading the export finds nothing here that the plain run has not: the export
# itself runs under the sanitizers in measure_tests.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    run_ctest "$ZEK_ROOT/build-asan" -LE spreadsheet

stage "ThreadSanitizer build (threaded tests)"
zek_configure "$ZEK_ROOT/build-tsan" -DZEK_SANITIZE=thread -DZEK_BUILD_BENCH=OFF
zek_build "$ZEK_ROOT/build-tsan" serial_tests link_tests journal_tests publish_tests sound_tests
stage "ThreadSanitizer: tests"
TSAN_OPTIONS=halt_on_error=1 run_ctest "$ZEK_ROOT/build-tsan" -L threads

stage "fuzzing (libFuzzer with ASan + UBSan, a short bounded run per target)"
bash "$ZEK_ROOT/tools/dev/fuzz.sh" "${ZEK_FUZZ_SECONDS:-20}"
stage "done"

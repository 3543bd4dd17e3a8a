#!/usr/bin/env bash
# The logger's package installs alone on a computer without a desktop: it holds the logger,
# its service unit, the example settings as a conffile, its man page and documents, and none of
# its dependencies (nor its program's libraries) is a toolkit. lintian finds no error, man no
# warning, systemd-analyze verify nothing in the unit.
# Usage: check_logger_package.sh PACKAGE VERSION
set -uo pipefail
deb="$1" version="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg-deb -x "$deb" "$root" || exit 1
dpkg-deb -e "$deb" "$scratch/control" || exit 1

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
unit=usr/lib/systemd/system/zek6418-logger.service

echo "== contents"
for file in usr/bin/zek6418-logger "$unit" etc/zek6418/logger.conf \
            usr/share/man/man1/zek6418-logger.1.gz \
            usr/share/doc/zek6418-logger/copyright usr/share/doc/zek6418-logger/changelog.gz; do
    [[ -f "$root/$file" ]] || fail "missing: $file"
done
# The window's files belong to its own package.
for file in usr/bin/zek6418 usr/bin/zek6418-emu usr/share/zek6418; do
    [[ ! -e "$root/$file" ]] || fail "the window's $file is in the logger's package"
done
[[ -x "$root/usr/bin/zek6418-logger" ]] || fail "not executable: usr/bin/zek6418-logger"
grep -qx /etc/zek6418/logger.conf "$scratch/control/conffiles" 2>/dev/null \
    || fail "/etc/zek6418/logger.conf is not a conffile"
for script in postinst prerm postrm; do
    [[ -x "$scratch/control/$script" ]] || fail "no executable $script"
    sh -n "$scratch/control/$script" || fail "$script does not parse"
done
grep -q 'adduser --system' "$scratch/control/postinst" || fail "postinst makes no system user"
# Installed, not enabled: nothing in the package enables or starts the unit.
! grep -v '^[[:space:]]*#' "$scratch/control/postinst" \
    | grep -qE 'enable|systemctl start|deb-systemd-invoke start' \
    || fail "postinst enables or starts the service"

echo "== control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == zek6418-logger ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version), expected $version"
depends="$(field Depends)"
echo "Depends: $depends"
for needed in 'libc6 (>= ' 'libstdc++6 (>= ' libserialport0 adduser; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed"
done
for toolkit in gtk wx libx11 glib; do
    [[ "$depends" != *"$toolkit"* ]] || fail "Depends names a toolkit library: $toolkit"
done
libraries="$(ldd "$root/usr/bin/zek6418-logger")"
echo "$libraries"
! grep -qiE 'gtk|wx_|libX11|glib' <<<"$libraries" || fail "the logger links a toolkit library"

echo "== lintian"
lintian --fail-on error --pedantic --display-info "$deb" >"$scratch/lintian" 2>&1 \
    || fail "lintian failed"
cat "$scratch/lintian"
! grep -q '^E:' "$scratch/lintian" || fail "lintian reports errors"

echo "== man page"
page="$root/usr/share/man/man1/zek6418-logger.1.gz"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
    >/dev/null 2>"$scratch/man" || fail "man could not format $page"
cat "$scratch/man"
[[ ! -s "$scratch/man" ]] || fail "man warns about the page"
[[ "$(lexgrog "$page")" == *': "zek6418-logger - '* ]] || fail "whatis entry: $(lexgrog "$page")"

echo "== the unit"
grep -qx 'ExecStart=/usr/bin/zek6418-logger --config /etc/zek6418/logger.conf --journal-dir /var/lib/zek6418-logger' \
    "$root/$unit" || fail "ExecStart is not the packaged command"
# verify wants the program where ExecStart names it: the copy checked names the unpacked one.
mkdir -p "$scratch/units"
sed "s#/usr/bin/zek6418-logger#$root/usr/bin/zek6418-logger#" "$root/$unit" \
    >"$scratch/units/zek6418-logger.service"
systemd-analyze verify --man=no "$scratch/units/zek6418-logger.service" >"$scratch/verify" 2>&1 \
    || fail "systemd-analyze verify failed"
cat "$scratch/verify"
[[ ! -s "$scratch/verify" ]] || fail "systemd-analyze verify has remarks"

echo "== the packaged logger's command line, no display"
env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/zek6418-logger" --version >"$scratch/out" \
    || fail "--version"
[[ "$(cat "$scratch/out")" == "zek6418-logger $version" ]] || fail "--version: $(cat "$scratch/out")"

echo "$failures failed"
((failures == 0))

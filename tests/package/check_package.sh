#!/usr/bin/env bash
# The package holds what an installed program needs, carries dependencies computed from its
# binaries, and passes the distribution's own validators: lintian (no error), desktop-file-
# validate and appstreamcli (none at all), man's own warnings (none). Its program answers the
# command line without a display.
# Usage: check_package.sh PACKAGE VERSION CHECK_COMMAND_LINE_SCRIPT
set -uo pipefail
deb="$1" version="$2" check_command_line="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg-deb -x "$deb" "$root" || exit 1

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
app_id=org.example.zek6418

echo "== contents"
expect=(usr/bin/zek6418 usr/bin/zek6418-emu usr/bin/zek6418-ports
        "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml"
        usr/share/man/man1/zek6418.1.gz usr/share/man/man1/zek6418-emu.1.gz
        usr/share/man/man1/zek6418-ports.1.gz
        usr/share/doc/zek6418/copyright usr/share/doc/zek6418/changelog.gz)
for name in polacz pomiar odswiez zapisz odtworz info termometr_{1..8}; do
    expect+=("usr/share/zek6418/Ikony/$name.bmp")
done
for file in "${expect[@]}"; do
    [[ -f "$root/$file" ]] || fail "missing: $file"
done
# The logger has a package of its own.
[[ ! -e "$root/usr/bin/zek6418-logger" ]] || fail "the logger is in the window's package"
for size in 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/zek6418.png"
    # The PNG header's width and height, big-endian at bytes 16 to 23.
    read -r -a dims < <(od -An -tu1 -j16 -N8 "$icon" 2>/dev/null)
    got=$(( (dims[2] << 8 | dims[3]) ))x$(( (dims[6] << 8 | dims[7]) ))
    [[ "$got" == "${size}x${size}" ]] || fail "icon ${size}x${size}: $icon is $got"
done
for program in "$root"/usr/bin/*; do
    [[ -x "$program" ]] || fail "not executable: $program"
    ! readelf -S --wide "$program" | grep -qE '\.debug_|\.symtab' || fail "not stripped: $program"
done

echo "== control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == zek6418 ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version), expected $version"
[[ "$(field Section)" == science ]] || fail "Section: $(field Section)"
[[ "$(field Priority)" == optional ]] || fail "Priority: $(field Priority)"
[[ -n "$(field Maintainer)" ]] || fail "no Maintainer"
# dpkg-shlibdeps writes each library's package with the lowest version the binaries need.
depends="$(field Depends)"
echo "Depends: $depends"
for library in 'libc6 (>= ' 'libstdc++6 (>= ' 'libwxgtk3.2-1 (>= ' 'libwxbase3.2-1 (>= ' libserialport0 libcanberra0; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library"
done

echo "== lintian"
lintian --fail-on error --pedantic --display-info "$deb" >"$scratch/lintian" 2>&1 \
    || fail "lintian failed"
cat "$scratch/lintian"
! grep -q '^E:' "$scratch/lintian" || fail "lintian reports errors"
# Every program has its page, and the binaries carry the hardening Debian asks for.
! grep -E 'no-manual-page|hardening-no-' "$scratch/lintian" || fail "lintian: page or hardening"

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" >"$scratch/desktop" 2>&1 \
    || fail "desktop-file-validate failed"
cat "$scratch/desktop"
[[ ! -s "$scratch/desktop" ]] || fail "desktop-file-validate has remarks"

echo "== appstreamcli"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" \
    || fail "appstreamcli validate"
# The tree as installed: the metainfo's desktop entry and icon must be where it says.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

echo "== man pages"
for command in zek6418 zek6418-emu zek6418-ports; do
    page="$root/usr/share/man/man1/$command.1.gz"
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
        >/dev/null 2>"$scratch/man" || fail "man could not format $page"
    cat "$scratch/man"
    [[ ! -s "$scratch/man" ]] || fail "man warns about $command's page"
    whatis_line="$(lexgrog "$page")"
    [[ "$whatis_line" == *": \"$command - "* ]] || fail "whatis entry: $whatis_line"
done

echo "== compressed the reproducible way (gzip -9n)"
for gz in "$page" "$root/usr/share/doc/zek6418/changelog.gz"; do
    # Byte 3: flags (0x08 = a file name follows); bytes 4-7: time stamp; byte 8: 2 = -9.
    read -r -a header < <(od -An -tu1 -j3 -N6 "$gz")
    (( (header[0] & 8) == 0 )) || fail "$gz holds a file name"
    (( header[1] + header[2] + header[3] + header[4] == 0 )) || fail "$gz holds a time stamp"
    (( header[5] == 2 )) || fail "$gz is not compressed with -9"
done
zcat "$root/usr/share/doc/zek6418/changelog.gz" | head -n 1 | grep -q "^zek6418 ($version) " \
    || fail "changelog does not start with version $version"

echo "== the packaged program's command line"
bash "$check_command_line" "$root/usr/bin/zek6418" "$version" || fail "command line"

echo "$failures failed"
((failures == 0))

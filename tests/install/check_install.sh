#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the program, the emulator, the
# bitmaps, the icons, the desktop entry, the metainfo and the man page land where an installed
# program, a menu and man look for them.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=share/applications/org.example.zek6418.desktop
expect=(bin/zek6418 bin/zek6418-emu bin/zek6418-ports "$desktop"
        share/metainfo/org.example.zek6418.metainfo.xml share/man/man1/zek6418.1.gz
        share/doc/zek6418/copyright share/doc/zek6418/changelog.gz
        # The logger's pieces; its settings below the prefix, never in the machine's /etc.
        bin/zek6418-logger etc/zek6418/logger.conf lib/systemd/system/zek6418-logger.service
        share/man/man1/zek6418-logger.1.gz share/doc/zek6418-logger/copyright)
for size in 48 64 128 256; do
    expect+=("share/icons/hicolor/${size}x${size}/apps/zek6418.png")
done
for name in polacz pomiar odswiez zapisz odtworz info termometr_{1..8}; do
    expect+=("share/zek6418/Ikony/$name.bmp")
done
for file in "${expect[@]}"; do
    [[ -f "$prefix/$file" ]] || { echo "missing after install: $file"; exit 1; }
done
grep -qx 'Exec=zek6418' "$prefix/$desktop"
grep -qx 'Icon=zek6418' "$prefix/$desktop"
echo "install layout ok: ${#expect[@]} files"

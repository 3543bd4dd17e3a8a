#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the program, the emulator, the
# bitmaps, the icon and the desktop entry land where an installed program looks for them.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

expect=(bin/zek6418 bin/zek6418-emu bin/zek6418-ports
        share/applications/zek6418.desktop share/icons/hicolor/64x64/apps/zek6418.png)
for name in polacz pomiar odswiez zapisz odtworz info termometr_{1..8}; do
    expect+=("share/zek6418/Ikony/$name.bmp")
done
for file in "${expect[@]}"; do
    [[ -f "$prefix/$file" ]] || { echo "missing after install: $file"; exit 1; }
done
grep -qx 'Exec=zek6418' "$prefix/share/applications/zek6418.desktop"
grep -qx 'Icon=zek6418' "$prefix/share/applications/zek6418.desktop"
echo "install layout ok: ${#expect[@]} files"

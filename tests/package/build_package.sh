#!/usr/bin/env bash
# Packs the build with CPack's DEB generator into a folder of its own and checks the name the
# package got: zek6418_<version>_<architecture>.deb.
# Usage: build_package.sh CPACK CPACK_CONFIG OUTPUT_DIR EXPECTED_FILE
set -euo pipefail
cpack="$1" config="$2" out="$3" expected="$4"
rm -rf "$out"
"$cpack" -G DEB --config "$config" -B "$out"
[[ -f "$expected" ]] || { echo "no $expected; made: $(ls "$out")"; exit 1; }
echo "packed: $expected"

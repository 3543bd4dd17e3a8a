#!/usr/bin/env bash
# Packs the build with CPack's DEB generator into a folder of its own and checks the names the
# packages got: <package>_<version>_<architecture>.deb, one per package the build makes.
# Usage: build_package.sh CPACK CPACK_CONFIG OUTPUT_DIR EXPECTED_FILE...
set -euo pipefail
cpack="$1" config="$2" out="$3"
shift 3
rm -rf "$out"
"$cpack" -G DEB --config "$config" -B "$out"
for expected in "$@"; do
    [[ -f "$expected" ]] || { echo "no $expected; made: $(ls "$out")"; exit 1; }
    echo "packed: $expected"
done

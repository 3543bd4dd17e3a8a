#!/usr/bin/env bash
# Holds the layers of src/ true: a folder includes only from itself and the folders below it,
# and no folder below the toolkit line includes a wx header.
# Usage: check_layers.sh [SRC_DIR]   (default: the project's src/). Exit 1 on any breach.
set -euo pipefail
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../src" && pwd)}"

# What each folder may include besides itself.
declare -A allowed=(
    [serial]=""
    [link]="serial"
    [measure]=""
    [chart]="measure"
    [settings]="measure alarm"
    [alarm]="measure"
    [publish]="settings measure alarm"
    [sound]=""
    [program]="link measure chart settings alarm publish serial sound"
    [ui]="program link measure chart settings alarm publish serial sound"
    [app]="ui program link measure chart settings alarm publish serial sound"
    [logger]="link measure serial chart settings alarm publish"
)
plain=" serial link measure chart settings alarm publish sound logger "

status=0
for dir in "$src"/*/; do
    folder="$(basename "$dir")"
    if [[ -z "${allowed[$folder]+set}" ]]; then
        echo "unknown layer: src/$folder (add it to the table in ${BASH_SOURCE[0]})"
        status=1
        continue
    fi
    while IFS= read -r -d '' file; do
        rel="${file#"$src"/}"
        while IFS=: read -r line text; do
            if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z_]+)/ ]]; then
                target="${BASH_REMATCH[1]}"
                [[ "$target" == "$folder" ]] && continue
                if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
                    echo "src/$rel:$line: $folder includes $target/ (not below it)"
                    status=1
                fi
            elif [[ "$plain" == *" $folder "* && "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<wx/ ]]; then
                echo "src/$rel:$line: $folder is plain C++ but includes a toolkit header"
                status=1
            fi
        done < <(grep -n '#[[:space:]]*include' "$file" || true)
    done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
exit "$status"

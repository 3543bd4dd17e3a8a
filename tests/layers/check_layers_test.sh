#!/usr/bin/env bash
# The layer check passes on the project's own tree and catches each kind of breach in a small
# tree made for it.
set -euo pipefail
check="$1"
project_src="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

failures=0
ran=0
expect() {  # expect PASS|FAIL NAME SRC_DIR
    local want="$1" name="$2" dir="$3" got=PASS
    ran=$((ran + 1))
    bash "$check" "$dir" >"$scratch/out" 2>&1 || got=FAIL
    if [[ "$got" != "$want" ]]; then
        echo "FAILED: $name: expected $want, got $got"; cat "$scratch/out"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

# make_tree NAME FOLDER FILE_LINE: a tree of every layer, one file of FOLDER holding FILE_LINE.
make_tree() {
    local root="$scratch/$1"
    for folder in serial link measure chart program ui app; do
        mkdir -p "$root/$folder"
        printf '#include "%s/own.h"\n#include <vector>\n' "$folder" >"$root/$folder/own.cpp"
    done
    printf '%s\n' "$3" >>"$root/$2/own.cpp"
    echo "$root"
}

expect PASS "project tree" "$project_src"
expect PASS "downward includes" "$(make_tree down ui '#include "program/x.h"
#include "serial/y.h"
#include <wx/frame.h>')"
expect FAIL "plain folder includes upward" "$(make_tree up link '#include "program/obsluga_uart.h"')"
expect FAIL "plain folder includes a sibling" "$(make_tree sibling link '#include "measure/record_labels.h"')"
expect FAIL "measure includes the chart above it" "$(make_tree above measure '#include "chart/cell_value.h"')"
expect FAIL "plain folder includes the toolkit" "$(make_tree wx chart '#include <wx/dc.h>')"
expect FAIL "program includes ui" "$(make_tree prog program '#  include "ui/control_ids.h"')"
mkdir -p "$scratch/unknown/state"
expect FAIL "folder outside the layer table" "$scratch/unknown"

echo "$(( ran - failures )) passed, $failures failed"
((failures == 0))

#!/usr/bin/env bash
# Installs what is missing, builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each one for a bounded time on a scratch copy of its
# seed corpus, so the repository stays as it is. Exits non-zero when any target finds a crash;
# the crashing input and the log are kept in <build>/fuzz-findings/<target>/.
#
#   bash tools/dev/fuzz.sh [SECONDS per target, default 30]
#
# ZEK_FUZZ_BUILD_DIR names the build folder (default build-fuzz in the repository).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [SECONDS per target]" >&2
    exit 2
fi
build_dir="${ZEK_FUZZ_BUILD_DIR:-$ZEK_ROOT/build-fuzz}"
fuzzers=(record_stream_fuzzer measurement_file_fuzzer cell_value_fuzzer csv_field_fuzzer)

# Configuring needs the program's libraries even though only the fuzz targets get built.
zek_install_packages cmake make pkg-config libwxgtk3.2-dev libserialport-dev \
                     clang libclang-rt-14-dev locales
# The cell reader is fuzzed under a locale whose decimal point is a comma.
locale -a 2>/dev/null | grep -qi '^pl_PL.utf8$' || localedef -i pl_PL -f UTF-8 pl_PL.UTF-8

echo "== building the fuzz targets in $build_dir"
# Tests and benchmarks stay out: only the core libraries and the fuzz targets are compiled.
cmake -S "$ZEK_ROOT" -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DZEK_SANITIZE=address \
      -DZEK_FUZZ=ON -DZEK_BUILD_TESTS=OFF -DZEK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target "${fuzzers[@]}" -j"$(nproc)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

crashed=0
for fuzzer in "${fuzzers[@]}"; do
    work="$scratch/$fuzzer"
    mkdir -p "$work/corpus" "$work/artifacts"
    cp -r "$ZEK_ROOT/fuzz/corpus/$fuzzer/." "$work/corpus/"
    log="$work/fuzz.log"
    echo "== $fuzzer: $seconds s"
    status=0
    UBSAN_OPTIONS=print_stacktrace=1 "$build_dir/bin/$fuzzer" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -dict="$ZEK_ROOT/fuzz/zek6418.dict" -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$work/corpus" >"$log" 2>&1 || status=$?
    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    edges="$(grep -a -o 'DONE *cov: [0-9]*' "$log" | grep -o '[0-9]*$' || true)"
    corpus_size="$(find "$work/corpus" -type f | wc -l)"
    if ((status == 0)); then
        echo "   ${executions:-?} executions, ${edges:-?} edges covered, corpus $corpus_size inputs, no crash"
        continue
    fi
    crashed=1
    findings="$build_dir/fuzz-findings/$fuzzer"
    mkdir -p "$findings"
    cp "$log" "$findings/"
    cp -r "$work/artifacts/." "$findings/"
    echo "   CRASH (exit $status) after ${executions:-?} executions; input and log in $findings:"
    grep -a -m1 -A40 -E '^(invariant broken|==[0-9]+==ERROR|.*runtime error)' "$log" || tail -n 40 "$log"
    echo "   reproduce: $build_dir/bin/$fuzzer $findings/<input>"
done
exit "$crashed"

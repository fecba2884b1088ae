#!/usr/bin/env bash
# Builds the fuzz target with clang's libFuzzer and runs it for a bounded
# time over the committed seeds; any crash, leak, sanitizer report or
# broken pipeline promise ends the run with a non-zero code and leaves the
# input in <build>/artifacts/.
#
# usage: fuzz/run.sh <build folder> <seconds> [more libFuzzer arguments]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?build folder}"
seconds="${2:?seconds}"
shift 2

cxx="${VEMO_FUZZ_CXX:-clang++-14}"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" --target vemo_fuzz

work="$root/fuzz/corpus-run"
mkdir -p "$work" "$build/artifacts"
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
  "$build/vemo_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=20 \
  -rss_limit_mb=4096 -dict="$root/fuzz/vemo.dict" \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$@" \
  "$work" "$root/fuzz/corpus"

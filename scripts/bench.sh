#!/usr/bin/env bash
# Builds the benchmarks and the headless program optimised into build-bench/
# (or BUILD_DIR) and runs every Google Benchmark program, or those named
# (bench_UserListBench ...). Arguments after "--" go to each of them, for
# example --benchmark_filter=REGEX or --benchmark_min_time=0.1. The test
# command only compiles the benchmarks (in its sanitizer build); their figures
# come from here and from bench/flood_peers.py with --bin build-bench/bin.
#
#   scripts/bench.sh [bench_NAME ...] [-- BENCHMARK_ARGUMENTS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
names=()
while (($# > 0)) && [[ $1 != -- ]]; do
  names+=("$1")
  shift
done
[[ ${1:-} != -- ]] || shift

scripts/deps.sh
BUILD_TYPE=Release BUILD_DIR=$BUILD_DIR scripts/build.sh -DVARNEK_BUILD_TESTS=OFF -DVARNEK_BUILD_GUI=OFF
if ((${#names[@]} == 0)); then
  mapfile -t names < <(cd "$BUILD_DIR/bin" && ls bench_* 2>/dev/null)
fi
for name in "${names[@]}"; do
  echo "== $name"
  "$BUILD_DIR/bin/$name" "$@"
done

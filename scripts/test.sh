#!/usr/bin/env bash
# Checks the folder layers and the formatting, builds Varnek with warnings as
# errors, runs clang-tidy on what changed since it last passed, runs every
# test suite and tests the Debian packages (scripts/test-package.sh); then runs
# the unit and end-to-end tests again in the sanitizer build (clang with
# AddressSanitizer and UndefinedBehaviorSanitizer, scripts/build-sanitized.sh)
# and gives each fuzz target of that same build a short run. Each step says
# how long it took; the benchmarks have their own script (scripts/bench.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen

step_started=$SECONDS
step_name=""
timings=()
step() {
  if [[ -n $step_name ]]; then
    timings+=("$(printf '%5d s  %s' $((SECONDS - step_started)) "$step_name")")
  fi
  step_name=$1
  step_started=$SECONDS
  [[ -z $step_name ]] || echo "== $step_name"
}
trap 'step ""; echo "== time per step"; printf "%s\n" "${timings[@]}"; echo "$(printf "%5d s  all" "$SECONDS")"' EXIT

step "packages"
scripts/deps.sh --test --fuzz

# The quick checks first: a finding there needs no build to be seen.
step "folder layers"
python3 scripts/check-folder-cycles.py

step "style: clang-format"
scripts/check-style.sh format

step "build"
BUILD_DIR=build-test scripts/build.sh -DVARNEK_WERROR=ON -DVARNEK_BUILD_BENCH=OFF -DVARNEK_LINE_TABLES=ON

step "style: clang-tidy"
BUILD_DIR=build-test scripts/check-style.sh tidy

step "tests"
ctest --test-dir build-test --output-on-failure -j2 --timeout 600

step "packages: build, lintian, install, run as a user, remove, purge"
scripts/test-package.sh build-test

step "sanitizer build"
scripts/build-sanitized.sh
export ASAN_OPTIONS=abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp

step "tests under the sanitizers"
ctest --test-dir build-san --output-on-failure -j2 --timeout 900

step "fuzz smoke"
scripts/fuzz.sh 8
step ""

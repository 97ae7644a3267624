#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer build (build-san/, made by
# scripts/build-sanitized.sh, which the test command builds too) and runs each
# for SECONDS seconds (default 10) on a copy of its seed corpus, as many at a
# time as FUZZ_JOBS (default: the number of cores). Exits non-zero on any
# crash, leak, timeout, sanitizer report or broken invariant; prints the
# executions per second of every target.
#
#   scripts/fuzz.sh [SECONDS]
#
# FUZZ_TARGETS="fuzz_pattern fuzz_myinfo" limits the run to some targets;
# FUZZ_KEEP=1 keeps the work directory (grown corpora, crash inputs).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECONDS_PER_TARGET=${1:-10}
JOBS=${FUZZ_JOBS:-$(nproc)}
TARGETS=(${FUZZ_TARGETS:-fuzz_framing fuzz_myinfo fuzz_pattern fuzz_bot_command fuzz_settings fuzz_language fuzz_adc})
BUILD_DIR=${BUILD_DIR:-build-san}

BUILD_DIR=$BUILD_DIR BUILD_TARGETS="${TARGETS[*]}" scripts/build-sanitized.sh

WORK=$(mktemp -d "${TMPDIR:-/tmp}/varnek-fuzz.XXXXXX")
if [[ "${FUZZ_KEEP:-0}" != 1 ]]; then
  trap 'rm -rf "$WORK"' EXIT
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# One target in its own folder; its outcome is the folder's "failed" file.
fuzz_one() {
  local target=$1 dir="$WORK/$1" status=0
  mkdir -p "$dir/corpus" "$dir/artifacts"
  cp fuzz/corpus/"$target"/* "$dir/corpus/"
  (cd "$dir" && "$ROOT/$BUILD_DIR/bin/$target" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=artifacts/ corpus >log 2>&1) || status=$?
  if ((status != 0)) || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY:' "$dir/log"; then
    touch "$dir/failed"
  fi
}

echo "== ${#TARGETS[@]} targets, ${SECONDS_PER_TARGET} s each, $JOBS at a time"
running=0
for target in "${TARGETS[@]}"; do
  if ((running >= JOBS)); then
    wait -n
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
wait

failed=()
summary=()
for target in "${TARGETS[@]}"; do
  dir="$WORK/$target"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log")
  files=$(find "$dir/corpus" -type f | wc -l)
  bytes=$(cat "$dir/corpus"/* | wc -c)
  summary+=("$(printf '%-18s %8s runs %8s exec/s  corpus %5s files %8s bytes' "$target" "${runs:-?}" \
    "${rate:-?}" "$files" "$bytes")")
  if [[ -e "$dir/failed" ]]; then
    failed+=("$target")
    echo "!! $target failed; its log:"
    tail -n 60 "$dir/log"
    ls "$dir/artifacts"
  fi
done

echo "== summary"
printf '%s\n' "${summary[@]}"
if ((${#failed[@]} > 0)); then
  echo "FAILED: ${failed[*]} (inputs in $WORK/<target>/artifacts)"
  trap - EXIT
  exit 1
fi

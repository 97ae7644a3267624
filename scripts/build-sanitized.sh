#!/usr/bin/env bash
# Builds the sanitizer build into build-san/ (or BUILD_DIR): clang, without
# optimisation, AddressSanitizer and UndefinedBehaviorSanitizer, warnings as
# errors, and libFuzzer's coverage in every object, so that the one compile
# serves the unit and end-to-end tests under the sanitizers, the fuzz targets
# (scripts/fuzz.sh) and a compile check of the benchmarks. BUILD_TARGETS names
# the targets to build (all by default). The test command and the fuzz script
# both build through here, so they never configure the tree two ways.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --fuzz
CC=clang CXX=clang++ BUILD_DIR=${BUILD_DIR:-build-san} BUILD_TYPE=Debug scripts/build.sh -DVARNEK_WERROR=ON \
  -DVARNEK_SANITIZE=ON -DVARNEK_FUZZ=ON -DVARNEK_LINE_TABLES=ON -DVARNEK_BUILD_GUI=OFF "$@"

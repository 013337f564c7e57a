#!/usr/bin/env bash
# Builds the suite and passes every test: the normal build, the fuzz targets
# for a short run, and the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build_and_test() {
  local preset=$1
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset tests"
  ctest --preset "$preset"
}

build_and_test default

echo "== fuzz targets"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
scripts/fuzz.sh "${OBC_FUZZ_SECONDS:-20}"

build_and_test asan

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# VZ_SANITIZE=1 ./run-tests.sh builds into build-san/ with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
retry=()
if [ "${VZ_SANITIZE:-0}" = "1" ]; then
  export VZ_BUILD_DIR=build-san
  scripts/build.sh -DVZ_TESTS=ON -DVZ_SANITIZE=ON -DVZ_BENCH=OFF
  # The leak checker's own tracer now and then crashes at exit beside the software GL driver's threads;
  # a real report repeats, so a second run tells the two apart.
  retry=(--repeat until-pass:2)
else
  scripts/build.sh -DVZ_TESTS=ON
fi
ctest --test-dir "${VZ_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 600 "${retry[@]}"

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# VZ_SANITIZE=1 ./run-tests.sh builds into build-san/ with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
if [ "${VZ_SANITIZE:-0}" = "1" ]; then
  export VZ_BUILD_DIR=build-san
  scripts/build.sh -DVZ_TESTS=ON -DVZ_SANITIZE=ON -DVZ_BENCH=OFF
else
  scripts/build.sh -DVZ_TESTS=ON
fi
ctest --test-dir "${VZ_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 600

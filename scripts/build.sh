#!/usr/bin/env bash
# Configures and builds into build/ (or $VZ_BUILD_DIR); extra arguments go to CMake.
# VZ_TARGET=NAME builds that target only (the game alone, say); VZ_JOBS=N caps the parallel compiles.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${VZ_BUILD_DIR:-build}"
jobs="${VZ_JOBS:-$(nproc)}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="${VZ_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
if [ -n "${VZ_TARGET:-}" ]; then
  cmake --build "$dir" -j "$jobs" --target "$VZ_TARGET"
else
  cmake --build "$dir" -j "$jobs"
fi

#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game (in a window, or the demo without a display).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
scripts/build.sh -DVZ_TESTS=OFF -DVZ_BENCH=OFF
exec build/app/vadazu "$@"

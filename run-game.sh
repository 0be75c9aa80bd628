#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game (in a window, or the demo without a display).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
# The game alone: the same build folder as the tests, so neither command undoes the other.
VZ_TARGET=vadazu scripts/build.sh
exec build/app/vadazu "$@"

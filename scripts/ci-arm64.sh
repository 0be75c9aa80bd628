#!/usr/bin/env bash
# The phone-class build: installs what is missing (the arm64 cross compiler, qemu-user and the arm64
# packages of the libraries), cross-builds the game and its tests into build-arm64/, then runs under
# user-mode emulation the headless demo and the unit tests (those that need a display, label gl, and the
# long whole-game runs, labels script and slow, are left to the native run; see docs/ANDROID.md).
#
#   VZ_JOBS=N            parallel compiles and tests (default: the number of cores)
#   VZ_ARM64_TESTS=0     the demo only
#   VZ_ARM64_SCRIPTS=1   the automation scripts and the bot's mission runs too (label script: about a
#                        quarter of an hour more on two cores)
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
jobs="${VZ_JOBS:-$(nproc)}"
dir=build-arm64

# The host side (the native compiler and libraries build the tools the build runs, the sound synthesiser),
# the cross compiler and qemu, and arm64 libraries beside the host's (dpkg multiarch): the -dev packages
# install their arm64 headers and libraries into /usr/lib/aarch64-linux-gnu; qemu finds the arm64 loader
# in /lib.
arm_pkgs=(libsdl2-dev libbullet-dev libopenal-dev libsqlite3-dev libcurl4-openssl-dev libgl-dev libegl-dev
          libstb-dev libgtest-dev libgmock-dev)
scripts/setup-deps.sh g++-aarch64-linux-gnu qemu-user "${arm_pkgs[@]/%/:arm64}"

echo "== arm64: cross build into $dir/"
# -O2 as the native build (RelWithDebInfo), without its debug information: a quicker build, and no
# -O3 (GCC 12 warns falsely there, and warnings are errors).
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DVZ_TESTS=ON -DVZ_BENCH=OFF >/dev/null
# The host tools' own build (an ExternalProject) reads its parallelism from here.
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"
cmake --build "$dir" -j "$jobs"
aarch64-linux-gnu-readelf -h "$dir/app/vadazu" | grep -q "Machine: *AArch64" || { echo "$dir/app/vadazu is not an arm64 program" >&2; exit 1; }
echo "   built in $((SECONDS - start)) s"

echo "== arm64: the headless demo under qemu-aarch64"
demo_log="$dir/demo.log"
t=$SECONDS
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER qemu-aarch64 "$dir/app/vadazu" --demo >"$demo_log" 2>&1 || {
  cat "$demo_log"
  echo "the arm64 demo failed" >&2
  exit 1
}
tail -n 4 "$demo_log"
# What the native CI's demo test checks: the tutorial, the first mission won, its reward.
for says in "Tutorial: ATTACK" "Mission 1 complete!" "Coins: 500 (+500)"; do
  grep -qF "$says" "$demo_log" || { echo "the arm64 demo never said \"$says\" (log: $demo_log)" >&2; exit 1; }
done
echo "   demo played in $((SECONDS - t)) s"

if [ "${VZ_ARM64_TESTS:-1}" = "1" ]; then
  echo "== arm64: unit tests under qemu-aarch64 (without labels gl, script, slow)"
  t=$SECONDS
  # Left to the native run as well: an hour of simulated free roam (two minutes natively, far beyond the
  # budget emulated); the report of a link opener that cannot start (qemu-user runs glibc's posix_spawn
  # as a plain fork, so the failed exec never reaches the caller); and the closed-form capsule sweep's
  # agreement with Bullet, whose case of a capsule resting exactly on the ground Debian's arm64 Bullet
  # calls a touch and its x86-64 build does not (both answers are a contact at distance 0).
  skip="FreeRoamTest\.AnHourOfFreeRoamNeitherEmptiesTheCityNorFillsItUp|UrlTest\.AMissingOpenerIsLoggedAndTheGameGoesOn"
  skip+="|AnalyticCast\.AgreesWithBulletsGeneralCast"
  ctest --test-dir "$dir" -j "$jobs" --timeout 900 --output-on-failure -LE "^(gl|script|slow)$" -E "^($skip)$"
  echo "   tests ran in $((SECONDS - t)) s"
fi
if [ "${VZ_ARM64_SCRIPTS:-0}" = "1" ]; then
  echo "== arm64: automation scripts under qemu-aarch64 (label script)"
  t=$SECONDS
  ctest --test-dir "$dir" -j "$jobs" --timeout 900 --output-on-failure -L "^script$"
  echo "   scripts ran in $((SECONDS - t)) s"
fi
echo "== arm64: done in $((SECONDS - start)) s"

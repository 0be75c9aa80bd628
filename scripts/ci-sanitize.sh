#!/usr/bin/env bash
# CI's sanitizer pass: builds the game and the hostile-input tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-san/) and runs each for about a minute: content mutations, monkey
# play through the game binary, SIGKILLs during store writes. Any sanitizer report fails it.
# The sizes come from the environment (tests/README.md has the long runs): VZ_MUTATIONS (rounds a file),
# VZ_MONKEY_FRAMES, VZ_KILL_ROUNDS. VZ_JOBS caps the parallel compiles.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${VZ_SAN_BUILD_DIR:-build-san}"
jobs="${VZ_JOBS:-$(nproc)}"
logs="$dir/ci-sanitize"
start=$SECONDS

echo "== sanitizer build ($dir)"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_TESTS=ON -DVZ_SANITIZE=ON -DVZ_BENCH=OFF >/dev/null
# Only what these runs need: the whole suite under the sanitizers is VZ_SANITIZE=1 ./run-tests.sh.
cmake --build "$dir" -j "$jobs" --target vadazu test_content_mutations test_monkey test_prefs
echo "   built in $((SECONDS - start)) s"
mkdir -p "$logs"

# Every report stops the process with a failing status; the log is searched as well, because a report
# from a child process (the game under the monkey test) must fail the step even if the parent went on.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
reports='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer'
# LeakSanitizer's tracer itself now and then dies at exit beside the software GL driver's threads; that
# is no report about our code, and a second run tells the two apart.
tracer='LeakSanitizer has encountered a fatal error'

failed=0
step() {
  local name="$1"
  shift
  local log="$logs/$name.log" t0=$SECONDS tries=0 ok
  while :; do
    tries=$((tries + 1))
    ok=1
    "$@" >"$log" 2>&1 || ok=0
    if grep -Eq "$reports" "$log"; then ok=0; fi
    if [ "$ok" = 0 ] && [ "$tries" = 1 ] && grep -q "$tracer" "$log" && ! grep -Eq "$reports" "$log"; then
      echo "   $name: the leak checker's tracer failed at exit; running it again"
      continue
    fi
    break
  done
  if [ "$ok" = 1 ]; then
    echo "== $name: ok in $((SECONDS - t0)) s ($(grep -Eh '^(monkey:|[0-9]+ mutated files|[0-9]+ kills:)' "$log" | head -1))"
  else
    echo "== $name: FAILED after $((SECONDS - t0)) s; the log ($log) ends:"
    grep -E -m 5 -A 30 "$reports" "$log" || tail -n 60 "$log"
    failed=1
  fi
}

step mutations env VZ_MUTATIONS="${VZ_MUTATIONS:-250}" "$dir/tests/engine/fuzz/test_content_mutations"
step monkey env VZ_MONKEY_FRAMES="${VZ_MONKEY_FRAMES:-12000}" "$dir/tests/app/test_monkey"
step kills env VZ_KILL_ROUNDS="${VZ_KILL_ROUNDS:-40}" "$dir/tests/engine/prefs/test_prefs" --gtest_filter='*Sigkill*:*Locked*:*Blocked*'
echo "== sanitizer pass: $((SECONDS - start)) s in all"
exit "$failed"

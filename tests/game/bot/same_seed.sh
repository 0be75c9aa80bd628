#!/bin/sh
# The bot's run of a mission repeats exactly: the same seed twice gives the same kills, in the same
# order, and the same outcome and time. Usage: same_seed.sh VADAZU SCRIPT SEED
set -eu
vadazu=$1 script=$2 seed=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in 1 2; do
  ${VZ_EMULATOR:-} "$vadazu" --headless --script "$script" --seed "$seed" --prefs "$dir/prefs$run.db" --log "$dir/log$run" >/dev/null 2>&1
  grep -E "Bot: (.* down: |Result: )" "$dir/log$run" | sed 's/^[^B]*Bot: /Bot: /' >"$dir/story$run"
done
if ! grep -q "Result: .* won" "$dir/story1"; then
  echo "the bot did not win with seed $seed:"; cat "$dir/story1"; exit 1
fi
if ! cmp -s "$dir/story1" "$dir/story2"; then
  echo "two runs with seed $seed differ:"; diff "$dir/story1" "$dir/story2" || true; exit 1
fi
cat "$dir/story1"

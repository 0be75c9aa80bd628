#!/bin/sh
# A mission that takes a new player a few tries: the bot with a new player's skill plays it from a fresh
# store once per seed and must lose at least LOSSES of the tries. Usage:
# novice_tries.sh VADAZU MISSION LOSSES SEED...
set -eu
vadazu=$1 mission=$2 losses=$3
shift 3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/try.vzs" <<SCRIPT
ad fill never
pref set Tutorial 0
pref set Quest $mission
scene MainScene
call HeroBot:HeroBotC.Novice
call HeroBot:HeroBotC.Begin
wait until log "Result: mission $mission" timeout 200
SCRIPT
lost=0
for seed in "$@"; do
  "$vadazu" --headless --script "$dir/try.vzs" --seed "$seed" --prefs "$dir/prefs$seed.db" --log "$dir/log$seed" >/dev/null 2>&1 || {
    echo "seed $seed: the try did not end in a result"; tail -5 "$dir/log$seed"; exit 1; }
  line=$(grep -m1 "Result: mission $mission" "$dir/log$seed" | sed 's/^[^B]*Bot: //')
  echo "seed $seed: $line"
  case $line in *lost*) lost=$((lost + 1)) ;; esac
done
echo "lost $lost of $# tries"
[ "$lost" -ge "$losses" ]

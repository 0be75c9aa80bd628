#!/usr/bin/env bash
# The celebration pictures of docs/ at 1920x1080, 2400x1080 (20:9) and 1600x1200 (4:3); run from the
# repository root after a build. Each size plays tools/screens/celebration.vzs in its own window.
set -euo pipefail
root="$(pwd)"
for size in 1920x1080 2400x1080 1600x1200; do
  work="$(mktemp -d)"
  (cd "$work" && xvfb-run -a -s "-screen 0 ${size}x24" "$root/build/app/vadazu" --script "$root/tools/screens/celebration.vzs" \
    --window "$size" >"$work/log.txt" 2>&1) || { cat "$work/log.txt" >&2; exit 1; }
  mv "$work/celebration.png" "$root/docs/celebration-$size.png"
  mv "$work/celebration-early.png" "$root/docs/celebration-early-$size.png"
  rm -rf "$work"
done

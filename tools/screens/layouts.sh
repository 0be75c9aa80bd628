#!/usr/bin/env bash
# The layout pictures of docs/ at 1920x1080, 2400x1080 (20:9) and 1600x1200 (4:3); run from the
# repository root after a build. Each size plays tools/screens/layouts.vzs in its own window.
set -euo pipefail
root="$(pwd)"
for size in 1920x1080 2400x1080 1600x1200; do
  work="$(mktemp -d)"
  (cd "$work" && xvfb-run -a -s "-screen 0 ${size}x24" "$root/build/app/vadazu" --script "$root/tools/screens/layouts.vzs" \
    --window "$size" >"$work/log.txt" 2>&1) || { cat "$work/log.txt" >&2; exit 1; }
  for shot in hud briefing failure result; do mv "$work/layout-$shot.png" "$root/docs/layout-$shot-$size.png"; done
  rm -rf "$work"
done

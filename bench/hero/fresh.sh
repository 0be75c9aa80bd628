#!/bin/bash
# Runs each hero benchmark alone in fresh processes and prints the median over the runs of each figure:
# worlds made and dropped earlier in one process leave its heap scattered, which the later ones pay for.
# Usage: bench/hero/fresh.sh [build dir, default build] [runs, default 5] [benchmark name pattern]
set -u
build=${1:-build}
runs=${2:-5}
pattern=${3:-.}
bin="$build/bench/hero/bench_hero"
if [ ! -x "$bin" ]; then
  echo "no $bin: build the bench_hero target first" >&2
  exit 1
fi
"$bin" --benchmark_list_tests | grep -E -- "$pattern" | while read -r name; do
  for ((i = 0; i < runs; i++)); do
    "$bin" --benchmark_filter="^${name}\$" 2>/dev/null | grep -F -- "$name" | tr ' ' '\n' | grep -E '^(median_ms|p95_ms|p99_ms|us_per_enemy|moving|engaged)='
  done | awk -F= -v name="$name" '
    { v[$1] = v[$1] " " $2 }
    END {
      line = name
      n = split("median_ms p95_ms p99_ms us_per_enemy moving engaged", keys, " ")
      for (k = 1; k <= n; k++) {
        if (!(keys[k] in v)) continue
        m = split(substr(v[keys[k]], 2), xs, " ")
        for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (xs[j] + 0 < xs[i] + 0) { t = xs[i]; xs[i] = xs[j]; xs[j] = t }
        line = line sprintf("  %s=%.3f", keys[k], xs[int((m + 1) / 2)])
      }
      print line
    }'
done

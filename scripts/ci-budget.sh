#!/usr/bin/env bash
# Measures what a cold CI run costs on CI's smallest machine: the whole of .ci/run's work (packages,
# layer check, the one sanitizer build of tests, benchmarks and fuzz targets, the tests, the fuzz
# pass) in a fresh clone of the committed HEAD, without the compiler cache, pinned to two cores.
# Prints each phase's time and the total; CI's limit is 90 minutes, the budget 60. Measured on
# 2026-12-17: 42.8 minutes (build 33.7, tests 1.8, fuzz pass 5.3, layer check 1.7).
# Usage: scripts/ci-budget.sh [cores for taskset, default 0,1] [clone folder, default a new one in /tmp]
# The whole script is read before it runs (a block), so that editing it during a run of an hour
# cannot shift what the running shell reads next.
{
set -euo pipefail
cd "$(dirname "$0")/.."
cores=${1:-0,1}
clone=${2:-$(mktemp -d /tmp/zrg-budget.XXXXXX)/zrg}
rm -rf "$clone"
git clone -q "$PWD" "$clone"
cd "$clone"
export CCACHE_DISABLE=1 ZRG_PHASE_LOG="$clone/phases.log"
: >"$ZRG_PHASE_LOG"
start=$(date +%s.%N)
status=0
taskset -c "$cores" bash .ci/run >"$clone/ci.log" 2>&1 || status=$?
end=$(date +%s.%N)
echo "$end end" >>"$ZRG_PHASE_LOG"

echo "cold CI run in $clone on cores $cores (log: $clone/ci.log)"
awk '{ t = $1; $1 = ""; sub(/^ /, ""); if (NR > 1) printf "  %-14s %7.0f s\n", name, t - last; last = t; name = $0 }' "$ZRG_PHASE_LOG"
awk -v a="$start" -v b="$end" 'BEGIN { printf "  %-14s %7.0f s (%.1f min)\n", "total", b - a, (b - a) / 60 }'
grep -E 'tests passed|tests failed' "$clone/ci.log" || true
if ((status)); then
  echo "CI failed (exit $status): the end of its log follows" >&2
  tail -30 "$clone/ci.log" >&2
fi
exit "$status"
}

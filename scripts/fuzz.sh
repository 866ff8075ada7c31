#!/usr/bin/env bash
# Builds the fuzz targets (in the tests' sanitizer build, build/test) and runs each for the given
# seconds (default 30), on its corpus fuzz/corpus/<target>/ (seeds and regression inputs) with its
# dictionary fuzz/dict/<target>.dict. A finding (a foreign exception, a sanitizer report, a leak,
# more than 2 s for one input, an allocation over 512 MiB) is saved as a reproducer under
# build/test/fuzz-runs/findings/<target>/ and fails the script; after its mend it goes into the
# target's corpus as a regression input. An input that timed out is run again alone first: only
# one that is slow again is a finding (a loaded machine stalls an input now and then).
#
# Usage: scripts/fuzz.sh [-b] [-j jobs] [-k] [seconds-per-target] [target ...]
#   -b    build the targets only
#   -j N  run N targets at a time (default 1)
#   -k    keep going after a finding (libFuzzer's fork mode): every finding of the whole time is
#         saved, for long runs whose earlier findings are already known
# Environment: ZRG_BUILD_JOBS (parallel compile jobs, default: ninja's); ZRG_FUZZ_SEED (a fixed seed:
# the same inputs in the same order on every run, as CI uses).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=1
keep_going=0
build_only=0
while getopts "bj:k" option; do
  case $option in
    b) build_only=1 ;;
    j) jobs=$OPTARG ;;
    k) keep_going=1 ;;
    *) sed -n '2,18p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
seconds=${1:-30}
shift || true

scripts/deps.sh
. scripts/build-env.sh
zrg_phase fuzz build
zrg_configure_test_build
cmake --build "$ZRG_TEST_BUILD" --target zrg_fuzz_targets ${ZRG_BUILD_JOBS:+-j "$ZRG_BUILD_JOBS"}
((build_only)) && exit 0

if (($# == 0)); then
  set -- $(sed -n 's/^zrg_add_fuzz_target(\([a-z0-9_]*\) .*/\1/p' fuzz/CMakeLists.txt)
fi

# The allocator keeps freed pages instead of returning them to the system every few seconds: on a
# busy virtual machine that return stalls for seconds inside whichever input frees memory, and
# would be charged to it as a timeout.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=0:allocator_release_to_os_interval_ms=-1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
# Image operations on the fuzzing thread alone (worker threads stall in the sanitizer allocator).
export OPENCV_FOR_THREADS_NUM=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build=$ZRG_TEST_BUILD/fuzz-runs
targets=$ZRG_TEST_BUILD/fuzz
zrg_phase fuzz pass
logs=$build/logs
rm -rf "$logs"
mkdir -p "$logs"

# One target: its corpus grows in build/test/fuzz-runs/corpus/<target>, from the committed one.
run_target() {
  local name=$1
  local work=$build/corpus/$name findings=$build/findings/$name
  mkdir -p "$work" "$findings"
  # The committed corpus is copied, never written: libFuzzer adds to the folder it is given.
  cp -n "fuzz/corpus/$name"/* "$work"/ 2>/dev/null || true
  local options=(-max_total_time="$seconds" ${ZRG_FUZZ_SEED:+-seed="$ZRG_FUZZ_SEED"} -timeout=2 -rss_limit_mb=2048 -malloc_limit_mb=512
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/")
  [ -f "fuzz/dict/$name.dict" ] && options+=(-dict="fuzz/dict/$name.dict")
  if ((keep_going)); then
    options+=(-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1)
  fi
  local status=0 cleared=0 artifact
  "$targets/fuzz_$name" "${options[@]}" "$work" >"$logs/$name.log" 2>&1 || status=$?
  # A timeout counts only when the input is slow again alone.
  for artifact in "$findings"/timeout-*; do
    [ -e "$artifact" ] || continue
    if "$targets/fuzz_$name" -timeout=2 -rss_limit_mb=2048 -malloc_limit_mb=512 "$artifact" \
      >>"$logs/$name.rerun.log" 2>&1; then
      echo "timeout of $(basename "$artifact") did not reproduce alone" >>"$logs/$name.log"
      rm -f "$artifact"
      cleared=1
    fi
  done
  if [ -z "$(ls -A "$findings")" ] && { ((status == 0)) || ((cleared)); }; then
    echo ok >"$logs/$name.result"
  else
    echo finding >"$logs/$name.result"
  fi
}

running=0
for name in "$@"; do
  if [ ! -x "$targets/fuzz_$name" ]; then
    echo "no fuzz target $name" >&2
    exit 2
  fi
  run_target "$name" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

# The summary: executions and covered edges per target.
failed=0
printf '%-20s %-8s %14s %8s\n' target result executions edges
for name in "$@"; do
  log=$logs/$name.log
  result=$(cat "$logs/$name.result" 2>/dev/null || echo missing)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1 || true)
  if [ -z "$execs" ]; then
    # Fork mode: the last status line counts the runs of all jobs.
    execs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#' || true)
  fi
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | sed 's/cov: //' || true)
  printf '%-20s %-8s %14s %8s\n' "$name" "$result" "${execs:-?}" "${edges:-?}"
  if [ "$result" != ok ]; then
    failed=1
    for artifact in "$build/findings/$name"/*; do
      [ -e "$artifact" ] || continue
      echo "  reproducer: $artifact   (rerun: $targets/fuzz_$name $artifact)"
    done
    grep -m1 -E 'ERROR: |FINDING: |runtime error: ' "$log" | sed 's/^/  /' || tail -5 "$log" | sed 's/^/  /'
  fi
done
if ((failed)); then
  echo "Findings above (logs in $logs). After a mend, add the reproducer to fuzz/corpus/<target>/ as a regression input." >&2
  exit 1
fi

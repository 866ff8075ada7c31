#!/usr/bin/env bash
# Measures what a cold CI run costs on 2 cores: a build from nothing (no compiler cache) and the test
# run, both pinned to two cores as on CI's smallest machine, and projects both to the program's
# expected size. Usage: scripts/ci-budget.sh [build folder, default build/budget]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
dir=${1:-build/budget}
rm -rf "$dir"
export CCACHE_DISABLE=1 QT_QPA_PLATFORM=offscreen
# The leak scan of GCC 12 misreads the dynamic TLS of plugins loaded at run time and crashes
# itself; plugin TLS holds none of our allocations, so it is left out of the scan.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pin=(taskset -c 0,1)
now() { date +%s.%N; }

t0=$(now)
"${pin[@]}" cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZRG_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" >/dev/null
"${pin[@]}" cmake --build "$dir" -j 2 >/dev/null
t1=$(now)
"${pin[@]}" ctest --test-dir "$dir" -j 2 --output-on-failure >"$dir/ctest.log" || { tail -30 "$dir/ctest.log"; exit 1; }
t2=$(now)

product=$(git ls-files '*.cpp' '*.h' | grep -v -e '^tests/' -e '^bench/' | xargs cat | wc -l)
tests=$(git ls-files 'tests/*.cpp' 'tests/*.h' | xargs cat | wc -l)
build=$(awk -v a="$t0" -v b="$t1" 'BEGIN{print b-a}')
run=$(awk -v a="$t1" -v b="$t2" 'BEGIN{print b-a}')
printf 'lines: %d product, %d test\n' "$product" "$tests"
printf 'cold build on 2 cores: %.0f s\n' "$build"
printf 'test run on 2 cores:   %.0f s\n' "$run"
# The program is expected to reach about 300,000 product lines (six to seven times its size when
# this budget was set); tests grow with it.
awk -v b="$build" -v r="$run" -v n="$product" 'BEGIN{f = 300000 / n;
  printf "projected at 300,000 product lines (x%.1f): build %.0f min, tests %.0f min, total %.0f min\n", f, b*f/60, r*f/60, (b+r)*f/60}'
grep -E 'tests passed|tests failed' "$dir/ctest.log" || true

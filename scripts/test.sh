#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# ccache: hits across clones in other folders (relative paths, no working-folder hash).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen
# The leak scan of GCC 12 misreads the dynamic TLS of plugins loaded at run time and crashes
# itself; plugin TLS holds none of our allocations, so it is left out of the scan.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZRG_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1"
# Sources are picked up by glob: make moc look at every source again, so that a file added since the
# last build gets its generated code.
find build/test -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build build/test
ctest --test-dir build/test --output-on-failure -j "$(nproc)" "$@"

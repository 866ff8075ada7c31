#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (the build that the fuzz targets share) and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
. scripts/build-env.sh
export QT_QPA_PLATFORM=offscreen
# The leak scan misreads the dynamic TLS of plugins loaded at run time; plugin TLS holds none of
# our allocations, so it is left out of the scan.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
zrg_phase configure
zrg_configure_test_build
zrg_phase build
cmake --build "$ZRG_TEST_BUILD"
zrg_phase tests
ctest --test-dir "$ZRG_TEST_BUILD" --output-on-failure -j "$(nproc)" "$@"

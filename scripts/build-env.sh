# Sourced by the scripts that build: the one sanitizer build that the tests, the fuzz targets and
# CI share (clang, address and undefined sanitizers, libFuzzer coverage, unity batches), and the
# compiler cache's settings.
#
# ccache: hits across clones in other folders (relative paths, no working-folder hash); room for
# the whole build, so that a second run finds every object.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-25G}
ZRG_TEST_BUILD=build/test

# Configures the shared build folder; a folder configured with another compiler is made anew.
zrg_configure_test_build() {
  if [ -f "$ZRG_TEST_BUILD/CMakeCache.txt" ] \
    && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$ZRG_TEST_BUILD/CMakeCache.txt"; then
    rm -rf "$ZRG_TEST_BUILD"
  fi
  CC=clang CXX=clang++ cmake -S . -B "$ZRG_TEST_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DZRG_SANITIZE=ON -DZRG_FUZZ=ON -DZRG_UNITY=ON -DZRG_UNITY_BATCH=16 -DCMAKE_CXX_FLAGS_DEBUG="-O1" "$@" >/dev/null
  # Sources are picked up by glob: make moc look at every source again, so that a file added since
  # the last build gets its generated code.
  find "$ZRG_TEST_BUILD" -path '*_autogen/timestamp' -delete 2>/dev/null || true
}

# Marks the start of a phase of the work in $ZRG_PHASE_LOG (set by scripts/ci-budget.sh).
zrg_phase() {
  if [ -n "${ZRG_PHASE_LOG:-}" ]; then echo "$(date +%s.%N) $*" >>"$ZRG_PHASE_LOG"; fi
}

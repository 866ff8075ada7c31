#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets again from the program's own writers: each target,
# run with ZRG_FUZZ_SEEDS=<folder>, writes its seeds ("seed-*") into fuzz/corpus/<target>/ and
# stops. Regression inputs (every other file there) stay. Builds the targets first.
# Usage: scripts/fuzz-seeds.sh [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/fuzz.sh -b
if (($# == 0)); then
  set -- $(sed -n 's/^zrg_add_fuzz_target(\([a-z0-9_]*\) .*/\1/p' fuzz/CMakeLists.txt)
fi
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
for name in "$@"; do
  folder=fuzz/corpus/$name
  mkdir -p "$folder"
  rm -f "$folder"/seed-*
  ZRG_FUZZ_SEEDS="$folder" "build/test/fuzz/fuzz_$name"
  echo "$name: $(ls "$folder" | grep -c '^seed-') seeds"
done

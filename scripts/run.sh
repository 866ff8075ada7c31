#!/usr/bin/env bash
# Installs what is missing, builds the program (release) and starts it.
set -euo pipefail
# A project named by a relative path is the caller's: arguments are resolved before leaving its folder.
. "$(dirname "$0")/args.sh"
arguments=()
if (($#)); then mapfile -d '' -t arguments < <(zrg_resolve_args "$PWD" "$@"); fi
cd "$(dirname "$0")/.."
scripts/deps.sh
# ccache: hits across clones in other folders (relative paths, no working-folder hash).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZRG_TESTS=OFF -DZRG_BENCH=OFF
# Sources are picked up by glob: make moc look at every source again, so that a file added since the
# last build gets its generated code.
find build/release -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build build/release --target zrg
exec build/release/zrg "${arguments[@]}"

#!/usr/bin/env bash
# The arguments that scripts/run.sh passes on: relative paths resolved against the caller's folder.
set -euo pipefail
. "$(dirname "$0")/../../scripts/args.sh"
failed=0
check() { # <expected, "|" between arguments> <argument>...
  local expected=$1 got
  shift
  got=$(zrg_resolve_args /home/u/work "$@" | tr '\0' '|')
  if [ "$got" != "$expected" ]; then
    echo "args: $* gave \"$got\", not \"$expected\"" >&2
    failed=1
  fi
}
check "/home/u/work/Haus.zrg|" "Haus.zrg"
check "/home/u/work/../p/Haus 2.zrg|" "../p/Haus 2.zrg"
check "/data/Haus.zrg|" "/data/Haus.zrg"
check "/S|/EB|/home/u/work/a.zrg|" "/S" "/EB" "a.zrg"
check "/S:/home/u/work/log.txt|/s:/tmp/x.log|/S:|" "/S:log.txt" "/s:/tmp/x.log" "/S:"
check "/TESTDB=/home/u/work/t.fdb|/testdb=/t.fdb|" "/TESTDB=t.fdb" "/testdb=/t.fdb"
check "getappdata|a|b|" "getappdata" "a" "b"
check "" 
check "|" ""
[ "$failed" = 0 ] && echo "args: ok"
exit "$failed"

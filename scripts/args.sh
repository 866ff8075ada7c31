# The program's arguments made independent of the folder it is started from: printed each ended by
# a NUL, each relative path made absolute against the given folder. Switches ("/S", "/EB") and the
# words of the application-data report stay; a relative file after "/S:" or "/TESTDB=" is resolved.
# Usage: zrg_resolve_args <caller's folder> <argument>...
zrg_resolve_args() {
  local caller=$1 arg
  shift
  case "${1:-}" in
    getappdata | sendappdata) printf '%s\0' "$@"; return ;;
  esac
  for arg in "$@"; do
    case "$arg" in
      "" | /[Ss]: | /[Ss]:/* | /[Tt][Ee][Ss][Tt][Dd][Bb]=/*) printf '%s\0' "$arg" ;;
      /[Ss]:*) printf '%s\0' "${arg:0:3}$caller/${arg:3}" ;;
      /[Tt][Ee][Ss][Tt][Dd][Bb]=*) printf '%s\0' "${arg:0:8}$caller/${arg:8}" ;;
      /* | -*) printf '%s\0' "$arg" ;;
      *) printf '%s\0' "$caller/$arg" ;;
    esac
  done
}

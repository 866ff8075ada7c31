#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what the desktop needs of it: the program
# linked from bin/ with its folders beside it, a valid desktop entry, the icon, and ".zrg" mapped
# to the program's MIME type. Usage: scripts/check-install.sh <build folder>
set -euo pipefail
build=${1:?build folder}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/zrg" ] || fail "bin/zrg missing"
program=$(readlink -f "$prefix/bin/zrg")
folder=$(dirname "$program")
for sub in "Hilfe" "Raporty" "Dane katalogowe ZRG"; do
  [ -d "$folder/$sub" ] || fail "\"$sub\" not beside the program ($folder)"
done
[ -n "$(ls -A "$folder/Dane katalogowe ZRG")" ] || fail "no catalogues installed"

desktop="$prefix/share/applications/zrg.desktop"
[ -f "$desktop" ] || fail "desktop entry missing"
desktop-file-validate "$desktop" || fail "desktop entry invalid"
grep -q '^Exec=zrg %f$' "$desktop" || fail "desktop entry does not pass the file"
grep -q '^MimeType=.*application/x-zrg;' "$desktop" || fail "desktop entry lacks the MIME type"
[ -f "$prefix/share/icons/hicolor/scalable/apps/zrg.svg" ] || fail "icon missing"

# The install ran update-mime-database on the prefix: its glob table maps *.zrg.
globs="$prefix/share/mime/globs2"
[ -f "$globs" ] || fail "MIME database not built"
grep -q ':application/x-zrg:\*\.zrg$' "$globs" || fail "*.zrg not mapped to application/x-zrg"
if [ -f "$prefix/share/applications/mimeinfo.cache" ]; then
  grep -q '^application/x-zrg=zrg.desktop;' "$prefix/share/applications/mimeinfo.cache" \
    || fail "application/x-zrg not opened by zrg.desktop"
fi

# The installed program starts from the link (it finds its folders beside the file the link names).
report=$(cd / && QT_QPA_PLATFORM=offscreen "$prefix/bin/zrg" getappdata 2>/dev/null) || fail "installed program does not start"
echo "$report" | grep -q '^program_id=' || fail "installed program gives no application data: $report"

# Started (as root, as here) with its home and the system's data and configuration folders in
# temporary places, the program writes below the home only: the system folders stay empty and the
# installation is not changed.
home=$(mktemp -d) system=$(mktemp -d)
trap 'rm -rf "$prefix" "$home" "$system"' EXIT
mkdir -p "$system/share" "$system/etc"
stamp="$home/.stamp"
touch "$stamp"
(cd / && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" XDG_DATA_DIRS="$system/share" \
  XDG_CONFIG_DIRS="$system/etc" QT_QPA_PLATFORM=offscreen "$prefix/bin/zrg" getappdata >/dev/null 2>&1) \
  || fail "installed program does not start with another home"
written=$(find "$system" -mindepth 2)
[ -z "$written" ] || fail "written in the system's folders: $written"
changed=$(find "$prefix" -newer "$stamp")
[ -z "$changed" ] || fail "written in the installation: $changed"
[ -d "$home/.local/share/$(basename "$folder")/Dane katalogowe ZRG" ] || fail "no user data folder in the home"
[ -f "$home/.config/Tarvel/ZRG_2_00_Tov_GER.ini" ] || fail "no user settings in the home"
echo "check-install: ok"

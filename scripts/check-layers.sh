#!/usr/bin/env bash
# Checks the layer order of the code (see ARCHITECTURE.md, "Layers"):
#  1. a file includes only its own layer and the layers below it, and an engine file (a layer
#     folder itself, not its gui/ half) includes no gui/ file of any layer;
#  2. no engine file includes a header of Qt Widgets, Print Support or Svg;
#  3. a file in one of graph's theme folders (graph/<theme>/, tests/graph/<theme>/) includes only its
#     own theme and the themes below it (the list ZRG_GRAPH_THEMES);
#  4. no engine library links Qt Widgets: with the build configured in a scratch folder, no
#     compile command of an engine file has a Qt Widgets include path.
# Tests count as the layer half they mirror (tests/<layer>/ and tests/<layer>/gui/), benchmarks and
# fuzz targets and the catalogue generator (tools/, tests/catgen/) as engines of the top layer (they
# may use any engine, never windows), benchmarks in
# bench/gui/ as its window half (they time windows).
# Usage: scripts/check-layers.sh [--no-build]   (--no-build skips check 4)
set -euo pipefail
cd "$(dirname "$0")/.."

# The order, lowest first: the one list of the top CMakeLists.txt.
read -r -a LAYERS <<<"$(sed -n 's/^set(ZRG_LAYERS \(.*\))$/\1/p' CMakeLists.txt)"
if [ "${#LAYERS[@]}" -eq 0 ]; then
  echo "check-layers: no ZRG_LAYERS list in CMakeLists.txt" >&2
  exit 2
fi
declare -A RANK
for i in "${!LAYERS[@]}"; do RANK[${LAYERS[$i]}]=$i; done

# graph's theme folders, lowest first.
read -r -a GRAPH_THEMES <<<"$(sed -n 's/^set(ZRG_GRAPH_THEMES \(.*\))$/\1/p' CMakeLists.txt)"
if [ "${#GRAPH_THEMES[@]}" -eq 0 ]; then
  echo "check-layers: no ZRG_GRAPH_THEMES list in CMakeLists.txt" >&2
  exit 2
fi
declare -A THEME_RANK
for i in "${!GRAPH_THEMES[@]}"; do THEME_RANK[${GRAPH_THEMES[$i]}]=$i; done

# Header names of the widget modules (QWidget, QDialog, ...).
QT_INCLUDE=$(dirname "$(find /usr/include -maxdepth 4 -type d -name QtWidgets -print -quit 2>/dev/null)" 2>/dev/null || true)
declare -A WIDGET_HEADER
if [ -n "$QT_INCLUDE" ]; then
  for module in QtWidgets QtPrintSupport QtSvg QtSvgWidgets; do
    [ -d "$QT_INCLUDE/$module" ] || continue
    for header in "$QT_INCLUDE/$module"/Q*; do
      WIDGET_HEADER[$(basename "$header")]=1
    done
  done
fi

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

# Sets THEME to graph's theme folder of a path (tests/graph/<theme>/ counts as graph/<theme>/), or
# empty for any other path (graph's top, graph/gui, other layers).
theme_of() {
  local path=${1#tests/}
  THEME=""
  case $path in graph/*/*) ;; *) return 0 ;; esac
  path=${path#graph/}
  local first=${path%%/*}
  [ -n "${THEME_RANK[$first]+x}" ] && THEME=$first
  return 0
}

# Sets LAYER and HALF (engine or gui) of a path; LAYER is empty for a path outside the layers.
# (A function that sets variables: a subshell per include line made the check take minutes.)
layer_of() {
  local path=${1#tests/}
  LAYER="" HALF=engine
  case $path in
    bench/gui/*) LAYER=${LAYERS[-1]} HALF=gui; return ;;
    bench/* | fuzz/* | tools/* | catgen/*) LAYER=${LAYERS[-1]}; return ;;
  esac
  local first=${path%%/*}
  [ -n "${RANK[$first]+x}" ] || return 0
  LAYER=$first
  case $path in "$first"/gui/*) HALF=gui ;; esac
}

while IFS= read -r file; do
  layer_of "$file"
  layer=$LAYER half=$HALF
  [ -n "$layer" ] || continue
  theme_of "$file"
  theme=$THEME
  while IFS= read -r line; do
    number=${line%%:*}
    include=${line#*:}
    if [[ $include =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      target=${BASH_REMATCH[1]}
      layer_of "$target"
      tlayer=$LAYER thalf=$HALF
      [ -n "$tlayer" ] || continue
      if [ "${RANK[$tlayer]}" -gt "${RANK[$layer]}" ]; then
        fail "$file:$number: $layer includes the higher layer $tlayer (\"$target\")"
      elif [ "$half" = engine ] && [ "$thalf" = gui ]; then
        fail "$file:$number: an engine file includes windows (\"$target\")"
      elif [ -n "$theme" ]; then
        theme_of "$target"
        if [ -n "$THEME" ] && [ "${THEME_RANK[$THEME]}" -gt "${THEME_RANK[$theme]}" ]; then
          fail "$file:$number: graph/$theme includes the higher theme graph/$THEME (\"$target\")"
        fi
      fi
    elif [[ $include =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      target=${BASH_REMATCH[1]}
      [ "$half" = engine ] || continue
      case $target in
        QtWidgets/* | QtPrintSupport/* | QtSvg/* | QtSvgWidgets/*)
          fail "$file:$number: an engine file includes <$target>" ;;
        *)
          if [ -n "${WIDGET_HEADER[$target]+x}" ]; then
            fail "$file:$number: an engine file includes the widget header <$target>"
          fi ;;
      esac
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' | sort)

if [ "${1:-}" != "--no-build" ]; then
  build=build/layers-check
  mkdir -p build
  cmake -S . -B "$build" -G Ninja -DZRG_BENCH=OFF >"$build.log" 2>&1 || {
    cat "$build.log" >&2
    echo "check-layers: configuring failed" >&2
    exit 2
  }
  # Every compile command of an engine file: a Qt Widgets include path means that its library
  # links Qt Widgets (directly or through a library it links).
  while IFS=$'\t' read -r file command; do
    layer_of "$file"
    layer=$LAYER half=$HALF
    [ -n "$layer" ] && [ "$half" = engine ] || continue
    case $command in *QtWidgets* | *QtPrintSupport* | *QtSvg*)
      fail "$file: built with Qt Widgets: the library or test of layer $layer links it" ;;
    esac
  done < <(awk -v root="$PWD/" '
      /^  "command": / { command = $0 }
      /^  "file": / {
        file = $0
        sub(/^  "file": "/, "", file); sub(/",?$/, "", file)
        if (index(file, root) == 1) file = substr(file, length(root) + 1)
        if (file !~ /^build\// && file !~ /_autogen/) print file "\t" command
      }' "$build/compile_commands.json")
fi

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures violation(s) of the layer order" >&2
  exit 1
fi
echo "check-layers: the layer order holds"

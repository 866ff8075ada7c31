#!/usr/bin/env bash
# Runs the designer's job through the program's menus on a virtual X screen (1280 x 800) and
# keeps a picture of each step in docs/gallery/, listed in docs/gallery/README.md.
#   scripts/xvfb-gallery.sh [build folder]      (default build/test; the tests must be built there)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
test_exe="$build/tests/test_app_gui"
[ -x "$test_exe" ] || { echo "missing $test_exe: build the target test_app_gui first" >&2; exit 1; }
gallery=docs/gallery
mkdir -p "$gallery"
rm -f "$gallery"/*.png

export QT_QPA_PLATFORM=xcb
export ZRG_GALLERY_DIR="$PWD/$gallery"
# Sanitizer builds: leaks of the X libraries are not the program's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1280x800x24" "$test_exe" --gtest_filter='DesignerJobTest.*'
# The drawings of the sample "Beispiel.zrg", each painted whole by the sample's end-to-end test.
catgen_exe="$build/tests/test_catgen"
if [ -x "$catgen_exe" ]; then
  QT_QPA_PLATFORM=offscreen "$catgen_exe" --gtest_filter='SampleProjectTest.TheDrawings*'
fi

# The steps, in the order the test takes them.
captions=(
  "01-new-project|Neue Daten: the program after start-up with a new project from the template"
  "02-building-data|General data: project name, town and address of the building entered"
  "02a-underfloor-settings|Settings: the default underfloor construction and control set from the shipped catalogues"
  "03-rooms|Rooms: a storey, a room group and two rooms inserted in the building tree"
  "03a-new-building-tree|Rooms, a new user's way: the plain insert makes the first storey, a group and rooms go into it by the tree's own commands"
  "04-results|Results: the design results printout after the calculation"
  "05-diagnostics|Diagnose: the diagnostics list of the calculation"
  "06-materials|Material: the bill of materials printout (exported to PDF and GAEB)"
  "07-saved|Daten speichern unter: the project saved under its name"
  "08-reopened|Daten öffnen: the saved project opened again"
  "20-storey-plan|Grundriss: the storey's plan opened from the main menu, a room outline and a run drawn with the mouse, a block of the block tool placed in the room"
  "21-riser-diagram|Strangschema: the riser diagram in a window of its own, a riser and its branch drawn as one run"
  "21a-partner-plan|Strangschema, Ctrl+Space: the storey's plan shown in grey under the riser diagram"
  "22-tiled|Fenster, Nebeneinander: the plan and the riser diagram tiled"
  "23-reopened-plan|Daten öffnen, Grundriss: the plan of the reopened project with what was drawn"
  "24-drawing-menu|Grundriss, Zeichnung: the drawing tools and, under Zeichnung einfügen, the picture sources (file, clipboard, sheet gluer)"
  "25-read-only-edit-menu|Grundriss, Bearbeiten on a read-only plan: copying and selecting stay, every editing command is off"
  "26-zoom-menu|Grundriss, Ansicht, Zoom: the fixed scales from 800 % down to 1 %"
  "27-labels-dialog|Grundriss, Ansicht, Beschriftungen...: the label-style catalogues of pipe runs, radiators and floor coils"
  "28-label-styles-catalogue|Beschriftung bearbeiten, Bearbeiten: the pipe runs' label styles in their catalogue window"
  "30-beispiel-EG|Beispiel.zrg, Grundriss EG: walls, a zone per room with its border strips, the coils with their labels, manifold and heat source"
  "30-beispiel-OG|Beispiel.zrg, Grundriss OG: walls, zones, the radiators and the supply and return runs from the manifold, labelled"
  "30-beispiel-Strangschema|Beispiel.zrg, Strangschema: level marks, heat source, the two manifolds and the risers between them, labelled"
  "31-beispiel-run-selected|Beispiel.zrg, Grundriss OG: the supply run to Kind 1 selected with a click (its grips) and the hint of the run under the mouse"
  "32-beispiel-bill|Beispiel.zrg, Material: the bill of materials with the drawn pipes"
  "33-beispiel-plot-preview|Grundriss OG, Datei, Druckvorschau: the plan at 1:50 over pages"
)
{
  echo "# Gallery: a designer's job through the menus"
  echo
  echo "Made by \`scripts/xvfb-gallery.sh\`: the gui test \`DesignerJobTest\` (tests/app/gui/WholeJobTest.cpp) runs the"
  echo "program's main window on a virtual X screen of 1280 x 800 and saves a picture of each step; the sample's"
  echo "end-to-end test (tests/catgen/SampleProjectTest.cpp) paints each drawing of \"Beispiel.zrg\" whole."
  echo
  echo "| Step | Picture |"
  echo "|---|---|"
  for entry in "${captions[@]}"; do
    name=${entry%%|*}
    text=${entry#*|}
    if [ -f "$gallery/$name.png" ]; then
      echo "| $text | ![$name]($name.png) |"
    else
      echo "| $text | (not taken) |"
    fi
  done
} > "$gallery/README.md"
ls -l "$gallery"

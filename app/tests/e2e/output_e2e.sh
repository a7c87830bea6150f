#!/usr/bin/env bash
# The output views as a user meets them, on a virtual X display with the xcb platform, driven by real X
# input (xdotool): a puzzle document with typed expressions is opened from the command line, the
# pieces view's tab is clicked and the screenshot must show the expressions inside the pieces; the view
# is printed into a PDF file, which must hold one sheet with the typed numbers as text. Screenshots and
# the PDF's pages as pictures go to the output folder.
#
#   output_e2e.sh <quiltra program> <output folder>
set -euo pipefail

program=$(readlink -f "$1")
out=$(mkdir -p "$2" && readlink -f "$2")
rm -rf "${out:?}"/*
mkdir -p "$out/home/.config" "$out/home/.local/share" "$out/runtime" "$out/files"
chmod 700 "$out/runtime"

for tool in Xvfb xdotool xwininfo import convert pdfinfo pdftotext pdftoppm; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done

export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share"
export XDG_RUNTIME_DIR="$out/runtime" QT_QPA_PLATFORM=xcb QUILTRA_STARTUP_LOG="$out/startup.log"
unset WAYLAND_DISPLAY || true

DEADLINE=${E2E_DEADLINE:-60}
step=0
xvfb_pid=""
app_pid=""

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  shot "failure" || true
  echo "--- program log"; cat "$QUILTRA_STARTUP_LOG" 2>/dev/null || true
  echo "--- program output"; cat "$out/program.out" 2>/dev/null || true
  exit 1
}

shot() {
  step=$((step + 1))
  last_shot=$(printf '%s/%02d-%s.png' "$out" "$step" "$1")
  import -window root "$last_shot"
  echo "screenshot $last_shot"
}

wait_for() {
  local what=$1; shift
  local end=$(( $(date +%s) + DEADLINE ))
  until "$@"; do
    [ "$(date +%s)" -lt "$end" ] || fail "waiting for $what"
    sleep 0.05
  done
}

visible_windows() {
  local id
  for id in $(xdotool search --onlyvisible --classname quiltra 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    echo "$id $X $Y $WIDTH $HEIGHT"
  done
}
window_count() { visible_windows | wc -l; }
main_window() { visible_windows | sort -k4,4nr -k5,5nr | head -1; }
windows_are() { [ "$(window_count)" -eq "$1" ]; }
logged() { grep -q "^$1 " "$QUILTRA_STARTUP_LOG" 2>/dev/null; }
named_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
has_named_window() { [ -n "$(named_window "$1")" ]; }
file_exists() { [ -s "$1" ]; }
running() { kill -0 "$app_pid" 2>/dev/null; }
stopped() { ! running; }
key() { xdotool key --delay 60 "$@"; sleep 0.3; }

# Pixels of a region of the last screenshot that are dark (ink), counted.
ink_in() {
  local x=$1 y=$2 w=$3 h=$4
  convert "$last_shot" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray -threshold 50% \
    -negate -format '%[fx:round(mean*w*h)]' info:
}

# ---- The document: the square puzzle with a number typed into every cell ----------------------------
doc="$out/files/numbers.zare"
{
  printf '<?xml version="1.0"?>\n<eqnpairs>\n<template id="square 9"/>\n'
  for i in $(seq 1 12); do
    printf '<eqnpair><math><mn>%d</mn></math><math><mn>%d</mn><mo>+</mo><mn>%d</mn></math></eqnpair>\n' \
      $((400 + i)) $((700 + i)) $((10 + i))
  done
  printf '</eqnpairs>\n'
} > "$doc"

# ---- The display ---------------------------------------------------------------------------------------
exec 3> "$out/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_for "the display" test -s "$out/display"
export DISPLAY=":$(head -1 "$out/display")"
wait_for "the display to answer" xwininfo -root > /dev/null
echo "display $DISPLAY"

# ---- Open the document ------------------------------------------------------------------------------------
: > "$QUILTRA_STARTUP_LOG"
"$program" "$doc" >> "$out/program.out" 2>&1 &
app_pid=$!
wait_for "the document" logged document-opened
wait_for "the idle program" logged idle
wait_for "the main window alone" windows_are 1
sleep 1
shot "document-opened"
read -r _ mx my mw mh < <(main_window)
echo "main window at $mx,$my, $mw x $mh"

# ---- Each output view: its tab on the view strip at the foot of the document window, then printed ----
# print_view <name> <x of its tab>
print_view() {
  local name=$1 tab_x=$2
  xdotool mousemove "$tab_x" 559 click 1
  sleep 1.5
  shot "$name-view"
  # Inside the document window's free area: the page, its pieces and the typed numbers in them.
  local ink
  ink=$(ink_in 12 70 660 460)
  echo "$name: $ink dark pixels in the preview"
  [ "$ink" -gt 3000 ] || fail "the $name show no expressions ($ink dark pixels)"

  local pdf="$out/files/$name.pdf"
  key ctrl+p
  wait_for "the print dialog" windows_are 2
  sleep 1
  shot "$name-print-dialog"
  # The dialog's output file: without a window manager the keyboard follows the pointer into the field.
  local dx dy dw dh
  read -r _ dx dy dw dh < <(visible_windows | sort -k4,4n | head -1)
  xdotool mousemove $((dx + dw * 3 / 5)) $((dy + 118)) click 1
  sleep 0.3
  key ctrl+a
  xdotool type --delay 15 "$pdf"
  sleep 0.3
  key Return
  wait_for "the PDF file of the $name" file_exists "$pdf"
  wait_for "the print dialog to close" windows_are 1
  sleep 0.5

  # One sheet, the typed numbers as text.
  local pages text number
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  [ "$pages" = "1" ] || fail "the PDF of the $name has $pages sheets, not 1"
  text=$(pdftotext "$pdf" -)
  for number in 401 412 712 22; do
    grep -q "$number" <<< "$text" || fail "the PDF of the $name has no text $number: $text"
  done
  pdftoppm -r 60 -png "$pdf" "$out/$name-pdf-page"
  echo "$name: $pages sheet, $(stat -c %s "$pdf") bytes; the numbers are text"
}

print_view pieces 219
print_view solution 288

key alt+f x
sleep 1
# Leaving asks nothing more than whether to keep the changes of the views' activation: no.
if windows_are 2; then key n; fi
wait_for "the program to end" stopped
app_pid=""
echo "screenshots in $out"
echo "PASSED"

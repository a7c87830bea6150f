#!/usr/bin/env bash
# The output views as a user meets them, on a virtual X display with the xcb platform, driven by real X
# input (xdotool): a puzzle document with typed expressions is opened from the command line, the
# pieces view's tab is clicked and the screenshot must show the expressions inside the pieces; the view
# is scrolled with Page Down and Page Up and printed into a PDF file, which must hold one sheet with the
# typed numbers as text; then the solution view is shown and printed the same way. Screenshots and the
# PDF's pages as pictures go to the output folder.
#
#   output_e2e.sh <quiltra program> <output folder>
set -euo pipefail

program=$(readlink -f "$1")
out=$(mkdir -p "$2" && readlink -f "$2")
# shellcheck source=e2e_common.sh
source "$(dirname "$(readlink -f "$0")")/e2e_common.sh"

for tool in pdfinfo pdftotext pdftoppm; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs poppler-utils)"; exit 1; }
done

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

start_display

# ---- Open the document ------------------------------------------------------------------------------------
start_program "$doc"
wait_for "the document" logged document-opened
wait_for "the idle program" logged idle
wait_for "the main window alone" windows_are 1
sleep 1
shot "document-opened"
read -r _ mx my mw mh < <(main_window)
echo "main window at $mx,$my, $mw x $mh"

# ---- Each output view: its tab on the view strip at the foot of the document window, then printed ----
# show_view <name> <x of its tab>
show_view() {
  local name=$1 tab_x=$2
  # The document window opens maximised: the strip lies above the frame's status bar.
  xdotool mousemove "$tab_x" 986 click 1
  sleep 1.5
  shot "$name-view"
  # Inside the document window's free area: the page, its pieces and the typed numbers in them.
  local ink
  ink=$(ink_in 12 110 1180 850)
  echo "$name: $ink dark pixels in the preview"
  [ "$ink" -gt 3000 ] || fail "the $name show no expressions ($ink dark pixels)"
}

# print_shown_view <name>
print_shown_view() {
  local name=$1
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
  # The field's path completion may open a list that takes a Return: let it settle first.
  sleep 1.5
  key Return
  # Still open long after the Return (the list took it): the Print button is clicked.
  local tries=0
  while ! file_exists "$pdf" && windows_are 2 && [ "$tries" -lt 100 ]; do
    sleep 0.2
    tries=$((tries + 1))
  done
  if ! file_exists "$pdf" && windows_are 2; then
    # The Print button, at the dialog's lower right.
    read -r _ dx dy dw dh < <(visible_windows | sort -k4,4n | head -1)
    xdotool mousemove $((dx + dw - 137)) $((dy + dh - 24)) click 1
  fi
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

show_view pieces 213

# ---- Scrolling by keys: Page Down shows the next part of the page, Page Up the first again ---------------
before="$last_shot"
key Next
sleep 1
shot "pieces-page-down"
after_down="$last_shot"
changed=$(compare -metric AE "$before" "$after_down" null: 2>&1 || true)
echo "Page Down changed $changed pixels"
[ "${changed%% *}" -gt 5000 ] || fail "Page Down did not scroll the preview ($changed pixels changed)"
key Prior
sleep 1
shot "pieces-page-up"
same=$(compare -metric AE "$before" "$last_shot" null: 2>&1 || true)
[ "${same%% *}" -lt 200 ] || fail "Page Up did not come back to the top ($same pixels differ)"

print_shown_view pieces

show_view solution 283
print_shown_view solution

key alt+f x
sleep 1
# Leaving asks nothing more than whether to keep the changes of the views' activation: no.
if windows_are 2; then key n; fi
wait_for "the program to end" stopped
app_pid=""
echo "screenshots in $out"
echo "PASSED"

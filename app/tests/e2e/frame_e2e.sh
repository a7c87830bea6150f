#!/usr/bin/env bash
# The main frame's bars and UI schemas as a user meets them, on a virtual X display with the xcb platform,
# driven by real X input (xdotool): a new document shows the input schema (group bar with the input tool
# bar and the palettes as tabs, the status panes of size, style and zoom); a palette symbol is picked
# into a formula area with the mouse; the output view's tab shows the output schema, whose zoom is
# changed from the drop-down button; the View menu takes the palettes out of the tabs; closing the
# document gives the no-document schema. After a restart the bars, the group bar's layout and the
# schemas are as they were. A screenshot of every step goes to the output folder.
#
#   frame_e2e.sh <quiltra program> <output folder>
set -euo pipefail

program=$(readlink -f "$1")
out=$(mkdir -p "$2" && readlink -f "$2")
# shellcheck source=e2e_common.sh
source "$(dirname "$(readlink -f "$0")")/e2e_common.sh"

# The frame fills the 1280 x 1024 screen (maximised): these places are screen coordinates.
BARS="0 36 1280 64"     # the menu's foot to the document window: the docked bars
STATUS="0 1004 1280 20" # the status bar
AREA="19 104 20 34"     # the first character of the first formula area, right of its caret

# Dark pixels (ink) in a region of a picture.
ink_of() {
  local picture=$1 x=$2 y=$3 w=$4 h=$5
  convert "$picture" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray -threshold 50% \
    -negate -format '%[fx:round(mean*w*h)]' info:
}
# Pixels that differ between two pictures in a region.
differ_in() {
  local a=$1 b=$2 x=$3 y=$4 w=$5 h=$6
  convert "$a" -crop "${w}x${h}+${x}+${y}" +repage "$out/region-a.png"
  convert "$b" -crop "${w}x${h}+${x}+${y}" +repage "$out/region-b.png"
  compare -metric AE "$out/region-a.png" "$out/region-b.png" null: 2>&1 | cut -d' ' -f1 || true
}
# shellcheck disable=SC2086
bars_ink() { ink_of "$last_shot" $BARS; }

# Start-up as the first time: the tip, then the New dialog, whose default template is taken.
start_with_new_document() {
  start_program
  wait_for "the tip dialog" logged tip
  wait_for "the tip's window" windows_are 2
  sleep 0.5
  key Return
  wait_for "the New dialog" logged new-dialog-open
  wait_for "the New dialog's window" windows_are 2
  sleep 0.5
  key Return
  wait_for "the new document" logged started
  wait_for "the New dialog to close" windows_are 1
  sleep 1.5
}

# Closing a document whose views were activated asks whether to keep the changes: no.
leave_document_unsaved() {
  wait_for "the question whether to save" windows_are 2
  sleep 0.5
  # Its middle button, No, with the mouse.
  local qx qy qw qh
  read -r _ qx qy qw qh < <(top_window)
  xdotool mousemove $((qx + qw / 2)) $((qy + qh * 3 / 4)) click 1
  sleep 0.5
}

start_display

# ---- First start: the input schema -------------------------------------------------------------------
start_with_new_document
shot "input-schema"
input_shot=$last_shot
# shellcheck disable=SC2086
status_ink=$(ink_of "$input_shot" 760 1004 520 20)
echo "input schema: $(bars_ink) dark pixels in the bars, $status_ink in the size, style and zoom panes"
[ "$status_ink" -gt 150 ] || fail "the panes of size, style and zoom show no text ($status_ink dark pixels)"

# ---- A palette symbol into the formula area ------------------------------------------------------------
xdotool mousemove 100 52 click 1   # the group bar's tab "Symbols"
sleep 1
shot "symbols-tab"
closed_shot=$last_shot
xdotool mousemove 22 75 click 1    # its first carrier button: the small Greek letters
sleep 1
shot "greek-palette"
palette_changed=$(differ_in "$closed_shot" "$last_shot" 15 58 260 130)
echo "palette: $palette_changed pixels changed where it opens"
[ "$palette_changed" -gt 15000 ] || fail "no palette of Greek letters opened ($palette_changed pixels changed)"
xdotool mousemove 65 107 click 1   # beta
sleep 1
shot "beta-picked"
# shellcheck disable=SC2086
area_before=$(ink_of "$closed_shot" $AREA)
# shellcheck disable=SC2086
area_after=$(ink_of "$last_shot" $AREA)
echo "formula area: $area_before dark pixels where the first character goes before the pick, $area_after after"
[ "$area_before" -lt 10 ] && [ "$area_after" -gt 60 ] || fail "the picked symbol is not in the formula area"
[ "$(differ_in "$closed_shot" "$last_shot" 80 110 190 70)" -lt 300 ] || fail "the palette stayed open after the pick"

# ---- The output schema and its zoom drop-down ----------------------------------------------------------------
xdotool mousemove 215 985 click 1  # the view strip's tab "Cards"
sleep 1.5
shot "output-schema"
output_shot=$last_shot
# shellcheck disable=SC2086
changed=$(differ_in "$input_shot" "$output_shot" $BARS)
echo "output schema: its bars differ from the input schema's in $changed pixels"
[ "$changed" -gt 1500 ] || fail "the bars did not change with the schema ($changed pixels)"
xdotool mousemove 207 57 click 1   # the arrow of the zoom button
sleep 1
shot "zoom-menu"
key Down Return                    # its first item, 50 %
sleep 1.5
shot "zoom-50"
preview_changed=$(differ_in "$output_shot" "$last_shot" 12 80 1180 880)
# shellcheck disable=SC2086
zoom_changed=$(differ_in "$output_shot" "$last_shot" 1040 1004 240 20)
echo "zoom 50 %: $preview_changed pixels of the preview and $zoom_changed of the zoom pane changed"
[ "$preview_changed" -gt 20000 ] || fail "the preview did not change with the zoom"
[ "$zoom_changed" -gt 20 ] || fail "the zoom pane did not change with the zoom"

# ---- Back to the edit view; the palettes side by side ---------------------------------------------------------
xdotool mousemove 130 985 click 1  # the tab "Expressions"
sleep 1.5
shot "input-schema-again"
key alt+v
sleep 0.5
shot "view-menu"
key c                              # Change Layout
sleep 1
shot "side-by-side"
side_shot=$last_shot
# shellcheck disable=SC2086
changed=$(differ_in "$input_shot" "$side_shot" $BARS)
[ "$changed" -gt 800 ] || fail "Change Layout did not change the bars ($changed pixels)"

# ---- No document: schema 0 ------------------------------------------------------------------------------
key ctrl+F4
leave_document_unsaved
wait_for "the document to close" windows_are 1
sleep 1
shot "no-document-schema"
none_shot=$last_shot
# shellcheck disable=SC2086
changed=$(differ_in "$side_shot" "$none_shot" $BARS)
[ "$changed" -gt 800 ] || fail "the bars did not change when the document closed ($changed pixels)"
[ "$(ink_of "$none_shot" 760 1004 520 20)" -lt 40 ] || fail "the no-document schema shows panes with text"

stop_program

# ---- Second start: as it was left ---------------------------------------------------------------------------
start_program
# The tip and the New dialog come again, as nothing switched them off; the New dialog is cancelled.
wait_for "the tip dialog" logged tip
wait_for "the tip's window" windows_are 2
sleep 0.5
key Return
wait_for "the New dialog" logged new-dialog-open
wait_for "the New dialog's window" windows_are 2
sleep 0.5
shot "restart-new-dialog"
key Escape
wait_for "the New dialog to close" windows_are 1
sleep 1
shot "restart-no-document"
# shellcheck disable=SC2086
changed=$(differ_in "$none_shot" "$last_shot" $BARS)
echo "restart without a document: $changed pixels of the bars differ from before"
[ "$changed" -lt 100 ] || fail "the no-document bars are not as they were ($changed pixels differ)"
key ctrl+n
wait_for "the new document" logged started
sleep 1.5
shot "restart-input-schema"
# shellcheck disable=SC2086
changed=$(differ_in "$side_shot" "$last_shot" $BARS)
echo "restart, input schema: $changed pixels of the bars differ from the side-by-side layout left"
[ "$changed" -lt 100 ] || fail "the input schema's bars are not as they were ($changed pixels differ)"
xdotool mousemove 215 985 click 1
sleep 1.5
shot "restart-output-schema"
# shellcheck disable=SC2086
changed=$(differ_in "$output_shot" "$last_shot" $BARS)
echo "restart, output schema: $changed pixels of the bars differ"
[ "$changed" -lt 100 ] || fail "the output schema's bars are not as they were ($changed pixels differ)"

key alt+f x
leave_document_unsaved
wait_for "the program to end" stopped
app_pid=""
rm -f "$out/region-a.png" "$out/region-b.png"
echo "screenshots in $out"
echo "PASSED"

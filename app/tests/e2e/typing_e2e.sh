#!/usr/bin/env bash
# The document window as a teacher uses it, on a virtual X display with the xcb platform: only real X
# input (xdotool) and the files the program writes. A screenshot of every step goes to the output folder.
#
#   typing_e2e.sh <quiltra program> <output folder>
#
# Makes a puzzle of a shipped template, types expressions into its formula areas with the keyboard
# only, moves between areas and options with the program's keys, sees a completed option's tab change
# colour, switches to another view, saves, reopens and finds the expressions, the view and the option
# again; zooms with Ctrl+1/2/3/5/0 and finds the zoom kept after a restart. Option switching times go
# to the log.
set -euo pipefail

program=$(readlink -f "$1")
out=$(mkdir -p "$2" && readlink -f "$2")
# shellcheck source=e2e_common.sh
source "$(dirname "$(readlink -f "$0")")/e2e_common.sh"

# Colours of the option tabs: complete and current.
COMPLETE="#A8B680"
file="$out/files/typed.zare"

# Pixels of formula ink (near black) in the top left of the first formula area, which lies there in
# every size the first document window opens in.
ink() {
  convert "$1" -crop 580x220+16+74 +repage -colorspace gray -threshold 25% -negate \
    -format "%[fx:round(mean*w*h)]" info:
}
complete_pixels() { count_colour "$1" "$COMPLETE" 0 0 1280 1024; }
# The cell texts of the file, one pair per line, without line breaks inside a pair.
cells() { tr -d '\r\n' < "$file" | sed 's/<eqnpair>/\n<eqnpair>/g' | grep '^<eqnpair>'; }
# An answer box of the program (save changes?) is answered No when it comes.
answer_no_if_asked() {
  local end=$(( $(date +%s) + 3 ))
  while [ "$(date +%s)" -lt "$end" ]; do
    if windows_are 2; then key n; return; fi
    sleep 0.1
  done
}
# The view strip's tabs at the foot of the document window, which opens maximised in the frame.
click_view_tab() {
  local name=$1 x
  case "$name" in
    Expressions) x=136 ;;
    Pieces) x=213 ;;
  esac
  xdotool mousemove "$x" 986 click 1
  sleep 0.8
}

start_display

# ---- A new puzzle of the square template ------------------------------------------------------------------
start_program
wait_for "the tip of the day" logged tip
wait_for "the tip dialog" windows_are 2
sleep 0.5
key alt+s Return
wait_for "the New dialog" logged new-dialog-open
wait_for "the New dialog's window" windows_are 2
sleep 0.5
read -r _ nx ny _ _ < <(top_window)
# The second template of the first group ("Squares and cards"): the square.
xdotool mousemove $((nx + 331)) $((ny + 66)) click 1
sleep 0.5
key alt+s Return
wait_for "the first document" logged started
wait_for "the first option" logged option-shown
sleep 1
# Keep the pointer off the strips: a hot tab has a colour of its own.
xdotool mousemove 1200 900
sleep 0.3
shot "new-document"
[ "$(complete_pixels "$last_shot")" -eq 0 ] || fail "an option is marked complete before anything was typed"

# ---- Typing with the keyboard only, moving with the program's keys -----------------------------------------
type_text "x^2"
key Right
type_text "-1"
key shift+Tab                    # the next area of the option
type_text "(x+1)(x-1)"
sleep 0.5
shot "pair-1-typed"
[ "$(complete_pixels "$last_shot")" -eq 0 ] || fail "the option is complete before it was left"

key shift+alt+Down               # after the last area: the first area of the next option
wait_for "the second option" logged_times option-shown 2
sleep 0.5
shot "pair-2-opened"
[ "$(complete_pixels "$last_shot")" -gt 100 ] || fail "the completed option's tab did not change colour"
type_text "1/2"
key Right
type_text "+1/3"
key shift+alt+Down               # the next area of the same option
type_text "5/6"
sleep 0.5
shot "pair-2-typed"

key shift+alt+Up                 # back to the first area
key shift+alt+Up                 # and from the first area into the last area of the previous option
wait_for "the first option again" logged_times option-shown 3
type_text "+0"
key shift+alt+Down               # forward into the second option again
wait_for "the second option again" logged_times option-shown 4
sleep 0.5
shot "filled-edit-view"

# ---- Times of the option switches, from this run's log ----------------------------------------------------
awk '$1 == "option-leaving" { t = $2 } $1 == "option-shown" && t { print $2 - t; t = 0 }' "$QUILTRA_STARTUP_LOG" \
  > "$out/option-switch-ms.txt"
echo "timing: option switches (leaving to areas filled), ms: $(tr '\n' ' ' < "$out/option-switch-ms.txt")" |
  tee "$out/timings.txt"

# ---- Another view, then save ---------------------------------------------------------------------------
click_view_tab Pieces
shot "pieces-view"
key ctrl+s
answer_file_dialog "Save As" "$file"
key Return
wait_for "typed.zare" file_exists "$file"
wait_for "the save" logged document-saved
wait_for "the Save As dialog to close" test -z "$(named_window "Save As")"
sleep 0.3
cells > "$out/cells-saved.txt"
pair1=$(sed -n 1p "$out/cells-saved.txt")
pair2=$(sed -n 2p "$out/cells-saved.txt")
echo "$pair1" | grep -q '<msup>' || fail "pair 1 lacks x^2: $pair1"
echo "$pair1" | grep -q '<mo>(</mo>\|<mo stretchy="false">(</mo>\|(' || fail "pair 1 lacks its brackets: $pair1"
echo "$pair1" | grep -q '<mn>0</mn>' || fail "pair 1 lacks the +0 typed on coming back: $pair1"
[ "$(echo "$pair2" | grep -o '<mfrac>' | wc -l)" -ge 3 ] || fail "pair 2 lacks its three fractions: $pair2"
grep -qa 'active-view[^>]*pieces' "$file" || fail "the file does not keep the Pieces view as the active one"
grep -qa 'active-option[^>]*edit\.o2' "$file" || fail "the file does not keep Pair 2 as the active option"

# ---- Close, reopen: the view, the option and the expressions come back --------------------------------------
key ctrl+F4
answer_no_if_asked
sleep 0.5
# From the recent files (the keyboard does not come back to the program after the desktop's Open
# dialog yet).
key alt+f 1
wait_for "the reopened document" logged document-opened
sleep 1
xdotool mousemove 1200 900
sleep 0.3
shot "reopened-pieces-view"
[ "$(complete_pixels "$last_shot")" -eq 0 ] || fail "the reopened document does not show the Pieces view"
click_view_tab Expressions
xdotool mousemove 1200 900
sleep 0.5
shot "reopened-edit-view"
[ "$(complete_pixels "$last_shot")" -gt 100 ] || fail "the completed option is not marked after reopening"
# The caret stands after each loaded expression: what is typed now goes behind it.
type_text "+7"
key ctrl+s
wait_for "the second save" logged_times document-saved 2
cells > "$out/cells-resaved.txt"
pair2=$(sed -n 2p "$out/cells-resaved.txt")
[ "$(echo "$pair2" | grep -o '<mfrac>' | wc -l)" -ge 3 ] || fail "pair 2 lost its fractions on reopening: $pair2"
echo "$pair2" | grep -q '<mn>7</mn>' || fail "Pair 2 was not the current option after reopening: $pair2"
cmp -s <(sed -n 1p "$out/cells-saved.txt") <(sed -n 1p "$out/cells-resaved.txt") || fail "pair 1 changed on reopening"

# ---- Zoom ----------------------------------------------------------------------------------------------------
declare -A zoom_ink
for z in 1 2 3 5 0; do
  key ctrl+$z
  sleep 0.5
  xdotool mousemove 1200 900
  shot "zoom-ctrl-$z"
  zoom_ink[$z]=$(ink "$last_shot")
done
echo "ink at 100/200/300/500/1000 %: ${zoom_ink[1]} ${zoom_ink[2]} ${zoom_ink[3]} ${zoom_ink[5]} ${zoom_ink[0]}"
[ "${zoom_ink[1]}" -lt "${zoom_ink[2]}" ] && [ "${zoom_ink[2]}" -lt "${zoom_ink[3]}" ] &&
  [ "${zoom_ink[3]}" -lt "${zoom_ink[5]}" ] || fail "the formulas do not grow with the zoom"
key ctrl+3
sleep 0.5
xdotool mousemove 1200 900
shot "zoom-300-before-quit"
before_quit=$(ink "$last_shot")
grep -rqa "input-scale" "$XDG_CONFIG_HOME"/quiltra/ || fail "the zoom is not in the settings"
key ctrl+s
wait_for "the third save" logged_times document-saved 3
key alt+f x
answer_no_if_asked
wait_for "the program to end" stopped
app_pid=""

# ---- Restart: the zoom is kept -----------------------------------------------------------------------------
start_program "$file"
wait_for "the document of the command line" logged document-opened
wait_for "the idle program" logged idle
sleep 1
xdotool mousemove 1200 900
sleep 0.3
shot "restarted"
after_restart=$(ink "$last_shot")
echo "ink at 300 % before quitting $before_quit, after the restart $after_restart"
diff=$(( before_quit > after_restart ? before_quit - after_restart : after_restart - before_quit ))
[ $((diff * 10)) -lt "$before_quit" ] || fail "the zoom was not kept over the restart"

stop_program
echo "screenshots in $out"
echo "PASSED"

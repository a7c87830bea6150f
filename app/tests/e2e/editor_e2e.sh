#!/usr/bin/env bash
# The editor as a user meets it, on a virtual X display with the xcb platform: only real X input (xdotool)
# and the files the program writes. A screenshot of every step goes to the output folder.
#
#   editor_e2e.sh <quiltra program> <output folder>
#
# Starts with empty settings; sees the splash, the tip and the New dialog; picks a template; saves one
# puzzle as .zare and one as .qjsw and checks their bytes; closes both, reopens them from the recent-file
# list; opens a damaged file and sees the error dialog; moves the window, quits, starts again and finds
# the window where it was. The start-up timings go to the log.
set -euo pipefail

program=$(readlink -f "$1")
out=$(mkdir -p "$2" && readlink -f "$2")
# shellcheck source=e2e_common.sh
source "$(dirname "$(readlink -f "$0")")/e2e_common.sh"

start_display

# ---- First start: splash, tip, New dialog ---------------------------------------------------------------
start_program
wait_for "the splash" has_window_of_size 480 330
shot "splash"

wait_for "the tip of the day" logged tip
wait_for "the tip dialog" windows_are 2
sleep 0.5
shot "tip-of-the-day"
key Return

wait_for "the New dialog" logged new-dialog-open
wait_for "the New dialog's window" windows_are 2
sleep 0.5
shot "new-dialog"
read -r _ nx ny nw nh < <(top_window)
# The second template of the first group ("Squares and cards"): the square.
xdotool mousemove $((nx + 331)) $((ny + 66)) click 1
sleep 0.5
# No New dialog at the next start.
key alt+s
shot "new-dialog-square-chosen"
key Return
wait_for "the first document" logged started
wait_for "the New dialog to close" windows_are 1
sleep 0.5
shot "first-document"

# ---- Save as .zare ------------------------------------------------------------------------------------
key ctrl+s
answer_file_dialog "Save As" "$out/files/square.zare"
shot "save-as-zare"
key Return
wait_for "square.zare" file_exists "$out/files/square.zare"
wait_for "the save" logged document-saved
wait_for "the Save As dialog to close" test -z "$(named_window "Save As")"
sleep 0.3
shot "saved-zare"

# ---- A second document of the same template, saved as .qjsw ---------------------------------------------
key ctrl+n
sleep 1
key ctrl+s
answer_file_dialog "Save As" "$out/files/square.qjsw"
dialog=$(named_window "Save As")
eval "$(xdotool getwindowgeometry --shell "$dialog")"
# The file type list at the foot of the dialog: its second entry, "Quiltra Files (*.qjsw)".
xdotool mousemove $((X + 310)) $((Y + HEIGHT - 23)) click 1
sleep 0.5
key Down Return
sleep 0.3
shot "save-as-qjsw"
key Return
wait_for "square.qjsw" file_exists "$out/files/square.qjsw"
wait_for "the second save" logged_times document-saved 2
wait_for "the Save As dialog to close" test -z "$(named_window "Save As")"
sleep 0.3
shot "saved-qjsw"

# ---- The bytes: 8-bit text without signature, and UTF-16LE with FF FE -----------------------------------
zare_head=$(head -c 2 "$out/files/square.zare" | od -An -tx1 | tr -d ' \n')
qjsw_head=$(head -c 2 "$out/files/square.qjsw" | od -An -tx1 | tr -d ' \n')
[ "$zare_head" != "fffe" ] && [ "$zare_head" != "efbb" ] || fail ".zare starts with a signature ($zare_head)"
! tr -d '\n' < "$out/files/square.zare" | grep -qaP '\x00' || fail ".zare holds NUL bytes"
grep -qa '<eqnpairs' "$out/files/square.zare" || fail ".zare is not document XML"
grep -qa 'square 9' "$out/files/square.zare" || fail ".zare is not of the chosen template"
[ "$qjsw_head" = "fffe" ] || fail ".qjsw does not start with FF FE ($qjsw_head)"
iconv -f UTF-16LE -t UTF-8 < <(tail -c +3 "$out/files/square.qjsw") | grep -q '<eqnpairs' || fail ".qjsw is not UTF-16LE document XML"
echo "bytes: .zare starts $zare_head, .qjsw starts $qjsw_head"

# ---- Close both, reopen them from the recent files --------------------------------------------------------
key ctrl+F4
key ctrl+F4
sleep 0.5
shot "both-closed"
key alt+f
sleep 0.5
shot "recent-files"
key 1
wait_for "the first reopened document" logged_times document-opened 1
key alt+f 2
wait_for "the second reopened document" logged_times document-opened 2
sleep 0.5
shot "both-reopened"
key ctrl+F4
key ctrl+F4

# ---- A damaged file ----------------------------------------------------------------------------------------
printf '<?xml version="1.0"?>\n<eqnpairs template="square 9"><pair' > "$out/files/damaged.zare"
key ctrl+o
answer_file_dialog "Open" "$out/files/damaged.zare"
key Return
wait_for "the Open dialog to close" test -z "$(named_window "Open")"
sleep 0.3
wait_for "the error dialog" windows_are 2
sleep 0.5
shot "error-dialog"
key Return
wait_for "the failed open" logged document-open-failed
wait_for "the error dialog to close" windows_are 1

# ---- Move the window, quit ---------------------------------------------------------------------------------
main_width_below() { [ "$(main_window | cut -d' ' -f4)" -lt "$1" ]; }
main_moved_from() { [ "$(main_window | cut -d' ' -f2,3)" != "$1 $2" ]; }
read -r _ mx my mw mh < <(main_window)
if [ "$mw" -ge 1280 ]; then
  # Maximised: the caption's restore button first.
  xdotool mousemove $((mx + mw - 33)) $((my + 12)) click 1
  wait_for "the window to be restored" main_width_below 1280
  sleep 0.3
  read -r _ mx my mw mh < <(main_window)
fi
xdotool mousemove $((mx + 200)) $((my + 10)) mousedown 1
sleep 0.2
xdotool mousemove $((mx + 260)) $((my + 60))
sleep 0.2
xdotool mousemove $((mx + 340)) $((my + 150))
sleep 0.2
xdotool mouseup 1
wait_for "the window to move" main_moved_from "$mx" "$my"
sleep 0.5
read -r _ px py pw ph < <(main_window)
shot "window-moved"
echo "window at $px,$py, $pw x $ph"
key alt+f x
wait_for "the program to end" stopped
app_pid=""
grep -q "WindowPos" "$XDG_CONFIG_HOME"/quiltra/* || fail "no window placement in the settings"

# ---- Second start: tip (switched off now), no New dialog, the window where it was -----------------------
start_program
wait_for "the splash" has_window_of_size 480 330
wait_for "the tip dialog" logged tip
wait_for "the tip dialog's window" windows_are 2
sleep 0.5
shot "restart-tip"
key alt+s Return
wait_for "the idle program" logged idle
logged new-dialog && fail "the New dialog came although it was switched off"
sleep 0.5
read -r _ rx ry rw rh < <(main_window)
shot "restarted"
[ "$rx $ry $rw $rh" = "$px $py $pw $ph" ] || fail "window at $rx,$ry $rw x $rh, not at $px,$py $pw x $ph"
key alt+f x
wait_for "the program to end" stopped
app_pid=""

# ---- Third start: nothing in the way, so the way to idle is timed ---------------------------------------
start_program
wait_for "the splash" has_window_of_size 480 330
third_splash=$(now_ms)
wait_for "the idle program" logged idle
sleep 0.5
shot "third-start-idle"
windows_are 1 || fail "a dialog came although the tip and the New dialog are switched off"
read -r _ tx ty tw th < <(main_window)
[ "$tx $ty $tw $th" = "$px $py $pw $ph" ] || fail "window at $tx,$ty, not at $px,$py"
start_ms=$(mark_ms start)
splash_ms=$(mark_ms splash-shown)
shown_ms=$(mark_ms main-frame-shown)
idle_ms=$(mark_ms idle)
{
echo "timing: exec to splash window made $((splash_ms - launched)) ms (to the program's first step $((start_ms - launched)) ms)"
echo "timing: exec to splash seen on the display $((third_splash - launched)) ms (polling every 50 ms)"
echo "timing: splash closed to idle main window $((idle_ms - shown_ms)) ms"
} | tee "$out/timings.txt"
key alt+f x
wait_for "the program to end" stopped
app_pid=""
echo "screenshots in $out"
echo "PASSED"

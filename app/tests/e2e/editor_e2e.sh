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
rm -rf "${out:?}"/*
mkdir -p "$out/home/.config" "$out/home/.local/share" "$out/runtime" "$out/files"
chmod 700 "$out/runtime"

for tool in Xvfb xdotool xwininfo import; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done

export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share"
export XDG_RUNTIME_DIR="$out/runtime" QT_QPA_PLATFORM=xcb QUILTRA_STARTUP_LOG="$out/startup.log"
unset WAYLAND_DISPLAY || true

# The update check asks a loopback port that nobody listens on, never the network.
mkdir -p "$XDG_CONFIG_HOME/quiltra"
closed_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
printf '[Software\\Quiltra\\Quiltra\\3.9\\Quiltra\\Accessories]\n"check4updates-server" = text:"127.0.0.1:%s"\n' \
  "$closed_port" > "$XDG_CONFIG_HOME/quiltra/user-settings.txt"

# Generous deadlines: the machine may be loaded.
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

now_ms() { date +%s%3N; }

shot() {
  step=$((step + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$out" "$step" "$1")
  import -window root "$file"
  echo "screenshot $file"
}

# Waits until the command succeeds, polling; fails after the deadline.
wait_for() {
  local what=$1; shift
  local end=$(( $(date +%s) + DEADLINE ))
  until "$@"; do
    [ "$(date +%s)" -lt "$end" ] || fail "waiting for $what"
    sleep 0.05
  done
}

# The program's windows that are on the screen, one "id x y width height" line each.
visible_windows() {
  local id
  for id in $(xdotool search --onlyvisible --classname quiltra 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    echo "$id $X $Y $WIDTH $HEIGHT"
  done
}
window_count() { visible_windows | wc -l; }
has_window_of_size() { visible_windows | awk -v w="$1" -v h="$2" '$4 == w && $5 == h { found = 1 } END { exit !found }'; }
# The largest visible window: the main frame.
main_window() { visible_windows | sort -k4,4nr -k5,5nr | head -1; }
# The most recently mapped window other than the main frame (dialogs come on top).
top_window() {
  local main
  main=$(main_window | cut -d' ' -f1)
  visible_windows | awk -v m="$main" '$1 != m' | tail -1
}
windows_are() { [ "$(window_count)" -eq "$1" ]; }
logged() { grep -q "^$1 " "$QUILTRA_STARTUP_LOG" 2>/dev/null; }
logged_times() { [ "$(grep -c "^$1 " "$QUILTRA_STARTUP_LOG" 2>/dev/null || true)" -ge "$2" ]; }
mark_ms() { grep "^$1 " "$QUILTRA_STARTUP_LOG" | tail -1 | cut -d' ' -f2; }
named_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
has_named_window() { [ -n "$(named_window "$1")" ]; }
file_exists() { [ -s "$1" ]; }
running() { kill -0 "$app_pid" 2>/dev/null; }
stopped() { ! running; }

key() { xdotool key --delay 60 "$@"; sleep 0.3; }


start_program() {
  : > "$QUILTRA_STARTUP_LOG"
  launched=$(now_ms)
  "$program" "$@" >> "$out/program.out" 2>&1 &
  app_pid=$!
}

# The desktop's file dialog of the program: type the path and take it.
answer_file_dialog() {
  local title=$1 path=$2
  wait_for "the $title dialog" has_named_window "$title"
  local dialog
  dialog=$(named_window "$title")
  # Without a window manager the keyboard follows the pointer: it goes over the dialog's name field.
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 52))
  sleep 0.3
  xdotool type --delay 15 "$path"
  sleep 0.2
}

# ---- The display ---------------------------------------------------------------------------------------
exec 3> "$out/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_for "the display" test -s "$out/display"
export DISPLAY=":$(head -1 "$out/display")"
wait_for "the display to answer" xwininfo -root > /dev/null
echo "display $DISPLAY"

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

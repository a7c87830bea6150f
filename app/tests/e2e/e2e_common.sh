# Helpers of the end-to-end scripts, sourced after `program` and `out` are set: a virtual X display, the
# program started with empty settings in the output folder, real X input, screenshots, waits with
# generous deadlines, the program's log.
# shellcheck shell=bash

rm -rf "${out:?}"/*
mkdir -p "$out/home/.config" "$out/home/.local/share" "$out/runtime" "$out/files"
chmod 700 "$out/runtime"

for tool in Xvfb xdotool xwininfo import convert; do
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

# The whole screen into the output folder, numbered by step; the file's name is left in $last_shot.
shot() {
  step=$((step + 1))
  last_shot=$(printf '%s/%02d-%s.png' "$out" "$step" "$1")
  import -window root "$last_shot"
  echo "screenshot $last_shot"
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
# Text typed key by key, as a person types it.
type_text() { xdotool type --delay 80 -- "$1"; sleep 0.3; }

start_program() {
  : > "$QUILTRA_STARTUP_LOG"
  launched=$(now_ms)
  "$program" "$@" >> "$out/program.out" 2>&1 &
  app_pid=$!
}

stop_program() {
  key alt+f x
  wait_for "the program to end" stopped
  app_pid=""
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

# How many pixels of the colour (#RRGGBB) lie in the rectangle of the picture.
count_colour() {
  local picture=$1 colour=$2 x=$3 y=$4 w=$5 h=$6
  convert "$picture" -crop "${w}x${h}+${x}+${y}" +repage -fill black +opaque "$colour" -fill white -opaque "$colour" \
    -format "%[fx:round(mean*w*h)]" info:
}

start_display() {
  exec 3> "$out/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  wait_for "the display" test -s "$out/display"
  export DISPLAY=":$(head -1 "$out/display")"
  wait_for "the display to answer" xwininfo -root > /dev/null
  echo "display $DISPLAY"
}

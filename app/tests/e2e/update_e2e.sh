#!/usr/bin/env bash
# The update check as a user meets it, on a virtual X display with real X input: a server on the loopback
# address answers a newer version; the program shows the update box once, and after a restart within
# 30 days asks nothing and shows none. A screenshot of every step goes to the output folder.
#
#   update_e2e.sh <quiltra program> <output folder>
set -euo pipefail

program=$(readlink -f "$1")
out=$(mkdir -p "$2" && readlink -f "$2")
# shellcheck source=e2e_common.sh
source "$(dirname "$(readlink -f "$0")")/e2e_common.sh"

server_pid=""
cleanup_all() {
  cleanup
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
}
trap cleanup_all EXIT

# ---- The update server and the settings ------------------------------------------------------------------
mkdir -p "$out/www/vdata" "$XDG_CONFIG_HOME/quiltra"
printf '4.0.0.0\r\n' > "$out/www/vdata/update_qx.php"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
python3 -m http.server --bind 127.0.0.1 --directory "$out/www" "$port" > "$out/server.log" 2>&1 &
server_pid=$!
server_up() { python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1).close()" 2>/dev/null; }
wait_for "the update server" server_up
requests() { grep -c 'GET /vdata/update_qx.php?uid=&product=qx&ver=3.9.0.10123 ' "$out/server.log" || true; }

settings="$XDG_CONFIG_HOME/quiltra/user-settings.txt"
cat > "$settings" <<EOF
[Software\\Quiltra\\Quiltra\\3.9\\Quiltra\\Accessories]
"check4updates-server" = text:"127.0.0.1:$port"
[Software\\Quiltra\\Quiltra\\3.9\\Quiltra\\Settings]
"show-new-at-startup" = number:0
EOF

# Keys go to the window under the pointer: the pointer rests over the middle of the window.
point_at() {
  local id=$1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  sleep 0.2
}
point_at_main() { point_at "$(main_window | cut -d' ' -f1)"; }

# The program's own dialogs are told by the number of its windows: the main frame and one on top.
wait_dialog() {
  wait_for "$1" windows_are 2
  sleep 0.5
  point_at "$(top_window | cut -d' ' -f1)"
}
wait_closed() { wait_for "$1 to close" windows_are 1; sleep 0.3; }

start_display

# ---- The update box: once, then not again ---------------------------------------------------------------
start_program -nologo
wait_dialog "the update box"
shot "update-box"
[ "$(requests)" -eq 1 ] || fail "the server was asked $(requests) times"
key Return
wait_closed "the update box"
grep -q '"check4updates-time" = binary:' "$settings" || fail "the announcement time is not stored"
point_at_main
stop_program

start_program -nologo
wait_for "the idle program" logged idle
sleep 3
windows_are 1 || fail "a box came again within 30 days"
[ "$(requests)" -eq 1 ] || fail "the server was asked again within 30 days"
shot "restart-without-update-box"

point_at_main
stop_program
echo "screenshots in $out"
echo "PASSED"

# A private X desktop for running the program without the user's display: Xvfb + openbox,
# optionally a tray host (trayer), and a session bus. Source it, then:
#   desktop_start [WIDTHxHEIGHT] [tray]   sets DISPLAY and DBUS_SESSION_BUS_ADDRESS
#   desktop_stop                          ends what desktop_start started
# Needs xvfb, openbox, x11-utils (xdpyinfo, xprop), trayer and dbus.

desktop_pids=()

desktop_fail() {
  echo "desktop: $*" >&2
  return 1
}

desktop_wait() {  # desktop_wait SECONDS COMMAND...
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

desktop_start() {
  local size=${1:-1920x1080} tray=${2:-}
  for tool in Xvfb openbox xdpyinfo xprop dbus-daemon; do
    command -v "$tool" >/dev/null || desktop_fail "$tool is missing (scripts/setup installs it)" || return 1
  done
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$fd_file" 2>/dev/null &
  desktop_pids+=($!)
  desktop_wait 10 test -s "$fd_file" || { rm -f "$fd_file"; desktop_fail "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -n1 "$fd_file")"
  rm -f "$fd_file"
  desktop_wait 10 xdpyinfo || { desktop_fail "display $DISPLAY does not answer"; return 1; }

  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
    { desktop_fail "cannot start a session bus"; return 1; }
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
  desktop_pids+=("$(sed -n 2p <<<"$bus")")

  openbox >/dev/null 2>&1 &
  desktop_pids+=($!)
  desktop_wait 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { desktop_fail "openbox did not start"; return 1; }

  if [[ $tray == tray ]]; then
    command -v trayer >/dev/null || { desktop_fail "trayer is missing (scripts/setup installs it)"; return 1; }
    trayer --edge top --align right --widthtype pixel --width 120 --height 32 --SetDockType true \
      --transparent false --tint 0x1e293b >/dev/null 2>&1 &
    desktop_pids+=($!)
    desktop_wait 10 sh -c 'xprop -root | grep -q .' || true
    desktop_wait 10 sh -c "xdpyinfo >/dev/null && xprop -id \$(xdotool search --class trayer 2>/dev/null | head -n1) >/dev/null" || true
  fi
}

desktop_stop() {
  local pid
  for ((i = ${#desktop_pids[@]} - 1; i >= 0; i--)); do
    pid=${desktop_pids[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  desktop_pids=()
}

# A private headless KWin (kwin_wayland --virtual, three 1280x800 outputs side by side) on a
# private session bus, for native Wayland clients. Source it, then:
#   kwin_start FOLDER   sets XDG_RUNTIME_DIR, the XDG_*_HOME folders (KWin writes its settings
#                       there, never in the user's), DBUS_SESSION_BUS_ADDRESS, WAYLAND_DISPLAY
#                       and what makes GTK and Qt programs native Wayland clients
#   kwin_stop           ends what kwin_start started
# Needs kwin-wayland, dbus-daemon and gdbus.

kwin_pid='' kwin_bus_pid='' kwin_log=''

kwin_start() {
  local folder=$1
  export XDG_RUNTIME_DIR=$folder/runtime XDG_CONFIG_HOME=$folder/config \
    XDG_DATA_HOME=$folder/data XDG_CACHE_HOME=$folder/cache
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  mkdir "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  unset DISPLAY
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || {
    echo "kwin: cannot start a session bus" >&2
    return 1
  }
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
  kwin_bus_pid=$(sed -n 2p <<<"$bus")

  # The installed binary carries the file capability cap_sys_resource, which a container
  # refuses to grant: a copy without it runs everywhere.
  cp "$(command -v kwin_wayland)" "$folder/kwin_wayland"
  kwin_log=$folder/kwin.log
  "$folder/kwin_wayland" --virtual --width 1280 --height 800 --output-count 3 \
    --socket vornhall-kwin --no-lockscreen --no-kactivities >"$kwin_log" 2>&1 &
  kwin_pid=$!
  local deadline=$((SECONDS + 30))
  until gdbus call --session -d org.kde.KWin -o /Scripting -m org.freedesktop.DBus.Peer.Ping \
    >/dev/null 2>&1; do
    if ! kill -0 "$kwin_pid" 2>/dev/null || ((SECONDS > deadline)); then
      echo "kwin: KWin did not come up on the private session bus:" >&2
      tail -20 "$kwin_log" >&2
      return 1
    fi
    sleep 0.2
  done
  # NO_AT_BRIDGE: GTK would start the accessibility bus, which outlives KWin.
  export WAYLAND_DISPLAY=vornhall-kwin XDG_SESSION_TYPE=wayland GDK_BACKEND=wayland \
    NO_AT_BRIDGE=1 QT_QPA_PLATFORM=wayland
}

kwin_stop() {
  if [[ -n $kwin_pid ]]; then
    kill "$kwin_pid" 2>/dev/null || true
    wait "$kwin_pid" 2>/dev/null || true
    kwin_pid=''
  fi
  if [[ -n $kwin_bus_pid ]]; then
    kill "$kwin_bus_pid" 2>/dev/null || true
    kwin_bus_pid=''
  fi
}

# A private headless GNOME Shell (gnome-shell --headless --wayland --no-x11) with two virtual
# monitors of different sizes (1920x1080 on the left, 1280x1024 right of it) on private session
# and system buses, with the program's extension (gnome-extension/, the form for GNOME 43-44)
# installed in a temporary HOME and enabled before the Shell starts. Source it, then:
#   gnome_start FOLDER   sets HOME, XDG_RUNTIME_DIR, the XDG_*_HOME folders (the Shell and dconf
#                        write their settings there, never in the user's),
#                        DBUS_SESSION_BUS_ADDRESS, DBUS_SYSTEM_BUS_ADDRESS, WAYLAND_DISPLAY and
#                        what makes GTK programs native Wayland clients; waits until the
#                        extension's name answers and the start-up's overview is hidden
#   gnome_stop           ends what gnome_start started
# Needs gnome-shell, dbus-daemon, gdbus and gsettings.

gnome_pid='' gnome_bus_pids=() gnome_log=''
gnome_extension_uuid=vornhall@vornhall.example

# Copies the extension's files as an installation lays them out: core.js beside the chosen
# form's extension.js and metadata.json.
gnome_install_extension() {  # gnome_install_extension SOURCE DESTINATION
  local source=$1 destination=$2
  mkdir -p "$destination"
  cp "$source/core.js" "$source/legacy/extension.js" "$source/legacy/metadata.json" "$destination/"
}

gnome_bus() {  # prints "address pid" of a new private bus
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
  echo "$(sed -n 1p <<<"$bus") $(sed -n 2p <<<"$bus")"
}

gnome_call() {  # gnome_call METHOD [ARGUMENTS...]: one call to the extension
  local method=$1
  shift
  gdbus call --session -d org.vornhall.ShellExtension -o /org/vornhall/ShellExtension \
    -m "org.vornhall.ShellExtension1.$method" "$@"
}

gnome_start() {
  local folder=$1 with_extension=${2:-extension}
  local repository
  repository=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  export HOME=$folder/home XDG_RUNTIME_DIR=$folder/runtime XDG_CONFIG_HOME=$folder/home/.config \
    XDG_DATA_HOME=$folder/home/.local/share XDG_CACHE_HOME=$folder/home/.cache
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset DISPLAY WAYLAND_DISPLAY
  # The Shell wants a system bus (accounts, login sessions); a private one answers its calls
  # with "no such service", which it lives with.
  local system session
  system=$(gnome_bus) || { echo "gnome: cannot start a system bus" >&2; return 1; }
  session=$(gnome_bus) || { echo "gnome: cannot start a session bus" >&2; return 1; }
  export DBUS_SYSTEM_BUS_ADDRESS=${system% *} DBUS_SESSION_BUS_ADDRESS=${session% *}
  gnome_bus_pids=("${system#* }" "${session#* }")

  if [[ $with_extension == extension ]]; then
    gnome_install_extension "$repository/gnome-extension" \
      "$XDG_DATA_HOME/gnome-shell/extensions/$gnome_extension_uuid"
    gsettings set org.gnome.shell enabled-extensions "['$gnome_extension_uuid']"
  fi
  gnome_log=$folder/gnome-shell.log
  gnome-shell --headless --wayland --no-x11 --wayland-display vornhall-gnome \
    --virtual-monitor 1920x1080 --virtual-monitor 1280x1024 >"$gnome_log" 2>&1 &
  gnome_pid=$!
  local deadline=$((SECONDS + 60))
  # Start-up leaves the Activities overview open; hidden once the Shell is up, through its
  # own property, so windows are shown as on a desktop.
  until gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell \
    -m org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' \
    >/dev/null 2>&1 &&
    [[ $(gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell \
      -m org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null) == "(<false>,)" ]] &&
    { [[ $with_extension != extension ]] || gnome_call ListMonitors >/dev/null 2>&1; }; do
    if ! kill -0 "$gnome_pid" 2>/dev/null || ((SECONDS > deadline)); then
      echo "gnome: GNOME Shell did not come up with the extension on the private session bus:" >&2
      tail -20 "$gnome_log" >&2
      return 1
    fi
    sleep 0.2
  done
  # NO_AT_BRIDGE: GTK would start the accessibility bus, which outlives the Shell.
  export WAYLAND_DISPLAY=vornhall-gnome XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME \
    GDK_BACKEND=wayland NO_AT_BRIDGE=1
}

gnome_stop() {
  if [[ -n $gnome_pid ]]; then
    kill "$gnome_pid" 2>/dev/null || true
    wait "$gnome_pid" 2>/dev/null || true
    gnome_pid=''
  fi
  local pid
  for pid in "${gnome_bus_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  gnome_bus_pids=()
}

// Vornhall's window service inside GNOME Shell. GNOME Shell gives no other program a way to move
// windows, so this extension owns a name on the user's session bus and answers the program's
// desktop (os/linux/gnome/ in the program's source) with what it needs: the windows front to back,
// the monitors, placing, restoring and activating a window, workspaces, what a window rule asks
// beyond the frame (its workspace, every workspace, above the others, minimised, maximised),
// placements told before a window appears, hotkeys, and signals when windows appear, change or
// get the focus.
//
// What it will do is bounded by what a window-manager shortcut does: every argument is a number
// or a text compared as data; nothing is evaluated, no file is read or written, and it answers only
// callers that run as the user the Shell runs as.
//
// One module for every GNOME Shell it supports: GNOME 45 and later import it from their
// extension.js (modules/), GNOME 43 and 44 load it with import() (legacy/). It imports nothing of
// the Shell's own scripts, whose form changed in 45: the caller hands in the Shell's `Main`.

import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';

export const busName = 'org.vornhall.ShellExtension';
export const objectPath = '/org/vornhall/ShellExtension';
const interfaceName = 'org.vornhall.ShellExtension1';

// A placement told in advance waits this long for its window; longer than any window search.
const placementLifeMs = 120000;
// GNOME's own limit on workspaces.
const maxWorkspaces = 36;

const interfaceXml = `<node>
  <interface name="${interfaceName}">
    <!-- The active workspace (from 0), the focused window (0: none) and every window front to
         back: id, pid (0: unknown), WM class or app id, title, frame x, y, width, height,
         minimised, workspace (-1: all), monitor (-1: none), part of the Shell, hidden. -->
    <method name="ListWindows">
      <arg type="i" name="activeWorkspace" direction="out"/>
      <arg type="t" name="focused" direction="out"/>
      <arg type="a(tussiiiibiibb)" name="windows" direction="out"/>
    </method>
    <!-- x, y, width, height, primary, scale; in the Shell's order. -->
    <method name="ListMonitors">
      <arg type="a(iiiibd)" name="monitors" direction="out"/>
    </method>
    <method name="Place">
      <arg type="t" name="window" direction="in"/>
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
      <arg type="i" name="width" direction="in"/>
      <arg type="i" name="height" direction="in"/>
    </method>
    <method name="Restore">
      <arg type="t" name="window" direction="in"/>
    </method>
    <method name="Activate">
      <arg type="t" name="window" direction="in"/>
    </method>
    <!-- Workspaces count from 0; with dynamic workspaces, missing ones are added. -->
    <method name="MoveToWorkspace">
      <arg type="t" name="window" direction="in"/>
      <arg type="i" name="workspace" direction="in"/>
    </method>
    <!-- What a window rule asks beyond the frame. Workspaces count from 0; one the Shell does
         not have is refused (NoSuchWorkspace), never added. -->
    <method name="PutOnWorkspace">
      <arg type="t" name="window" direction="in"/>
      <arg type="i" name="workspace" direction="in"/>
    </method>
    <method name="ShowOnAllWorkspaces">
      <arg type="t" name="window" direction="in"/>
    </method>
    <method name="KeepAbove">
      <arg type="t" name="window" direction="in"/>
    </method>
    <method name="Minimise">
      <arg type="t" name="window" direction="in"/>
    </method>
    <method name="Maximise">
      <arg type="t" name="window" direction="in"/>
    </method>
    <method name="SwitchWorkspace">
      <arg type="i" name="workspace" direction="in"/>
    </method>
    <!-- The next window of process pid (0: any) whose title contains the text (lower case;
         empty: any) is placed at the frame as it is first shown. -->
    <method name="PlaceOnArrival">
      <arg type="u" name="pid" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
      <arg type="i" name="width" direction="in"/>
      <arg type="i" name="height" direction="in"/>
      <arg type="t" name="placement" direction="out"/>
    </method>
    <method name="CancelPlacement">
      <arg type="t" name="placement" direction="in"/>
    </method>
    <!-- An accelerator such as "<Super><Alt>e"; the error AlreadyTaken when it is held. -->
    <method name="GrabHotkey">
      <arg type="s" name="accelerator" direction="in"/>
      <arg type="u" name="action" direction="out"/>
    </method>
    <method name="UngrabHotkey">
      <arg type="u" name="action" direction="in"/>
    </method>
    <signal name="WindowCreated"><arg type="t" name="window"/></signal>
    <signal name="WindowShown"><arg type="t" name="window"/></signal>
    <signal name="WindowRenamed"><arg type="t" name="window"/></signal>
    <signal name="WindowMoved"><arg type="t" name="window"/></signal>
    <signal name="WindowClosed"><arg type="t" name="window"/></signal>
    <signal name="FocusChanged"><arg type="t" name="window"/></signal>
    <signal name="Placed">
      <arg type="t" name="placement"/>
      <arg type="t" name="window"/>
    </signal>
    <signal name="HotkeyPressed"><arg type="u" name="action"/></signal>
  </interface>
</node>`;

class Refusal extends Error {
  constructor(name, message) {
    super(message);
    this.dbusName = `${interfaceName}.Error.${name}`;
  }
}

function now() {
  return global.get_current_time();
}

function windowById(id) {
  for (const actor of global.get_window_actors()) {
    const window = actor.get_meta_window();
    if (window && String(window.get_id()) === String(id)) return window;
  }
  throw new Refusal('NoSuchWindow', 'the Shell has no such window');
}

// The monitor holding the centre of a rectangle, else the first one it touches, else -1.
function monitorAt(x, y, width, height) {
  const display = global.display;
  const cx = x + width / 2, cy = y + height / 2;
  let touched = -1;
  for (let i = 0; i < display.get_n_monitors(); ++i) {
    const m = display.get_monitor_geometry(i);
    if (cx >= m.x && cx < m.x + m.width && cy >= m.y && cy < m.y + m.height) return i;
    if (touched < 0 && x < m.x + m.width && m.x < x + width && y < m.y + m.height &&
        m.y < y + height)
      touched = i;
  }
  return touched;
}

// The workspace at an index: with dynamic workspaces (GNOME's default, where the last one is
// always empty) as many are added as it takes, as the user's own moving to the empty one does;
// with a fixed number the last one stands for any beyond it.
function workspaceAt(index) {
  const manager = global.workspace_manager;
  const wanted = Math.max(0, Math.min(Number.isInteger(index) ? index : 0, maxWorkspaces - 1));
  if (Meta.prefs_get_dynamic_workspaces()) {
    while (manager.get_n_workspaces() <= wanted)
      manager.append_new_workspace(false, now());
  }
  return manager.get_workspace_by_index(Math.min(wanted, manager.get_n_workspaces() - 1));
}

function checkFrame(x, y, width, height) {
  if (width <= 0 || height <= 0)
    throw new Refusal('InvalidArgs', 'a frame needs a positive width and height');
}

function placeWindow(window, x, y, width, height) {
  if (window.is_fullscreen()) throw new Refusal('Refused', 'the window is full screen');
  if (window.minimized) window.unminimize();
  if (window.get_maximized()) window.unmaximize(Meta.MaximizeFlags.BOTH);
  const monitor = monitorAt(x, y, width, height);
  if (monitor >= 0 && monitor !== window.get_monitor()) window.move_to_monitor(monitor);
  window.move_frame(true, x, y);
  window.move_resize_frame(true, x, y, width, height);
}

// A workspace the Shell has, by index: a rule names the user's workspaces, it makes none.
function existingWorkspaceIndex(index) {
  const count = global.workspace_manager.get_n_workspaces();
  if (!Number.isInteger(index) || index < 0 || index >= count)
    throw new Refusal('NoSuchWorkspace',
      `there is no workspace ${index + 1} (the Shell has ${count})`);
  return index;
}

function describeWindow(window) {
  const frame = window.get_frame_rect();
  const workspace = window.is_on_all_workspaces() || !window.get_workspace()
    ? -1 : window.get_workspace().index();
  const type = window.get_window_type();
  const shell = type === Meta.WindowType.DESKTOP || type === Meta.WindowType.DOCK;
  const activeWorkspace = global.workspace_manager.get_active_workspace_index();
  const hidden = window.is_hidden() && !window.minimized &&
    (workspace === -1 || workspace === activeWorkspace);
  const pid = window.get_pid();
  return [
    window.get_id(), pid > 0 ? pid : 0,
    window.get_wm_class() || window.get_gtk_application_id() || '',
    window.get_title() || '', frame.x, frame.y, frame.width, frame.height,
    window.minimized, workspace, window.get_monitor(), shell, hidden,
  ];
}

export class WindowService {
  constructor(main) {
    this._main = main;
    this._ownUid = new Gio.Credentials().get_unix_user();
    this._callerIsUser = new Map();     // unique name -> whether it runs as the user
    this._placements = new Map();       // id -> {owner, pid, title, frame, expires}
    this._nextPlacement = 1;
    this._hotkeys = new Map();          // action -> {owner, accelerator}
    this._windowSignals = new Map();    // window -> [signal ids]
    this._displaySignals = [];
  }

  enable() {
    const bus = Gio.DBus.session;
    this._exported = Gio.DBusExportedObject.wrapJSObject(interfaceXml, this._methods());
    this._exported.export(bus, objectPath);
    this._nameOwner = Gio.bus_own_name_on_connection(bus, busName, Gio.BusNameOwnerFlags.NONE,
      null, null);
    // What a caller held ends with it.
    this._ownerWatch = bus.signal_subscribe('org.freedesktop.DBus', 'org.freedesktop.DBus',
      'NameOwnerChanged', '/org/freedesktop/DBus', null, Gio.DBusSignalFlags.NONE,
      (connection, sender, path, iface, signal, parameters) => {
        const [name, , newOwner] = parameters.deepUnpack();
        if (newOwner === '' && name.startsWith(':')) this._forgetCaller(name);
      });

    const display = global.display;
    this._displaySignals.push(
      display.connect('window-created', (d, window) => this._watchWindow(window, true)),
      display.connect('notify::focus-window', () => {
        const focused = display.focus_window;
        this._emit('FocusChanged', '(t)', [focused ? focused.get_id() : 0]);
      }),
      display.connect('accelerator-activated', (d, action) => {
        if (this._hotkeys.has(action)) this._emit('HotkeyPressed', '(u)', [action]);
      }));
    for (const actor of global.get_window_actors()) {
      const window = actor.get_meta_window();
      if (window) this._watchWindow(window, false);
    }
  }

  disable() {
    for (const id of this._displaySignals) global.display.disconnect(id);
    this._displaySignals = [];
    for (const [window, ids] of this._windowSignals)
      for (const id of ids) window.disconnect(id);
    this._windowSignals.clear();
    for (const action of [...this._hotkeys.keys()]) this._ungrab(action);
    this._placements.clear();
    Gio.DBus.session.signal_unsubscribe(this._ownerWatch);
    Gio.bus_unown_name(this._nameOwner);
    this._exported.unexport();
    this._exported = null;
  }

  _emit(signal, type, values) {
    if (this._exported) this._exported.emit_signal(signal, new GLib.Variant(type, values));
  }

  _watchWindow(window, isNew) {
    if (this._windowSignals.has(window) || window.is_override_redirect()) return;
    const id = window.get_id();
    let shown = !isNew;
    const ids = [
      window.connect('shown', () => {
        const first = !shown;
        shown = true;
        if (first) this._placeArrival(window);
        this._emit('WindowShown', '(t)', [id]);
      }),
      window.connect('notify::title', () => {
        if (shown) this._placeArrival(window);
        this._emit('WindowRenamed', '(t)', [id]);
      }),
      window.connect('position-changed', () => this._emit('WindowMoved', '(t)', [id])),
      window.connect('size-changed', () => this._emit('WindowMoved', '(t)', [id])),
      window.connect('workspace-changed', () => this._emit('WindowMoved', '(t)', [id])),
      window.connect('notify::minimized', () => this._emit('WindowMoved', '(t)', [id])),
      window.connect('unmanaged', () => {
        for (const signal of this._windowSignals.get(window) || []) window.disconnect(signal);
        this._windowSignals.delete(window);
        this._emit('WindowClosed', '(t)', [id]);
      }),
    ];
    this._windowSignals.set(window, ids);
    if (isNew) this._emit('WindowCreated', '(t)', [id]);
  }

  // A window shown or renamed: the first placement waiting for it puts it in place.
  _placeArrival(window) {
    if (this._placements.size === 0) return;
    const pid = window.get_pid();
    const title = (window.get_title() || '').toLowerCase();
    const time = GLib.get_monotonic_time() / 1000;
    for (const [placement, wanted] of this._placements) {
      if (wanted.expires < time) {
        this._placements.delete(placement);
        continue;
      }
      if (wanted.pid !== 0 && wanted.pid !== pid) continue;
      if (wanted.title !== '' && !title.includes(wanted.title)) continue;
      if (wanted.pid === 0 && title === '') continue;
      this._placements.delete(placement);
      try {
        placeWindow(window, ...wanted.frame);
      } catch (e) {
        // A window that refuses (full screen) stays where it is; the program's search sees it.
      }
      this._emit('Placed', '(tt)', [placement, window.get_id()]);
      return;
    }
  }

  _forgetCaller(name) {
    this._callerIsUser.delete(name);
    for (const [placement, wanted] of this._placements)
      if (wanted.owner === name) this._placements.delete(placement);
    for (const [action, hotkey] of this._hotkeys)
      if (hotkey.owner === name) this._ungrab(action);
  }

  _ungrab(action) {
    this._hotkeys.delete(action);
    global.display.ungrab_accelerator(action);
    this._main.wm.allowKeybinding(Meta.external_binding_name_for_action(action),
      Shell.ActionMode.NONE);
  }

  // Runs `answer` for a caller that runs as the user; refuses every other caller.
  _asUser(invocation, answer) {
    const sender = invocation.get_sender();
    const reply = () => {
      try {
        const result = answer(sender);
        invocation.return_value(result ?? null);
      } catch (e) {
        if (e instanceof Refusal) invocation.return_dbus_error(e.dbusName, e.message);
        else invocation.return_dbus_error(`${interfaceName}.Error.Failed`, String(e));
      }
    };
    const known = this._callerIsUser.get(sender);
    if (known !== undefined) {
      if (known) reply();
      else invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied',
        'only the user\'s own programs may call');
      return;
    }
    Gio.DBus.session.call('org.freedesktop.DBus', '/org/freedesktop/DBus',
      'org.freedesktop.DBus', 'GetConnectionUnixUser', new GLib.Variant('(s)', [sender]),
      new GLib.VariantType('(u)'), Gio.DBusCallFlags.NONE, -1, null, (connection, result) => {
        let isUser = false;
        try {
          isUser = connection.call_finish(result).deepUnpack()[0] === this._ownUid;
        } catch (e) {
          isUser = false;
        }
        this._callerIsUser.set(sender, isUser);
        if (isUser) reply();
        else invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied',
          'only the user\'s own programs may call');
      });
  }

  // The exported methods: each checks its caller, then acts on numbers and texts only.
  _methods() {
    const service = this;
    return {
      ListWindowsAsync(parameters, invocation) {
        service._asUser(invocation, () => {
          const windows = global.get_window_actors()
            .map(actor => actor.get_meta_window())
            .filter(window => window && !window.is_override_redirect());
          const ordered = global.display.sort_windows_by_stacking(windows).reverse();
          const focused = global.display.focus_window;
          return new GLib.Variant('(ita(tussiiiibiibb))', [
            global.workspace_manager.get_active_workspace_index(),
            focused ? focused.get_id() : 0, ordered.map(describeWindow),
          ]);
        });
      },
      ListMonitorsAsync(parameters, invocation) {
        service._asUser(invocation, () => {
          const display = global.display;
          const monitors = [];
          for (let i = 0; i < display.get_n_monitors(); ++i) {
            const m = display.get_monitor_geometry(i);
            monitors.push([m.x, m.y, m.width, m.height, i === display.get_primary_monitor(),
              display.get_monitor_scale(i)]);
          }
          return new GLib.Variant('(a(iiiibd))', [monitors]);
        });
      },
      PlaceAsync([id, x, y, width, height], invocation) {
        service._asUser(invocation, () => {
          checkFrame(x, y, width, height);
          placeWindow(windowById(id), x, y, width, height);
        });
      },
      RestoreAsync([id], invocation) {
        service._asUser(invocation, () => {
          const window = windowById(id);
          if (window.minimized) window.unminimize();
          if (window.get_maximized()) window.unmaximize(Meta.MaximizeFlags.BOTH);
          if (window.is_fullscreen()) window.unmake_fullscreen();
          const active = global.workspace_manager.get_active_workspace();
          if (!window.is_on_all_workspaces() && window.get_workspace() !== active)
            window.change_workspace(active);
        });
      },
      ActivateAsync([id], invocation) {
        service._asUser(invocation, () => service._main.activateWindow(windowById(id)));
      },
      MoveToWorkspaceAsync([id, index], invocation) {
        service._asUser(invocation, () => windowById(id).change_workspace(workspaceAt(index)));
      },
      PutOnWorkspaceAsync([id, index], invocation) {
        service._asUser(invocation, () => {
          const window = windowById(id);
          window.change_workspace_by_index(existingWorkspaceIndex(index), false);
        });
      },
      ShowOnAllWorkspacesAsync([id], invocation) {
        service._asUser(invocation, () => windowById(id).stick());
      },
      KeepAboveAsync([id], invocation) {
        service._asUser(invocation, () => windowById(id).make_above());
      },
      MinimiseAsync([id], invocation) {
        service._asUser(invocation, () => {
          const window = windowById(id);
          if (!window.can_minimize())
            throw new Refusal('Refused', 'the window cannot be minimised');
          window.minimize();
        });
      },
      MaximiseAsync([id], invocation) {
        service._asUser(invocation, () => {
          const window = windowById(id);
          if (!window.can_maximize())
            throw new Refusal('Refused', 'the window cannot be maximised');
          window.maximize(Meta.MaximizeFlags.BOTH);
        });
      },
      SwitchWorkspaceAsync([index], invocation) {
        service._asUser(invocation, () => workspaceAt(index).activate(now()));
      },
      PlaceOnArrivalAsync([pid, title, x, y, width, height], invocation) {
        service._asUser(invocation, sender => {
          checkFrame(x, y, width, height);
          const placement = service._nextPlacement++;
          service._placements.set(placement, {
            owner: sender, pid, title: title.toLowerCase(), frame: [x, y, width, height],
            expires: GLib.get_monotonic_time() / 1000 + placementLifeMs,
          });
          return new GLib.Variant('(t)', [placement]);
        });
      },
      CancelPlacementAsync([placement], invocation) {
        service._asUser(invocation, sender => {
          const wanted = service._placements.get(placement);
          if (wanted && wanted.owner === sender) service._placements.delete(placement);
        });
      },
      GrabHotkeyAsync([accelerator], invocation) {
        service._asUser(invocation, sender => {
          // The Shell lets the same accelerator be grabbed twice, so the ones held here count.
          const held = [...service._hotkeys.values()].some(h => h.accelerator === accelerator);
          const action = held ? Meta.KeyBindingAction.NONE
            : global.display.grab_accelerator(accelerator, Meta.KeyBindingFlags.NONE);
          if (action === Meta.KeyBindingAction.NONE)
            throw new Refusal('AlreadyTaken', 'the combination is already taken');
          service._hotkeys.set(action, {owner: sender, accelerator});
          service._main.wm.allowKeybinding(Meta.external_binding_name_for_action(action),
            Shell.ActionMode.ALL);
          return new GLib.Variant('(u)', [action]);
        });
      },
      UngrabHotkeyAsync([action], invocation) {
        service._asUser(invocation, sender => {
          if (service._hotkeys.get(action)?.owner === sender) service._ungrab(action);
        });
      },
    };
  }
}

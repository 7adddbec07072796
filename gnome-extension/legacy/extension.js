// Vornhall's window service, in the form GNOME Shell 43 and 44 load: a script whose init()
// gives the extension. The service itself is the module core.js, shared with the form for
// GNOME 45 and later, loaded here with import().
const ExtensionUtils = imports.misc.extensionUtils;
const Main = imports.ui.main;

class VornhallExtension {
  enable() {
    this._enabled = true;
    const core = ExtensionUtils.getCurrentExtension().dir.get_child('core.js').get_uri();
    import(core).then(({WindowService}) => {
      // Disabled again while the module loaded: nothing to start.
      if (!this._enabled || this._service) return;
      this._service = new WindowService(Main);
      this._service.enable();
    }).catch(error => logError(error, 'Vornhall: the window service did not start'));
  }

  disable() {
    this._enabled = false;
    if (this._service) this._service.disable();
    this._service = null;
  }
}

function init() {
  return new VornhallExtension();
}

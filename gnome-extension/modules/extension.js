// Vornhall's window service, in the form GNOME Shell 45 and later load: a module whose default
// export is the extension. The service itself is core.js, shared with the form for GNOME 43-44.
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';

import {WindowService} from './core.js';

export default class VornhallExtension extends Extension {
  enable() {
    this._service = new WindowService(Main);
    this._service.enable();
  }

  disable() {
    this._service?.disable();
    this._service = null;
  }
}

// What the host says about itself beyond its version: its platform, whose wording the texts
// take, the folder that really holds the contexts, and whether the window's frame has its own
// title bar (then the header's window buttons and drag region would double the frame's).
import { state } from './state.js';
import { byId } from '../lib/dom.js';
import { applyTranslations } from '../lib/i18n.js';

export function applyHostInfo(info) {
  if (info?.window_title_bar === true && !state.windowTitleBar) {
    state.windowTitleBar = true;
    document.body.classList.add('window-title-bar');
  }
  if (typeof info?.platform === 'string' && info.platform !== state.platform) {
    state.platform = info.platform;
    applyTranslations();
  }
  const folder = byId('settings-storage-folder');
  if (folder && typeof info?.storage_folder === 'string' && info.storage_folder !== '') {
    folder.value = info.storage_folder;
  }
}

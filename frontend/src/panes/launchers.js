// Desktop launchers: one per context, written by the host, which runs "vornhall activate <id>".
import { backend } from '../backend/facade.js';
import { translate } from '../lib/i18n.js';
import { appendLog } from './console.js';

export async function createLauncher(id) {
  try {
    const path = await backend.createLauncher(id);
    appendLog(`[SUCCESS] ${translate('contexts.launcher.created', { path })}`, 'success');
    return path;
  } catch (error) {
    const text = translate('contexts.launcher.failed', { error: error.message });
    appendLog(`[ERROR] ${text}`, 'error');
    window.alert(text);
    return null;
  }
}

// The monitor layout, read once at start-up for the editor's position presets.
import { backend } from '../backend/facade.js';
import { appendLog } from '../panes/console.js';
import { state } from './state.js';
import { SAMPLE_MONITORS } from '../backend/simulator-data.js';

export async function loadMonitors() {
  try {
    state.monitorList = (await backend.getMonitors()) ?? [];
    appendLog(`[SYSTEM] Loaded display monitor layout: ${state.monitorList.length} screen(s) detected.`, 'system');
    for (const monitor of state.monitorList) {
      appendLog(
        `[SYSTEM] Monitor #${monitor.index}: ${monitor.width}x${monitor.height} at offset ` +
          `(${monitor.x}, ${monitor.y}) ${monitor.is_primary ? '[Primary]' : ''}`,
      );
    }
  } catch (error) {
    appendLog(`[ERROR] Failed to query monitors: ${error.message}`, 'error');
    state.monitorList = structuredClone(SAMPLE_MONITORS);
  }
}

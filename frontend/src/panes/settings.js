// The Settings pane: loading the settings record, the auto-start switches, backup, version and
// the card on window placement.
import { byId } from '../lib/dom.js';
import { translate } from '../lib/i18n.js';
import { backend } from '../backend/facade.js';
import { appendLog } from './console.js';
import { defaultSettings, state } from '../page/state.js';
import { setModeLabel } from './view-mode.js';
import { renderRules } from './automation.js';
import { loadContexts } from './contexts.js';
import { loadPlacementLimits, wirePlacementLimits } from './placement-limits.js';


function setChecked(id, on) {
  const element = byId(id);
  if (element) element.checked = Boolean(on);
}

function fillControls(settings) {
  setChecked('settings-auto-start-docker', settings.auto_start_docker);
  setChecked('settings-auto-start-app', settings.auto_start_app);
  // On unless the stored settings turn it off (the program writes the key only then).
  setChecked('settings-notifications', settings.notifications !== false);
  setChecked('filter-contexts-mode', settings.context_view_mode === 'game');
  setModeLabel(byId('context-mode-label'), settings.context_view_mode, 'contexts');
  setChecked('filter-templates-mode', settings.template_view_mode === 'game');
  setModeLabel(byId('template-mode-label'), settings.template_view_mode, 'templates');
}

// `afterSettings` replaces the rule rows' render at start-up, where the rows wait for the
// context list as well.
export async function loadSettings({ afterSettings = renderRules } = {}) {
  loadPlacementLimits();
  let settings;
  try {
    settings = (await backend.getSettings()) ?? defaultSettings();
  } catch (error) {
    appendLog(`[ERROR] Failed to load settings: ${error.message}`, 'error');
    afterSettings();
    return;
  }
  if (!Array.isArray(settings.trigger_rules)) settings.trigger_rules = [];
  state.pageSettings = settings;
  fillControls(settings);
  afterSettings();
  try {
    const info = await backend.getAppInfo();
    byId('settings-version').textContent = info.version;
    byId('settings-build').textContent = info.build;
  } catch {
    // The initial texts stay.
  }
}

const onOff = (on) => (on ? 'ON' : 'OFF');

async function onDockerSwitch(event) {
  const on = event.target.checked;
  state.pageSettings.auto_start_docker = on;
  appendLog(`[SYSTEM] Saving settings... Auto-Start Docker: ${onOff(on)}`);
  try {
    await backend.saveSettings(state.pageSettings);
    appendLog('[SUCCESS] Settings saved successfully.', 'success');
    if (on && state.dockerStatus !== 'Running') {
      appendLog('[SYSTEM] Auto-start Docker is enabled and services are offline. Initiating auto-start...');
      await backend.startDocker();
    }
  } catch (error) {
    appendLog(`[ERROR] Failed to save settings: ${error.message}`, 'error');
  }
}

async function onAppSwitch(event) {
  const on = event.target.checked;
  state.pageSettings.auto_start_app = on;
  appendLog(`[SYSTEM] Saving settings... Auto-Start Vornhall: ${onOff(on)}`);
  try {
    await backend.saveSettings(state.pageSettings);
    appendLog('[SUCCESS] Settings saved successfully.', 'success');
  } catch (error) {
    appendLog(`[ERROR] Failed to save settings: ${error.message}`, 'error');
  }
}

async function onNotificationsSwitch(event) {
  const on = event.target.checked;
  state.pageSettings.notifications = on;
  appendLog(`[SYSTEM] Saving settings... Desktop Notifications: ${onOff(on)}`);
  try {
    await backend.saveSettings(state.pageSettings);
    appendLog('[SUCCESS] Settings saved successfully.', 'success');
  } catch (error) {
    appendLog(`[ERROR] Failed to save settings: ${error.message}`, 'error');
  }
}

async function onExport() {
  appendLog(translate('log.system.export'));
  try {
    await backend.exportWorkspaces();
  } catch (error) {
    appendLog(`[ERROR] Export failed: ${error.message}`, 'error');
  }
}

async function onImport() {
  appendLog(translate('log.system.import'));
  try {
    await backend.importWorkspaces();
    await loadContexts();
  } catch (error) {
    appendLog(`[ERROR] Import failed: ${error.message}`, 'error');
  }
}

export function wireSettings() {
  byId('settings-auto-start-docker')?.addEventListener('change', onDockerSwitch);
  byId('settings-auto-start-app')?.addEventListener('change', onAppSwitch);
  byId('settings-notifications')?.addEventListener('change', onNotificationsSwitch);
  byId('btn-export-contexts')?.addEventListener('click', onExport);
  byId('btn-import-contexts')?.addEventListener('click', onImport);
  wirePlacementLimits();
}

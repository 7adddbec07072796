// The page's entry: what happens while the module is evaluated, and the start-up sequence.
import './styles/fonts.js';
import './styles/style.css';
import './styles/editor.css';
import { state } from './page/state.js';
import { byId, lookupElements } from './lib/dom.js';
import { applyLanguage, startEnglishLoad } from './lib/i18n.js';
import { backend, events, initBackend, isBridgeMode } from './backend/facade.js';
import { ACTIVATION_DONE_LINE, LOG_EVENT, OPEN_SETTINGS_EVENT } from './backend/events.js';
import { appendLog, wireConsole } from './panes/console.js';
import { installErrorCapture } from './page/error-capture.js';
import { showTabNamedInAddress, switchTab, wireNavigation } from './page/tabs.js';
import { wireWindowControls } from './page/window-controls.js';
import { wireEditor } from './editor/editor.js';
import { loadContexts, renderContexts, wireContexts } from './panes/contexts.js';
import { loadSettings, wireSettings } from './panes/settings.js';
import { renderRules, wireAutomation } from './panes/automation.js';
import { wireTemplates } from './panes/templates.js';
import { wireLanguageSelector } from './panes/language-selector.js';
import { wirePreview } from './panes/preview.js';
import { refreshStatus, startStatusTimer } from './panes/status.js';
import { watchWindowActivity } from './page/window-activity.js';
import { loadMonitors } from './page/monitors.js';
import { PAGE_ELEMENT_IDS } from './page/element-ids.js';
import { applyHostInfo } from './page/host-platform.js';

// Evaluation, in this order: English catalogue, mode, error capture, element references.
const englishLoaded = startEnglishLoad();
initBackend(window);
installErrorCapture(window);
lookupElements(PAGE_ELEMENT_IDS);

async function applyBackendLanguage() {
  try {
    await applyLanguage(await backend.getLocale());
  } catch (error) {
    console.error('[i18n] Failed to load locale from backend, using English fallback:', error);
    await applyLanguage('en');
  }
}

function wireControls() {
  wireWindowControls();
  wireNavigation();
  wireConsole();
  wireEditor();
  wireContexts();
  wireSettings();
  wireAutomation();
  wireTemplates();
  wireLanguageSelector();
}

async function loadIcon(call, failureText) {
  try {
    return (await call()) ?? '';
  } catch (error) {
    console.error(failureText, error);
    return '';
  }
}

// The cards depend on the view mode in the settings and the rule rows list the contexts, so
// both are built once the settings call and the context-list call have both finished.
function loadPageData() {
  const contextsDone = loadContexts({ render: false });
  const settingsDone = new Promise((resolve) => {
    loadSettings({ afterSettings: resolve });
  });
  loadMonitors();
  Promise.allSettled([contextsDone, settingsDone]).then(() => {
    renderContexts();
    renderRules();
  });
}

async function showVersion() {
  try {
    const info = await backend.getAppInfo();
    byId('brand-version').textContent = `v${info.version} ( ${info.build} )`;
    applyHostInfo(info);
  } catch (error) {
    console.error('[Version] Failed to load version info for header:', error);
  }
}

// The same subscription in both modes: the simulator sends the host's events.
function subscribeToBackend() {
  events.on(LOG_EVENT, (line) => {
    const text = String(line ?? '');
    appendLog(text);
    // The indicators and cards show the newly active context without waiting for the next tick.
    if (text === ACTIVATION_DONE_LINE) refreshStatus();
  });
  events.on(OPEN_SETTINGS_EVENT, () => switchTab('tab-settings'));
  appendLog(
    isBridgeMode()
      ? '[SYSTEM] Dynamic IPC Event Hook active. Logs from engine will stream live!'
      : '[SYSTEM] Running in browser simulator mode. Mock engine loaded.',
  );
}

async function startUp() {
  await englishLoaded;
  await applyBackendLanguage();
  wireControls();
  state.battleNetIcon = await loadIcon(backend.getBattleNetClientIcon, '[Battle.net] Failed to load client icon:');
  state.defaultIcon = await loadIcon(backend.getDefaultIcon, '[Default] Failed to load default icon:');
  loadPageData();
  await showVersion();
  wirePreview();
  watchWindowActivity();
  startStatusTimer();
  subscribeToBackend();
  showTabNamedInAddress();
}

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', startUp);
else startUp();

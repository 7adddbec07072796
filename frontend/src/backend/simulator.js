// The browser simulator: answers every facade method from in-memory sample data and imitates
// activation and teardown with timed log lines, so the page runs without the backend. Like the
// host, it reports only through events: its log lines are "backend_log" events, and the end of
// an activation is the engine's own closing line.
import { isSupportedLanguage } from '../lib/i18n.js';
import { placesWindow } from '../lib/step-types.js';
import { ACTIVATION_DONE_LINE, LOG_EVENT } from './events.js';
import {
  BATTLE_NET_CLIENT_ICON,
  DEFAULT_ICON,
  SAMPLE_CAPTURE,
  SAMPLE_MONITORS,
  sampleContexts,
  sampleTemplates,
} from './simulator-data.js';

const WAITING_STEP_DELAY_MS = 1500;
const STEP_DELAY_MS = 400;
const ACTIVE_AFTER_MS = 800;
const WINDOW_FOUND_AFTER_MS = 600;
const TEARDOWN_STEP_MS = 300;
const PROCESS_TYPES = ['application', 'ea_game', 'battlenet_game'];

const randomInt = (low, high) => low + Math.floor(Math.random() * (high - low + 1));

export function commandName(executable) {
  if (!executable) return 'Empty';
  return executable.split(/[\\/]/).pop();
}

function launchLine(step, pid) {
  switch (step.type) {
    case 'application':
      return `Application spawned successfully. System Process ID (PID): ${pid}`;
    case 'ea_game':
      return `EA Game spawned successfully. System Process ID (PID): ${pid}`;
    case 'steam_game':
      return `Launching Steam game via URL protocol: steam://rungameid/${step.executable}`;
    case 'xbox_game':
      return `Launching Xbox game via URL protocol: msgamelaunch://shortcutLaunch/?ProductId=${step.executable}`;
    case 'battlenet_game':
      return `Launching Battle.net game: ${step.executable}`;
    case 'system_theme':
      return `Shifting Windows system theme to: ${step.executable}`;
    case 'media_trigger':
      return `Shell executing media trigger: ${step.executable}`;
    default:
      return null;
  }
}

// What the engine asks of the desktop once the window is placed, in the engine's order.
function windowArrangement(rules) {
  const done = [];
  if (rules.virtual_desktop > 0) done.push(`put on virtual desktop ${rules.virtual_desktop}`);
  if (rules.all_desktops) done.push('shown on every virtual desktop');
  if (rules.always_on_top) done.push('kept on top');
  if (rules.state === 'minimised' || rules.state === 'maximised') done.push(rules.state);
  return done;
}

function imitateWindowHook(engineLog, rules, pid) {
  const title = rules.title_match ?? '';
  engineLog(
    pid === null
      ? `Async Hook: Polling for window by TitleMatch: "${title}"`
      : `Async Hook: Polling for window of PID ${pid} (TitleMatch: "${title}")`,
  );
  setTimeout(() => {
    const handle = randomInt(100000, 999999);
    engineLog(
      `Async Hook: Target HWND ${handle} found${pid === null ? '' : ` for PID ${pid}`}. Applying styles and positions.`,
    );
    engineLog(
      `Async Hook Success: Positioned HWND at (X: ${rules.x}, Y: ${rules.y}, W: ${rules.width}, H: ${rules.height})`,
    );
    for (const done of windowArrangement(rules)) engineLog(`Async Hook: HWND ${handle} ${done}`);
  }, WINDOW_FOUND_AFTER_MS);
}

function runStep(engineLog, step, number) {
  engineLog(`Step ${number}: Executing action (Type: ${step.type}, Command: ${commandName(step.executable)})`);
  const pid = PROCESS_TYPES.includes(step.type) ? randomInt(10000, 99999) : null;
  const line = launchLine(step, pid);
  if (line) engineLog(line);
  if (placesWindow(step.type) && step.window_rules) imitateWindowHook(engineLog, step.window_rules, pid);
}

// `emit(name, payload)` delivers the simulator's events, as the host's events.on would.
export function createSimulator(emit = () => {}) {
  const log = (line) => emit(LOG_EVENT, line);
  const engineLog = (text) => log(`[WorkspaceManager] ${text}`);
  let contexts = null;
  let activeContext = null;
  const templates = sampleTemplates();
  const settings = {
    auto_start_docker: false,
    auto_start_app: false,
    trigger_rules: [],
    locale: 'en',
    context_view_mode: 'work',
    template_view_mode: 'work',
  };

  const contextList = () => (contexts ??= sampleContexts());

  function storeContext(document) {
    const list = contextList();
    const at = list.findIndex((context) => context.workspace_id === document.workspace_id);
    if (at >= 0) list[at] = document;
    else list.push(document);
  }

  function activate(context) {
    engineLog(`Activating workspace "${context.name}" (${context.workspace_id})`);
    let delay = 0;
    (context.launch_sequence ?? []).forEach((step, index) => {
      setTimeout(() => runStep(engineLog, step, step.step ?? index + 1), delay);
      delay += step.wait_for_completion ? WAITING_STEP_DELAY_MS : STEP_DELAY_MS;
    });
    setTimeout(() => {
      activeContext = context;
      log(ACTIVATION_DONE_LINE);
    }, delay + ACTIVE_AFTER_MS);
  }

  function teardown() {
    if (!activeContext) return;
    engineLog(`Starting teardown of workspace "${activeContext.workspace_id}"`);
    (activeContext.teardown_sequence ?? []).forEach((rule, index) => {
      setTimeout(() => {
        engineLog(`Teardown Step ${index + 1}: Executing ${rule.type}`);
        if (rule.type === 'kill_process') {
          engineLog(`Forcefully cleaning up spawned process matching "${rule.process_name}"`);
        }
      }, (index + 1) * TEARDOWN_STEP_MS);
    });
    activeContext = null;
  }

  return {
    getWorkspaces: async () => structuredClone(contextList()),
    saveWorkspace: async (document) => {
      storeContext(structuredClone(document));
    },
    deleteWorkspace: async (id) => {
      contexts = contextList().filter((context) => context.workspace_id !== id);
    },
    createLauncher: async (id) => {
      if (!contextList().some((context) => context.workspace_id === id)) {
        throw new Error(`failed to load target workspace: no workspace ${id}`);
      }
      return `~/.local/share/applications/vornhall-${id}.desktop`;
    },
    installTemplate: async (id) => {
      const template = templates.find((candidate) => candidate.id === id);
      if (!template) return;
      storeContext(JSON.parse(template.content));
      log(`[SUCCESS] Mock template ${template.name} successfully installed!`);
    },
    activateWorkspace: async (id) => {
      const context = contextList().find((candidate) => candidate.workspace_id === id);
      if (context) activate(context);
    },
    teardownActiveWorkspace: async () => teardown(),
    getActiveWorkspace: async () => (activeContext ? structuredClone(activeContext) : null),
    getMonitors: async () => structuredClone(SAMPLE_MONITORS),
    // The sample's primary stands at the origin, so its monitors are already the set.
    captureMonitorSet: async () => SAMPLE_MONITORS.map(({ x, y, width, height }) => ({ x, y, width, height })),
    // A desktop that places every window: nothing to tell, nothing to turn on.
    getPlacementLimits: async () => ({ text: '', can_enable_extension: false }),
    enableDesktopExtension: async () => {
      throw new Error('turning on an extension is not needed on this desktop');
    },
    getSystemStats: async () => ({
      cpu_load: randomInt(15, 39),
      memory_load: 48,
      used_memory: 7.7,
      total_memory: 16,
      download_speed: Math.random() * 2 * 1024 * 1024,
      upload_speed: Math.random() * 500 * 1024,
    }),
    checkDockerStatus: async () => 'Mock Running',
    startDocker: async () => {
      log('[SYSTEM] Mock Start Docker Triggered');
      return 'Success';
    },
    exportWorkspaces: async () => log('[SYSTEM] Mock Export Contexts Triggered'),
    importWorkspaces: async () => log('[SYSTEM] Mock Import Contexts Triggered'),
    // The page's settings copy is this very record, so both see every change.
    getSettings: async () => settings,
    saveSettings: async (record) => {
      if (record !== settings) {
        for (const key of Object.keys(settings)) delete settings[key];
        Object.assign(settings, record);
      }
    },
    getLocale: async () => settings.locale || 'en',
    setLocale: async (code) => {
      if (!isSupportedLanguage(code)) throw new Error(`Unsupported locale: ${code}`);
      settings.locale = code;
    },
    // The simulator has no window of its own to remember.
    saveWindowState: async () => {},
    getAppInfo: async () => ({ version: '0.0.1.1', build: '20260525115052' }),
    captureCurrentLayout: async () => structuredClone(SAMPLE_CAPTURE),
    getBattleNetClientIcon: async () => BATTLE_NET_CLIENT_ICON,
    getDefaultIcon: async () => DEFAULT_ICON,
    getTemplates: async () => structuredClone(templates),
    openURL: async (address) => {
      window.open(address, '_blank', 'noopener');
    },
  };
}

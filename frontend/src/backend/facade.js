// The facade through which the page reaches the backend: the host's bound operations in bridge
// mode, the in-page simulator otherwise. The mode is decided once, by initBackend.
import { createSimulator } from './simulator.js';

// Facade method -> bound operation of the host.
export const BOUND_OPERATIONS = {
  getWorkspaces: 'GetWorkspaces',
  getActiveWorkspace: 'GetActiveWorkspace',
  activateWorkspace: 'ActivateWorkspace',
  teardownActiveWorkspace: 'TeardownActiveWorkspace',
  saveWorkspace: 'SaveWorkspace',
  deleteWorkspace: 'DeleteWorkspace',
  captureCurrentLayout: 'CaptureCurrentLayout',
  getMonitors: 'GetMonitors',
  getTemplates: 'GetTemplates',
  installTemplate: 'InstallTemplate',
  getSettings: 'GetSettings',
  saveSettings: 'SaveSettings',
  getLocale: 'GetLocale',
  setLocale: 'SetLocale',
  getSystemStats: 'GetSystemStats',
  checkDockerStatus: 'CheckDockerStatus',
  startDocker: 'StartDocker',
  getAppInfo: 'GetAppInfo',
  getBattleNetClientIcon: 'GetBattleNetClientIcon',
  getDefaultIcon: 'GetDefaultIcon',
  exportWorkspaces: 'ExportWorkspaces',
  importWorkspaces: 'ImportWorkspaces',
  openURL: 'OpenURL',
};

export const backend = {};
let host = null;

// A rejection always carries an Error whose message is the backend's error text.
function asError(reason) {
  return reason instanceof Error ? reason : new Error(String(reason?.message ?? reason));
}

function bridgeMethods(bound) {
  const methods = {};
  for (const [method, operation] of Object.entries(BOUND_OPERATIONS)) {
    methods[method] = async (...args) => {
      try {
        return await bound[operation](...args);
      } catch (reason) {
        throw asError(reason);
      }
    };
  }
  return methods;
}

// Tests whether the host injected its binding; never repeated for the life of the page.
export function initBackend(scope = window) {
  const bridge = scope.vornhall;
  host = bridge?.App ? bridge : null;
  const methods = host ? bridgeMethods(host.App) : createSimulator();
  for (const key of Object.keys(backend)) delete backend[key];
  Object.assign(backend, methods);
  return isBridgeMode();
}

export function isBridgeMode() {
  return host !== null;
}

export function onBackendEvent(name, callback) {
  host?.events?.on(name, callback);
}

export function minimiseWindow() {
  host?.minimise?.();
}

export function quitApplication() {
  host?.quit?.();
}

export function startWindowDrag() {
  host?.startDrag?.();
}

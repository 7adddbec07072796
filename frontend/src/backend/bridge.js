// The host's injected binding: its bound operations as facade methods.

// Facade method -> bound operation of the host.
export const BOUND_OPERATIONS = {
  getWorkspaces: 'GetWorkspaces',
  getActiveWorkspace: 'GetActiveWorkspace',
  activateWorkspace: 'ActivateWorkspace',
  teardownActiveWorkspace: 'TeardownActiveWorkspace',
  saveWorkspace: 'SaveWorkspace',
  deleteWorkspace: 'DeleteWorkspace',
  createLauncher: 'CreateLauncher',
  captureCurrentLayout: 'CaptureCurrentLayout',
  getMonitors: 'GetMonitors',
  captureMonitorSet: 'CaptureMonitorSet',
  getPlacementLimits: 'GetPlacementLimits',
  enableDesktopExtension: 'EnableDesktopExtension',
  getTemplates: 'GetTemplates',
  installTemplate: 'InstallTemplate',
  getSettings: 'GetSettings',
  saveSettings: 'SaveSettings',
  getLocale: 'GetLocale',
  setLocale: 'SetLocale',
  // The hosts save the window's place themselves when it closes; the page may ask too.
  saveWindowState: 'SaveWindowState',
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

// A rejection always carries an Error whose message is the backend's error text.
function asError(reason) {
  return reason instanceof Error ? reason : new Error(String(reason?.message ?? reason));
}

export function bridgeMethods(bound) {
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

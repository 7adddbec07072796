// A stand-in for the host's injected binding, installed before the page's scripts run. It
// answers the bound operations from fixed data, records every call in window.__calls and lets
// a test emit host events through window.__emit.
// Options: the locale, contexts and templates it reports, a view mode in its settings,
// holdSettings, what GetAppInfo adds to its version and build, the desktop's placement limits,
// the answers to enabling its extension in turn (an error text refuses; null enables) and the
// monitor set a capture gives. Saved settings outlive a reload of the page, as the host's file
// does.
export function fakeBridge({
  locale = 'en',
  contexts = [],
  templates = [],
  holdSettings = false,
  viewMode = '',
  appInfo = {},
  placementLimits = null,
  extensionAnswers = [],
  monitorSet = null,
} = {}) {
  return `(() => {
    const handlers = {};
    const contexts = ${JSON.stringify(contexts)};
    const saved = sessionStorage.getItem('fake-host-settings');
    let settings = saved ? JSON.parse(saved) : { auto_start_docker: false, auto_start_app: false, trigger_rules: null, locale: ${JSON.stringify(locale)} };
    if (${JSON.stringify(viewMode)}) settings.context_view_mode = ${JSON.stringify(viewMode)};
    // With holdSettings the settings answer waits until the test calls window.__releaseSettings().
    const settingsReleased = new Promise((resolve) => { window.__releaseSettings = resolve; });
    if (!${holdSettings}) window.__releaseSettings();
    const extensionAnswers = ${JSON.stringify(extensionAnswers)};
    const answers = {
      GetWorkspaces: () => contexts,
      GetActiveWorkspace: () => null,
      GetMonitors: () => { throw new Error('no display'); },
      GetSettings: () => settingsReleased.then(() => settings),
      SaveSettings: (record) => {
        settings = JSON.parse(JSON.stringify(record));
        sessionStorage.setItem('fake-host-settings', JSON.stringify(settings));
        return null;
      },
      CaptureMonitorSet: () => ${JSON.stringify(monitorSet)},
      GetLocale: () => ${JSON.stringify(locale)},
      SetLocale: () => null,
      GetSystemStats: () => ({ cpu_load: 12.5, memory_load: 40, used_memory: 7.66, total_memory: 15.9,
        download_speed: 1536, upload_speed: 0 }),
      CheckDockerStatus: () => 'Running',
      GetAppInfo: () => ({ version: '1.2.2', build: 'test', ...${JSON.stringify(appInfo)} }),
      GetBattleNetClientIcon: () => { throw new Error('no launcher'); },
      GetDefaultIcon: () => '',
      GetTemplates: () => ${JSON.stringify(templates)},
      GetPlacementLimits: () => (${JSON.stringify(placementLimits)}),
      EnableDesktopExtension: () => {
        const refusal = extensionAnswers.shift();
        if (refusal) throw new Error(refusal);
        return null;
      },
    };
    window.__calls = [];
    const App = new Proxy({}, {
      get: (_, name) => async (...args) => {
        window.__calls.push([name, JSON.parse(JSON.stringify(args))]);
        const answer = answers[name];
        return answer ? answer(...args) : null;
      },
    });
    window.__emit = (name, data) => (handlers[name] || []).forEach((callback) => callback(data));
    window.vornhall = {
      App,
      events: { on: (name, callback) => { (handlers[name] ||= []).push(callback); } },
      minimise: () => window.__calls.push(['minimise', []]),
      quit: () => window.__calls.push(['quit', []]),
      startDrag: () => window.__calls.push(['startDrag', []]),
    };
  })();`;
}

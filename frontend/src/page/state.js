// The page's shared state: one instance of each value, read and written by every view module.
// Lists and records are replaced whole by whichever call finishes last.

export const VIEW_MODE_WORK = 'work';
export const VIEW_MODE_GAME = 'game';

export function defaultSettings() {
  return {
    auto_start_docker: false,
    auto_start_app: false,
    trigger_rules: [],
    context_view_mode: VIEW_MODE_WORK,
    template_view_mode: VIEW_MODE_WORK,
  };
}

export const state = {
  contextList: [],
  monitorList: [],
  activeContext: null,
  currentTab: 'tab-contexts',
  dockerStatus: 'Unknown',
  battleNetIcon: '',
  defaultIcon: '',
  previewItem: null,
  pageSettings: defaultSettings(),
  catalogue: {},
  englishCatalogue: {},
  selectedLanguage: 'en',
  // The host's platform ("windows" or "linux"), from its information call.
  platform: 'windows',
  // The window's frame draws its own title bar and buttons (a browser app window), so the
  // header offers neither buttons nor dragging.
  windowTitleBar: false,
};

// The editor's one render: navigators and both panels, drawn from the selection state.
import { renderNavigators } from './navigators.js';
import { drawStepPanel } from './step-panel.js';
import { drawTeardownPanel } from './teardown-panel.js';

export function renderEditor({ refill = false } = {}) {
  renderNavigators();
  drawStepPanel({ refill });
  drawTeardownPanel({ refill });
}

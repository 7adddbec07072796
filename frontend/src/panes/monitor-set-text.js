// A monitor rule's set in words: "2 monitors: 1920×1080, 2560×1440 right of it". Positions in a
// set count from the primary monitor's top-left corner, so the monitor at 0,0 comes first and
// every other one is placed against it.
import { translate } from '../lib/i18n.js';

const size = (monitor) => `${monitor.width}×${monitor.height}`;

// Where `monitor` stands against `origin`, as a catalogue key.
function sideOf(monitor, origin) {
  if (monitor.x >= origin.x + origin.width) return 'right';
  if (monitor.x + monitor.width <= origin.x) return 'left';
  if (monitor.y + monitor.height <= origin.y) return 'above';
  if (monitor.y >= origin.y + origin.height) return 'below';
  return 'at';
}

export function describeMonitorSet(monitors = []) {
  const origin = monitors.find((monitor) => monitor.x === 0 && monitor.y === 0) ?? monitors[0];
  const count =
    monitors.length === 1
      ? translate('automation.monitors.count.one')
      : translate('automation.monitors.count.many', { count: monitors.length });
  const others = monitors.filter((monitor) => monitor !== origin);
  const parts = origin ? [size(origin)] : [];
  for (const monitor of others) {
    parts.push(
      translate(`automation.monitors.side.${sideOf(monitor, origin)}`, {
        size: size(monitor),
        x: monitor.x,
        y: monitor.y,
      }),
    );
  }
  return parts.length ? `${count}: ${parts.join(', ')}` : count;
}

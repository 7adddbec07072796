// Figures of the sidebar monitors: speed texts, bar widths and rounded percentages.

export const DOWNLOAD_FULL_SCALE = 50 * 1024 * 1024;
export const UPLOAD_FULL_SCALE = 10 * 1024 * 1024;

export function speedText(bytesPerSecond) {
  const v = Number(bytesPerSecond) || 0;
  if (v < 1024) return `${Math.round(v)} B/s`;
  const k = v / 1024;
  if (k < 1024) return `${k.toFixed(1)} KB/s`;
  return `${(k / 1024).toFixed(1)} MB/s`;
}

// The 0.3 power spreads small speeds over a visible part of the bar.
export function barWidth(bytesPerSecond, fullScale) {
  const r = (Number(bytesPerSecond) || 0) / fullScale;
  if (!(r > 0)) return 0;
  return Math.min(100 * Math.pow(r, 0.3), 100);
}

export function percent(value) {
  return Math.round(Number(value) || 0);
}

export function memoryDetail(used, total) {
  return `${(Number(used) || 0).toFixed(1)} / ${(Number(total) || 0).toFixed(1)} GB`;
}

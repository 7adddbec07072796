import { describe, expect, it } from 'vitest';
import {
  barWidth,
  DOWNLOAD_FULL_SCALE,
  memoryDetail,
  percent,
  speedText,
  UPLOAD_FULL_SCALE,
} from '../../../src/panes/status-format.js';

const MiB = 1024 * 1024;
const KiB = 1024;

describe('speed text', () => {
  it.each([
    [0, '0 B/s'],
    [1023.4, '1023 B/s'],
    [1023.7, '1024 B/s'],
    [1024, '1.0 KB/s'],
    [1536, '1.5 KB/s'],
    [1048575, '1024.0 KB/s'],
    [1048576, '1.0 MB/s'],
    [5242880, '5.0 MB/s'],
    [undefined, '0 B/s'],
  ])('%s bytes per second is %s', (speed, text) => {
    expect(speedText(speed)).toBe(text);
  });
});

describe('bar width', () => {
  it.each([
    [1 * MiB, DOWNLOAD_FULL_SCALE, 30.92],
    [10 * MiB, DOWNLOAD_FULL_SCALE, 61.7],
    [100 * KiB, UPLOAD_FULL_SCALE, 24.94],
    [1 * MiB, UPLOAD_FULL_SCALE, 50.12],
  ])('%s of %s fills %s %%', (speed, scale, width) => {
    expect(barWidth(speed, scale)).toBeCloseTo(width, 2);
  });

  it('is empty at no speed and full at or beyond the scale', () => {
    expect(barWidth(0, DOWNLOAD_FULL_SCALE)).toBe(0);
    expect(barWidth(-5, DOWNLOAD_FULL_SCALE)).toBe(0);
    expect(barWidth(50 * MiB, DOWNLOAD_FULL_SCALE)).toBe(100);
    expect(barWidth(60 * MiB, DOWNLOAD_FULL_SCALE)).toBe(100);
  });
});

describe('load and memory figures', () => {
  it('rounds halves up', () => {
    expect([percent(12.5), percent(99.6), percent(12.4)]).toEqual([13, 100, 12]);
  });

  it('shows memory with one decimal', () => {
    expect(memoryDetail(7.66, 15.9)).toBe('7.7 / 15.9 GB');
  });
});

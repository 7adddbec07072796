import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { IDLE_AFTER_MS, IDLE_CLASS, watchWindowActivity } from '../../../src/page/window-activity.js';

let focused = true;
let visibility = 'visible';

const act = {
  wait: (ms) => vi.advanceTimersByTime(ms),
  input: (name) => window.dispatchEvent(new Event(name)),
  leave: () => {
    focused = false;
    window.dispatchEvent(new Event('blur'));
  },
  focus: () => {
    focused = true;
    window.dispatchEvent(new Event('focus'));
  },
  show: (value) => {
    visibility = value;
    document.dispatchEvent(new Event('visibilitychange'));
  },
};

beforeAll(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'performance'] });
  vi.spyOn(document, 'hasFocus').mockImplementation(() => focused);
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => visibility });
  watchWindowActivity();
});

afterAll(() => {
  delete document.visibilityState;
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('window activity', () => {
  it('marks the page idle while the window is hidden, left, or without input long enough', () => {
    const steps = [
      ['started in the active window', () => {}, false],
      ['just before the idle time', () => act.wait(IDLE_AFTER_MS - 1000), false],
      ['a pointer move restarts the wait', () => act.input('pointermove'), false],
      ['the old deadline passes', () => act.wait(2000), false],
      ['the idle time after the move', () => act.wait(IDLE_AFTER_MS), true],
      ['a key wakes it at once', () => act.input('keydown'), false],
      ['another window becomes active', () => act.leave(), true],
      ['input while another window is active', () => act.input('pointermove'), true],
      ['the window is active again', () => act.focus(), false],
      ['minimised', () => act.show('hidden'), true],
      ['shown again', () => act.show('visible'), false],
    ];
    for (const [what, step, idle] of steps) {
      step();
      expect(document.documentElement.classList.contains(IDLE_CLASS), what).toBe(idle);
    }
  });
});

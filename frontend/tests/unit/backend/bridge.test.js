import { existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { BOUND_OPERATIONS } from '../../../src/backend/bridge.js';

// The host's operations table, written by the C++ dev build.
const HOST_OPERATIONS =
  process.env.VORNHALL_OPERATION_NAMES_JSON ||
  resolve(import.meta.dirname, '../../../../build/dev/operation-names.json');

function hostOperations() {
  if (!existsSync(HOST_OPERATIONS)) {
    throw new Error(
      `The host's operation names ${HOST_OPERATIONS} are missing: build the host first (dev preset), ` +
        'or point VORNHALL_OPERATION_NAMES_JSON at the file.',
    );
  }
  return JSON.parse(readFileSync(HOST_OPERATIONS, 'utf8'));
}

const sorted = (list) => [...list].sort();

describe('bound operations', () => {
  it("are the host's operations, each once", () => {
    const page = Object.values(BOUND_OPERATIONS);
    expect(sorted(page)).toEqual(sorted(new Set(page)));
    expect(sorted(page)).toEqual(sorted(hostOperations()));
  });
});

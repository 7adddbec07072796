import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { findCycles, importSpecifiers, readImportGraph } from './import-graph.js';

describe('import reading', () => {
  it('finds static, re-exported, bare and dynamic imports but not those in comments', () => {
    const source = [
      "import { a } from './a.js';",
      'import {',
      '  b,',
      "} from './b.js';",
      "export { c } from './c.js';",
      "export * from './d.js';",
      "import './e.css';",
      "const f = await import('./f.js');",
      "// import { g } from './g.js';",
      "/* import('./h.js') */",
      "const address = 'https://example.org/x'; import { i } from './i.js';",
    ].join('\n');
    expect(importSpecifiers(source)).toEqual(['./a.js', './b.js', './c.js', './d.js', './i.js', './e.css', './f.js']);
  });
});

describe('cycle finding', () => {
  it.each([
    ['a chain', { a: ['b'], b: ['c'], c: [] }, []],
    ['a diamond', { a: ['b', 'c'], b: ['d'], c: ['d'], d: [] }, []],
    ['a module importing itself', { a: ['a'] }, [['a']]],
    ['a loop of three beside a chain', { a: ['b'], b: ['c'], c: ['a'], d: ['a'] }, [['a', 'b', 'c']]],
    ['two separate loops', { a: ['b'], b: ['a'], c: ['d'], d: ['c'] }, [['a', 'b'], ['c', 'd']]],
  ])('%s', (_, edges, cycles) => {
    const graph = new Map(Object.entries(edges));
    expect(findCycles(graph).sort()).toEqual(cycles);
  });
});

describe('the page modules', () => {
  it('import each other without any cycle', () => {
    const graph = readImportGraph(resolve(import.meta.dirname, '../../src'));
    expect(graph.has('main.js')).toBe(true);
    const cycles = findCycles(graph).map((cycle) => cycle.join(', '));
    expect(cycles, `modules caught in an import cycle (one cycle per line):\n${cycles.join('\n')}`).toEqual([]);
  });
});

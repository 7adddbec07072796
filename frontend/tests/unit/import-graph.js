// Reads the module graph of the page's sources: which files each module imports, statically
// (import/export ... from, bare import) or dynamically with a literal path.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';

const STATIC_FROM = /\b(?:import|export)\s[^'"`;]*?\bfrom\s*['"]([^'"]+)['"]/g;
const BARE_IMPORT = /\bimport\s*['"]([^'"]+)['"]/g;
const DYNAMIC_IMPORT = /\bimport\s*\(\s*['"]([^'"]+)['"]\s*\)/g;

// Comments are dropped first, so an example in a comment is not taken for an import. Line
// comments count only at the start of a line: "//" also occurs inside addresses in strings.
function withoutComments(source) {
  return source.replace(/\/\*[\s\S]*?\*\//g, '').replace(/^\s*\/\/.*$/gm, '');
}

export function importSpecifiers(source) {
  const text = withoutComments(source);
  const found = [];
  for (const pattern of [STATIC_FROM, BARE_IMPORT, DYNAMIC_IMPORT]) {
    for (const match of text.matchAll(pattern)) found.push(match[1]);
  }
  return found;
}

function moduleFiles(root) {
  return readdirSync(root, { recursive: true })
    .map((name) => String(name))
    .filter((name) => name.endsWith('.js'))
    .map((name) => join(root, name));
}

// Module (path relative to root) -> the modules under root it imports. Package and stylesheet
// imports cannot close a loop through the page's own modules and are left out.
export function readImportGraph(root) {
  const graph = new Map();
  for (const file of moduleFiles(root)) {
    const targets = importSpecifiers(readFileSync(file, 'utf8'))
      .filter((specifier) => specifier.startsWith('.') && specifier.endsWith('.js'))
      .map((specifier) => relative(root, resolve(dirname(file), specifier)));
    graph.set(relative(root, file), [...new Set(targets)]);
  }
  return graph;
}

// Every cycle as the list of its modules, from the strongly connected components of the graph
// (Tarjan); a module that imports itself is a cycle of one.
export function findCycles(graph) {
  let counter = 0;
  const index = new Map();
  const low = new Map();
  const stack = [];
  const onStack = new Set();
  const cycles = [];

  function visit(node) {
    index.set(node, counter);
    low.set(node, counter);
    counter += 1;
    stack.push(node);
    onStack.add(node);
    for (const next of graph.get(node) ?? []) {
      if (!index.has(next)) {
        visit(next);
        low.set(node, Math.min(low.get(node), low.get(next)));
      } else if (onStack.has(next)) {
        low.set(node, Math.min(low.get(node), index.get(next)));
      }
    }
    if (low.get(node) !== index.get(node)) return;
    const component = [];
    let member;
    do {
      member = stack.pop();
      onStack.delete(member);
      component.push(member);
    } while (member !== node);
    if (component.length > 1 || (graph.get(node) ?? []).includes(node)) cycles.push(component.sort());
  }

  for (const node of graph.keys()) if (!index.has(node)) visit(node);
  return cycles;
}

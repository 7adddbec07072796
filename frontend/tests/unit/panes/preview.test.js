import { describe, expect, it } from 'vitest';
import { downloadName, downloadText, previewText } from '../../../src/panes/preview.js';

describe('preview dialog texts', () => {
  const withIcon = JSON.stringify({ workspace_id: 'dev', name: 'Dev', icon: 'data:image/svg+xml,x' });

  it('hides the icon in the preview but keeps it in the file', () => {
    expect(previewText(withIcon)).toBe('{\n  "workspace_id": "dev",\n  "name": "Dev"\n}');
    expect(JSON.parse(downloadText(withIcon)).icon).toBe('data:image/svg+xml,x');
    expect(downloadText(withIcon)).toContain('\n  "icon"');
  });

  it('names the file after the workspace id, else workspace.json', () => {
    expect(downloadName(withIcon)).toBe('dev.json');
    expect(downloadName('{"workspace_id": ""}')).toBe('workspace.json');
    expect(downloadName('{not json')).toBe('workspace.json');
  });

  it('shows and offers content that does not parse unchanged', () => {
    expect(previewText('{not json')).toBe('{not json');
    expect(downloadText('{not json')).toBe('{not json');
  });
});

// The preview dialog: shows a template's or a context's document and offers it as a file.
import { byId } from '../lib/dom.js';
import { offerDownload } from '../lib/download.js';
import { state } from '../page/state.js';


function parsed(content) {
  try {
    return { ok: true, value: JSON.parse(content) };
  } catch {
    return { ok: false };
  }
}

// The preview leaves the bulky icon out; the downloaded file keeps it.
export function previewText(content) {
  const document = parsed(content);
  if (!document.ok) return content;
  if (document.value && typeof document.value === 'object') delete document.value.icon;
  return JSON.stringify(document.value, null, 2);
}

export function downloadText(content) {
  const document = parsed(content);
  return document.ok ? JSON.stringify(document.value, null, 2) : content;
}

export function downloadName(content) {
  const document = parsed(content);
  const id = document.ok ? document.value?.workspace_id : '';
  return id ? `${id}.json` : 'workspace.json';
}

export function showPreview(item) {
  const overlay = byId('template-modal');
  const title = byId('template-modal-title');
  const code = byId('template-code-preview');
  if (!overlay || !title || !code) return;
  title.textContent = `Template Preview: ${item.name}`;
  state.previewItem = item;
  code.textContent = previewText(item.content);
  overlay.classList.add('open');
}

export function hidePreview() {
  byId('template-modal')?.classList.remove('open');
}

function downloadPreview() {
  const item = state.previewItem;
  if (!item) return;
  offerDownload(downloadText(item.content), 'application/json', downloadName(item.content));
}

export function wirePreview() {
  const overlay = byId('template-modal');
  byId('btn-template-modal-close')?.addEventListener('click', hidePreview);
  byId('btn-template-modal-download')?.addEventListener('click', downloadPreview);
  overlay?.addEventListener('click', (event) => {
    if (event.target === overlay) hidePreview();
  });
}

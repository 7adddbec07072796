// The confirmation dialog for deleting a context. Resolves true only for the danger button;
// the cancel button, a click outside the card and Escape all answer false.
import { translate } from '../lib/i18n.js';
import { escapeHtml } from '../lib/escape.js';

export const CONFIRM_REMOVE_AFTER_MS = 180;

const WARNING_ICON =
  '<svg width="26" height="26" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" ' +
  'stroke-linecap="round" stroke-linejoin="round"><path d="M10.3 3.9 1.8 18a2 2 0 0 0 1.7 3h17a2 2 0 0 0 ' +
  '1.7-3L13.7 3.9a2 2 0 0 0-3.4 0z"/><path d="M12 9v4M12 17h.01"/></svg>';

function dialogMarkup(name) {
  return (
    '<div class="confirm-modal-card" role="alertdialog" aria-modal="true">' +
    `<div class="confirm-modal-icon">${WARNING_ICON}</div>` +
    `<h2 class="confirm-modal-title">${escapeHtml(translate('confirm.delete.title'))}</h2>` +
    `<p class="confirm-modal-message">${escapeHtml(translate('confirm.delete.message'))}<br>` +
    `<span class="confirm-modal-name">"${escapeHtml(name)}"</span></p>` +
    '<div class="confirm-modal-actions">' +
    `<button type="button" class="btn btn-outline confirm-modal-cancel">${escapeHtml(translate('confirm.delete.btn.cancel'))}</button>` +
    `<button type="button" class="btn btn-danger confirm-modal-confirm">${escapeHtml(translate('confirm.delete.btn.confirm'))}</button>` +
    '</div></div>'
  );
}

export function confirmDelete(name) {
  return new Promise((resolve) => {
    const overlay = document.createElement('div');
    overlay.className = 'confirm-modal-overlay';
    overlay.innerHTML = dialogMarkup(name ?? '');
    let answered = false;

    function onKey(event) {
      if (event.key === 'Escape') answer(false);
    }

    // The overlay fades out first; the answer comes only once it has left the document.
    function answer(value) {
      if (answered) return;
      answered = true;
      document.removeEventListener('keydown', onKey);
      overlay.classList.add('closing');
      setTimeout(() => {
        overlay.remove();
        resolve(value);
      }, CONFIRM_REMOVE_AFTER_MS);
    }

    overlay.addEventListener('click', (event) => {
      if (event.target === overlay) answer(false);
    });
    overlay.querySelector('.confirm-modal-cancel').addEventListener('click', () => answer(false));
    overlay.querySelector('.confirm-modal-confirm').addEventListener('click', () => answer(true));
    document.addEventListener('keydown', onKey);
    document.body.appendChild(overlay);
    overlay.querySelector('.confirm-modal-cancel').focus();
  });
}

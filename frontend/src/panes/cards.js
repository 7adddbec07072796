// Markup shared by the context and template cards: launcher badges, step summaries and icon box.
import { escapeHtml } from '../lib/escape.js';
import { hasStepType, stepSummaries } from './context-rules.js';
import { icons, steamMark, xboxMark } from '../lib/icons.js';
import { translate } from '../lib/i18n.js';
import { state } from '../page/state.js';

const SUMMARY_ICONS = [icons.chip, icons.terminal, icons.globe];

const badge = (kind, content) => `<div class="ws-logo-badge badge-${kind}">${content}</div>`;
const imageBadge = (kind, source) =>
  badge(kind, source ? `<img src="${escapeHtml(source)}" alt="" width="20" height="20">` : '');

// A document that is missing (a template whose content does not parse) shows only the default badge.
export function badgesMarkup(context) {
  const badges = [];
  if (context) {
    if (hasStepType(context, 'steam_game')) badges.push(badge('steam', steamMark()));
    if (hasStepType(context, 'xbox_game')) badges.push(badge('xbox', xboxMark()));
    if (hasStepType(context, 'ea_game')) badges.push(badge('ea', '<span class="ea-mark">EA</span>'));
    if (hasStepType(context, 'battlenet_game')) badges.push(imageBadge('battlenet', state.battleNetIcon));
  }
  if (badges.length === 0 && state.defaultIcon) badges.push(imageBadge('default', state.defaultIcon));
  return badges.length ? `<div class="ws-badges">${badges.join('')}</div>` : '';
}

export function summariesMarkup(context) {
  return stepSummaries(context)
    .map(
      ({ key, values }, index) =>
        `<div class="ws-summary">${SUMMARY_ICONS[index]()}<span>${escapeHtml(translate(key, values))}</span></div>`,
    )
    .join('');
}

export function iconBoxMarkup(icon) {
  return icon ? `<div class="ws-icon-box"><img src="${escapeHtml(icon)}" alt=""></div>` : '';
}

export function emptyCardMarkup(text, buttonText = '') {
  const button = buttonText
    ? `<button class="btn btn-primary ws-empty-create">${escapeHtml(buttonText)}</button>`
    : '';
  return `<div class="glass-card ws-empty"><p>${escapeHtml(text)}</p>${button}</div>`;
}

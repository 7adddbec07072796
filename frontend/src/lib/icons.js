// Line icons and launcher marks used by the views, as inline SVG markup.

const line = (size, body) =>
  `<svg width="${size}" height="${size}" viewBox="0 0 24 24" fill="none" stroke="currentColor" ` +
  `stroke-width="2" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true">${body}</svg>`;

export const icons = {
  chip: (size = 14) =>
    line(
      size,
      '<rect x="6" y="6" width="12" height="12" rx="2"/><rect x="9.5" y="9.5" width="5" height="5"/>' +
        '<path d="M9 2v4M15 2v4M9 18v4M15 18v4M2 9h4M2 15h4M18 9h4M18 15h4"/>',
    ),
  terminal: (size = 14) => line(size, '<path d="M4 17l6-5-6-5"/><path d="M12 19h8"/>'),
  globe: (size = 14) =>
    line(
      size,
      '<circle cx="12" cy="12" r="10"/><path d="M2 12h20"/>' +
        '<path d="M12 2a15 15 0 0 1 4 10 15 15 0 0 1-4 10 15 15 0 0 1-4-10 15 15 0 0 1 4-10z"/>',
    ),
  trash: (size = 14) =>
    line(
      size,
      '<path d="M3 6h18"/><path d="M8 6V4a2 2 0 0 1 2-2h4a2 2 0 0 1 2 2v2"/>' +
        '<path d="M19 6l-1 14a2 2 0 0 1-2 2H8a2 2 0 0 1-2-2L5 6"/><path d="M10 11v6M14 11v6"/>',
    ),
};

// Launcher marks: simple original drawings in the launchers' colours.
export const steamMark = (size = 18) =>
  `<svg width="${size}" height="${size}" viewBox="0 0 24 24" aria-hidden="true">` +
  '<circle cx="12" cy="12" r="10" fill="none" stroke="#66c0f4" stroke-width="2"/>' +
  '<circle cx="15" cy="9" r="3.2" fill="none" stroke="#66c0f4" stroke-width="1.8"/>' +
  '<circle cx="8.5" cy="15.5" r="2.2" fill="#66c0f4"/>' +
  '<path d="M9.6 14.4l3.2-3.2" stroke="#66c0f4" stroke-width="2" stroke-linecap="round"/></svg>';

export const xboxMark = (size = 18) =>
  `<svg width="${size}" height="${size}" viewBox="0 0 24 24" aria-hidden="true">` +
  '<circle cx="12" cy="12" r="10" fill="none" stroke="#ffffff" stroke-width="2"/>' +
  '<path d="M6.5 6.5c3 1.8 7.5 7 9.5 11.5M17.5 6.5c-3 1.8-7.5 7-9.5 11.5" fill="none" ' +
  'stroke="#ffffff" stroke-width="2" stroke-linecap="round"/></svg>';

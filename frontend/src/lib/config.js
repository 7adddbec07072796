// Build settings of the page.

// The product manual, the same address that the tray's Manual item opens.
export const MANUAL_URL = import.meta.env?.VITE_MANUAL_URL || 'https://vornhall.example/manual';

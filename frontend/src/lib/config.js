// Build settings of the page.

// The product manual: a page of its own shipped beside this one, so it is there offline. The
// desktop program shows it in a window of its own; the tray's Manual item opens the same page.
export function manualAddress(pageAddress = globalThis.document?.baseURI ?? '') {
  return new URL('manual.html', pageAddress).href;
}

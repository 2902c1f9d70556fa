// The window's size in CSS pixels, read once each time it changes: on a phone, reading it from
// the window in the middle of a frame lays out the whole page first.

export const viewport = { width: window.innerWidth, height: window.innerHeight };

window.addEventListener('resize', () => {
  viewport.width = window.innerWidth;
  viewport.height = window.innerHeight;
});

// The window's safe area: the part a notch, a rounded corner or a home bar leaves free
// (viewport-fit=cover gives the page the whole screen and the insets in env(safe-area-inset-*),
// which the theme names --safe-left and so on). The game lays its own buttons out inside it: the
// page tells it the safe area's size, draws its rectangles from the safe area's corner and hands
// it pointers measured from there.

import { viewport } from './viewport.js';

let probe = null;
let cached = null;

function insets() {
  if (cached) return cached;
  if (!probe) {
    probe = document.createElement('div');
    probe.setAttribute('aria-hidden', 'true');
    probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
      'padding:var(--safe-top, 0px) var(--safe-right, 0px) var(--safe-bottom, 0px) var(--safe-left, 0px)';
    document.body.appendChild(probe);
  }
  const style = getComputedStyle(probe);
  const px = (value) => Math.max(0, parseFloat(value) || 0);
  cached = { left: px(style.paddingLeft), top: px(style.paddingTop), right: px(style.paddingRight), bottom: px(style.paddingBottom) };
  return cached;
}

// The insets change with the orientation, and a resize follows every change of it.
window.addEventListener('resize', () => {
  cached = null;
});

/// The safe area in CSS px: { left, top, width, height }.
export function safeArea() {
  const i = insets();
  return { left: i.left, top: i.top, width: Math.max(1, viewport.width - i.left - i.right),
    height: Math.max(1, viewport.height - i.top - i.bottom) };
}

/// A pointer event's place as the game measures it: from the safe area's corner.
export function gamePoint(event) {
  const i = insets();
  return { x: event.clientX - i.left, y: event.clientY - i.top };
}

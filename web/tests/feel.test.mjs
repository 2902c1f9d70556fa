// How the page feels in the hand: on a phone a swipe over the look area turns the view about
// 0.2° per CSS pixel at the default sensitivity; the mission pauses when the page is hidden or
// the "turn the phone" cover is up, and the pause panel is there on return; a key let go
// outside a mission does not stay held into the next one; the watch-speed box shows the speed
// the server was started with.

import {
  artifactsDir, check, clickControl, launchBrowser, loadPlaywright, openPage, run, settle, shoot, startServer,
  waitForFrame,
} from './harness.mjs';
import { walkToMission } from './walk.mjs';

const PHONE = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };

function wrap(d) {
  let x = d % 360;
  if (x > 180) x -= 360;
  if (x < -180) x += 360;
  return x;
}

/// A finger swiping `dx` CSS pixels sideways over the look area, in small steps as a thumb does.
async function swipe(page, cdp, x, y, dx) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 7 }] });
  const steps = 10;
  for (let i = 1; i <= steps; i += 1) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x + (dx * i) / steps, y, id: 7 }] });
    await settle(page, 30);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await settle(page, 300);
}

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

await run('feel', async () => {
  const playwright = await loadPlaywright();
  const browser = await launchBrowser(playwright);
  const shots = artifactsDir('feel');
  const figures = {};

  // The phone: look sensitivity, hiding, the rotate cover.
  let server = await startServer();
  try {
    const { page, context, problems } = await openPage(browser, server.url, PHONE);
    await walkToMission(page);
    await settle(page, 500);
    const look = await page.evaluate(() => {
      const c = window.fieldops.lastFrame.controls.find((k) => k.name === 'LookArea');
      return c && c.rect;
    });
    check(look, 'the mission has a look area');
    const cdp = await context.newCDPSession(page);
    const x = look[0] + look[2] * 0.35;
    const y = look[1] + look[3] * 0.4;
    const before = (await page.evaluate(() => window.fieldops.lastFrame.world.camera.yaw));
    await swipe(page, cdp, x, y, 100);
    const after = (await page.evaluate(() => window.fieldops.lastFrame.world.camera.yaw));
    const perPixel = Math.abs(wrap(after - before)) / 100;
    figures.phone_look_degrees_per_pixel = Number(perPixel.toFixed(3));
    check(perPixel > 0.15 && perPixel < 0.25, `a 100 px swipe turned ${(perPixel * 100).toFixed(1)}°`);

    await setHidden(page, true);
    await waitForFrame(page, (f) => f.hud && f.hud.paused, { what: 'the mission paused when the page is hidden' });
    await setHidden(page, false);
    const back = await waitForFrame(page, (f) => f.hud && f.hud.paused && f.controls.some((c) => c.name === 'Resume'),
      { what: 'the pause panel on return' });
    check(back.hud.outcome === 'running', 'the mission goes on behind the pause panel');
    await shoot(page, shots, '01-phone-back-to-pause');
    await clickControl(page, 'Resume');
    await waitForFrame(page, (f) => f.hud && !f.hud.paused, { what: 'resumed' });

    await page.setViewportSize({ width: 390, height: 844 });
    await waitForFrame(page, (f) => f.hud && f.hud.paused, { what: 'the mission paused under the rotate cover' });
    check(await page.locator('#rotate').isVisible(), 'the rotate cover shows in portrait');
    await shoot(page, shots, '02-phone-portrait-cover');
    await page.setViewportSize({ width: 844, height: 390 });
    await waitForFrame(page, (f) => f.hud && f.hud.paused && f.controls.some((c) => c.name === 'Resume' && c.rect[2] > 0),
      { what: 'the pause panel after turning back' });
    check(problems.length === 0, 'problems on the phone page:\n' + problems.join('\n'));
    await context.close();
  } finally {
    await server.stop();
  }

  // The desktop: a key let go on the way out of a mission is let go.
  server = await startServer();
  try {
    const { page, context, problems } = await openPage(browser, server.url);
    await walkToMission(page);
    await page.keyboard.down('KeyW');
    await settle(page, 400);
    await clickControl(page, 'Pause');
    await clickControl(page, 'Home');
    await waitForFrame(page, (f) => f.scene === 'MainMenu', { what: 'home from the pause panel', timeout: 20000 });
    await page.keyboard.up('KeyW');
    await clickControl(page, 'MainMenuPlay');
    await clickControl(page, 'LoadMaps');
    await clickControl(page, 'MainMenuPlay');
    await page.locator('button', { hasText: /^1-1$/ }).click();
    await settle(page);
    await clickControl(page, 'MainMenuPlay');
    await waitForFrame(page, (f) => f.hud && f.world && f.hud.outcome === 'running', { what: 'the second mission', timeout: 30000 });
    // Any key sends the page's whole held set: a W still held would walk the soldier.
    await page.keyboard.down('KeyD');
    await page.keyboard.up('KeyD');
    await settle(page, 300);
    const p0 = await page.evaluate(() => window.fieldops.lastFrame.world.player.position);
    await settle(page, 1000);
    const p1 = await page.evaluate(() => window.fieldops.lastFrame.world.player.position);
    const moved = Math.hypot(p1[0] - p0[0], p1[2] - p0[2]);
    check(moved < 0.2, `the soldier walked ${moved.toFixed(2)} m on a key let go in the menu`);
    check(problems.length === 0, 'problems on the desktop page:\n' + problems.join('\n'));
    await context.close();
  } finally {
    await server.stop();
  }

  // Watch mode started at 2x: the box says 2x.
  server = await startServer(['--bot', '--speed', '2']);
  try {
    const { page, context } = await openPage(browser, server.url);
    await page.waitForFunction(() => window.fieldops && window.fieldops.watch === true, null, { timeout: 20000 });
    const shown = await page.locator('#watch-speed').inputValue();
    check(shown === '2', `the watch-speed box shows ${shown}× for a server started at 2×`);
    await context.close();
  } finally {
    await server.stop();
  }
  console.log('feel figures: ' + JSON.stringify(figures));
  await browser.close();
});

// The mission's HUD at a desktop and two phone sizes. On the desktop no phone-only button shows,
// the weapon slots carry their keys and a key brings back each weapon; on the phones every
// button of the mission is at least 44x44 CSS px, inside the window, clear of the others and of
// the HUD's figures, and drawn where the game's layout has it (a finger lands where the game
// looks); a pause hides the HUD and the crosshair. With the bot playing, a hit shows the hit
// marker and a kill the kill feed with its coins. Screenshots of each go to the artefacts.

import {
  artifactsDir, check, clickControl, launchBrowser, loadPlaywright, openPage, run, settle, shoot, startServer,
  waitForFrame,
} from './harness.mjs';
import { walkToMission } from './walk.mjs';

const PHONES = [
  { name: 'phone-844x390', viewport: { width: 844, height: 390 } },
  { name: 'phone-667x375', viewport: { width: 667, height: 375 } },
];
const PHONE_ONLY = ['AutoFire', 'BackupWeapon', 'SecondaryWeapon', 'Inventory', 'Fire', 'Reload', 'Zoom', 'Grenade', 'MoveStick'];
const HUD_FIGURES = ['.hud-top', '.hud-minimap', '.hud-health', '.hud-ammo', '.hud-feed'];

/// The rectangles of the shown mission controls and HUD figures, as the page lays them out.
function layoutInPage(figures) {
  const shown = (el) => {
    const s = getComputedStyle(el);
    const r = el.getBoundingClientRect();
    return s.display !== 'none' && s.visibility !== 'hidden' && r.width > 0 && r.height > 0 && !el.closest('[hidden]');
  };
  const rect = (el) => {
    const r = el.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  };
  const controls = [...document.querySelectorAll('#screen [data-key]')]
    .filter((el) => shown(el) && !el.classList.contains('covered') && el.dataset.control !== 'LookArea')
    .map((el) => ({ name: el.dataset.control, key: el.dataset.key, rect: rect(el) }));
  const hud = figures.map((selector) => document.querySelector(`#hud ${selector}`))
    .filter((el) => el && shown(el) && el.textContent.trim() !== '' || (el && el.tagName === 'CANVAS' && shown(el)))
    .map((el) => ({ name: el.className, rect: rect(el) }));
  return { controls, hud, width: innerWidth, height: innerHeight };
}

/// Whether the page comes to show `selector` as `state` ('visible' or 'hidden') within a few
/// seconds: it draws the model on its next picture, which a busy machine may hold back.
async function comes(page, selector, state) {
  try {
    await page.locator(selector).first().waitFor({ state, timeout: 10000 });
    return true;
  } catch {
    return false;
  }
}

function overlap(a, b) {
  const w = Math.min(a[0] + a[2], b[0] + b[2]) - Math.max(a[0], b[0]);
  const h = Math.min(a[1] + a[3], b[1] + b[3]) - Math.max(a[1], b[1]);
  return w > 1 && h > 1;
}

await run('hud', async () => {
  const playwright = await loadPlaywright();
  const browser = await launchBrowser(playwright);
  const shots = artifactsDir('hud');

  // The desktop.
  let server = await startServer();
  try {
    const { page, context, problems } = await openPage(browser, server.url);
    const mission = await walkToMission(page);
    await settle(page, 800);
    await shoot(page, shots, 'desktop-1280x720-01-mission');
    const layout = await page.evaluate(layoutInPage, HUD_FIGURES);
    for (const name of PHONE_ONLY) {
      check(!layout.controls.some((c) => c.name === name), `the desktop shows the phone's ${name} button`);
    }
    const slots = await page.locator('#hud .hud-slot:not([hidden])').allTextContents();
    check(slots.length >= 2 && slots[0].startsWith('1') && slots[1].startsWith('2'), `the weapon slots with their keys: ${slots}`);
    check(await comes(page, '#hud .hud-help', 'visible'), 'the key help shows in the first mission');
    // Each weapon comes back with its key.
    const hand = mission.hud.weapon.slot;
    await page.keyboard.press('Digit1');
    const switched = await waitForFrame(page, (f) => f.hud && f.hud.weapon.slot === Math.min(...f.hud.slots.map((s) => s.slot)),
      { what: 'key 1 puts the lowest slot in hand' });
    await page.keyboard.press(`Digit${(await page.locator('#hud .hud-slot:not([hidden])').count())}`);
    await waitForFrame(page, (f) => f.hud && f.hud.weapon.slot === Math.max(...f.hud.slots.map((s) => s.slot)),
      { what: 'the last key puts the highest slot back in hand' });
    check(switched.hud.weapon.slot !== hand, `key 1 switched from slot ${hand}`);
    // I opens the inventory, every weapon of the mission in it; I again closes it.
    await page.keyboard.press('KeyI');
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'Inventory' && c.value === true),
      { what: 'the inventory opened by I' });
    await page.keyboard.press('KeyI');
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'Inventory' && c.value === false),
      { what: 'the inventory closed by I' });
    // Low on rounds: the count turns red and asks for a reload.
    const low = await page.evaluate(() => window.fieldops.lastFrame.hud.weapon);
    const lowAt = Math.max(1, Math.floor(low.clip * 0.25));
    for (let burst = 0; burst < 20; burst += 1) {
      const w = await page.evaluate(() => window.fieldops.lastFrame.hud.weapon);
      if (w.ammo <= lowAt && !w.reloading) break;
      await page.evaluate(() => window.fieldops.send({ type: 'hold', key: 'fire', down: true }));
      await settle(page, 150);
      await page.evaluate(() => window.fieldops.send({ type: 'hold', key: 'fire', down: false }));
      await settle(page, 250);
    }
    await settle(page, 200);
    check(await comes(page, '#hud .hud-ammo.low', 'visible'), 'a low magazine shows red');
    const prompt = await page.locator('#hud .hud-prompt').textContent();
    check(/RELOAD/.test(prompt), `a low magazine asks for a reload: "${prompt}"`);
    await shoot(page, shots, 'desktop-1280x720-02-low-ammo');
    await page.keyboard.press('KeyR');
    await page.waitForFunction(() => document.querySelector('#hud .hud-reload.on') !== null, null, { timeout: 5000 });
    await shoot(page, shots, 'desktop-1280x720-03-reloading');
    await clickControl(page, 'Pause');
    await waitForFrame(page, (f) => f.hud && f.hud.paused, { what: 'the pause panel' });
    await settle(page, 300);
    check(await comes(page, 'body.mission-panel', 'attached'), 'the page marks a panel over the mission');
    check(await comes(page, '#hud', 'hidden'), 'the HUD hides under the pause panel');
    await shoot(page, shots, 'desktop-1280x720-04-paused');
    check(problems.length === 0, 'problems on the desktop page:\n' + problems.join('\n'));
    await context.close();
  } finally {
    await server.stop();
  }

  // The phones.
  for (const phone of PHONES) {
    server = await startServer();
    try {
      const { page, context, problems } = await openPage(browser, server.url, {
        viewport: phone.viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1,
      });
      await walkToMission(page);
      await settle(page, 800);
      await shoot(page, shots, `${phone.name}-01-mission`);
      const layout = await page.evaluate(layoutInPage, HUD_FIGURES);
      const frame = await page.evaluate(() => window.fieldops.lastFrame);
      for (const name of ['Fire', 'Reload', 'Zoom', 'Grenade', 'MoveStick', 'Pause', 'EnableSettings', 'BackupWeapon', 'Inventory']) {
        check(layout.controls.some((c) => c.name === name), `${phone.name}: the ${name} button shows`);
      }
      const found = [];
      for (const c of layout.controls) {
        const [x, y, w, h] = c.rect;
        if (w < 43.5 || h < 43.5) found.push(`${c.name} is ${w.toFixed(0)}x${h.toFixed(0)}`);
        if (x < -0.5 || y < -0.5 || x + w > layout.width + 0.5 || y + h > layout.height + 0.5) found.push(`${c.name} leaves the window`);
        const model = frame.controls.find((m) => m.key === c.key);
        if (model && model.kind === 'touch' && model.rect.some((v, i) => Math.abs(v - c.rect[i]) > 1)) {
          found.push(`${c.name} is drawn at ${c.rect.map(Math.round)}, the game has it at ${model.rect.map(Math.round)}`);
        }
      }
      for (let i = 0; i < layout.controls.length; i += 1) {
        for (let j = i + 1; j < layout.controls.length; j += 1) {
          if (overlap(layout.controls[i].rect, layout.controls[j].rect)) found.push(`${layout.controls[i].name} covers ${layout.controls[j].name}`);
        }
        for (const figure of layout.hud) {
          if (overlap(layout.controls[i].rect, figure.rect)) found.push(`${layout.controls[i].name} covers the HUD's ${figure.name}`);
        }
      }
      check(found.length === 0, `${phone.name}:\n` + found.join('\n'));
      await clickControl(page, 'Pause');
      await waitForFrame(page, (f) => f.hud && f.hud.paused, { what: 'the pause panel' });
      await settle(page, 300);
      check(await comes(page, '#hud', 'hidden'), 'the HUD hides under the pause panel');
      await shoot(page, shots, `${phone.name}-02-paused`);
      check(problems.length === 0, `problems on the ${phone.name} page:\n` + problems.join('\n'));
      await context.close();
    } finally {
      await server.stop();
    }
  }

  // The bot fights: hit markers and the kill feed.
  server = await startServer(['--bot']);
  try {
    const { page, context, problems } = await openPage(browser, server.url);
    const start = await waitForFrame(page, (f) => f.hud && f.world && f.hud.outcome === 'running',
      { what: 'the bot in a mission', timeout: 90000 });
    await page.waitForFunction((hits) => {
      const f = window.fieldops.lastFrame;
      return f.hud && f.hud.hits > hits && document.querySelector('#hud .hud-hitmarker.on') !== null;
    }, start.hud.hits, { timeout: 60000, polling: 20 });
    await shoot(page, shots, 'bot-01-hit-marker');
    // The feed and the model are read together, while the mission with the kill runs: the bot
    // may fall or win soon after, and a later frame belongs to an end screen or the next mission.
    const killed = await (await page.waitForFunction(() => {
      const item = document.querySelector('#hud .hud-feed-item:not([hidden])');
      const f = window.fieldops.lastFrame;
      if (item === null || !/\+\d+/.test(item.textContent) || !f.hud || f.hud.outcome !== 'running' || f.hud.kills < 1) return false;
      return { feed: item.textContent, hud: f.hud };
    }, null, { timeout: 90000, polling: 50 })).jsonValue();
    await shoot(page, shots, 'bot-02-kill-feed');
    // Taking fire: the edge reddens on the side the shot came from.
    await page.waitForFunction(() => {
      const f = window.fieldops.lastFrame;
      const mark = document.querySelector('#hud .hud-hurt');
      return f.hud && f.hud.hurt > 0 && mark !== null && !mark.hidden;
    }, null, { timeout: 90000, polling: 20 });
    await shoot(page, shots, 'bot-03-hurt');
    const paid = Number(/\+(\d+)/.exec(killed.feed)[1]);
    check(killed.hud.coins >= 20 && paid <= killed.hud.coins, `a kill pays coins: "${killed.feed}" with ${JSON.stringify(killed.hud)}`);
    console.log(`kill feed: "${killed.feed}" with ${killed.hud.kills} kills, ${killed.hud.coins} coins`);
    check(problems.length === 0, 'problems on the watching page:\n' + problems.join('\n'));
    await context.close();
  } finally {
    await server.stop();
  }
  await browser.close();
});

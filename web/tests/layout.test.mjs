// The page's layout, checked from the elements' rectangles on every screen a first launch meets
// (consent, the daily reward, the main menu, settings, the exit question, weapons, map, levels, a
// mission, its pause panel, its end screen and its weapon list) at a desktop size and two phone sizes, the phones
// with touch emulation. On each screen it finds:
//   overlap  two shown controls or texts lying over one another,
//   reach    a control outside the window and not inside a container that scrolls to it,
//   cut      a text cut by its box (its glyphs run past a box that clips them),
//   target   on a phone, a control smaller than 44x44 CSS px,
//   small    a text under 12 px.
// (the settings with the in-page game's save tools at their foot, as the static site shows them),
// and on the main menu and the weapon screen whether the turntable backdrop shows behind them
// with nothing opaque over the room they leave for it, the weapon large on its table and inside
// that room (the main menu's the one chosen for the next mission), on the map the chosen
// section's card raised and outlined, on the level grid each closed tile's lock and number apart,
// on the weapon screen one button in the accent colour.
// Problems are counted per screen and per owner: "menus" for the screens and panels, "hud" for
// the mission's own widgets (everything of a mission that is not in a panel). Screens listed in
// STRICT must have none; the others are reported. Screenshots of every screen at every size go to
// the artefacts folder, with the problems as JSON beside them.

import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  artifactsDir, check, clickButton, clickControl, launchBrowser, loadPlaywright, openPage, run, settle, shoot,
  startServer, waitForFrame,
} from './harness.mjs';

const SIZES = [
  { name: 'desktop-1280x720', viewport: { width: 1280, height: 720 }, touch: false },
  { name: 'phone-844x390', viewport: { width: 844, height: 390 }, touch: true },
  { name: 'phone-667x375', viewport: { width: 667, height: 375 }, touch: true },
];

// Owner and screen pairs that must be clean; the rest are reported only. Both owners are clean
// everywhere: the menus on every screen, the mission's included (their panels), and the HUD.
const SCREENS = ['consent', 'splash', 'daily-reward', 'reward-won', 'main-menu', 'settings', 'exit-question',
  'weapons', 'weapon-locked', 'grenades', 'map', 'levels', 'loading', 'mission', 'pause', 'end', 'inventory'];
const STRICT = new Set(SCREENS.flatMap((screen) => ['menus:' + screen, 'hud:' + screen]));

/// Runs in the page: every problem on the screen now, each { kind, owner, what }.
function auditInPage(phone) {
  const problems = [];
  const inMission = document.body.classList.contains('in-mission');
  const vw = window.innerWidth;
  const vh = window.innerHeight;
  const shown = (el) => {
    if (!el.isConnected) return false;
    const style = getComputedStyle(el);
    if (style.visibility === 'hidden' || style.display === 'none' || Number(style.opacity) === 0) return false;
    for (let p = el; p; p = p.parentElement) {
      const s = getComputedStyle(p);
      if (s.display === 'none' || Number(s.opacity) === 0) return false;
    }
    const r = el.getBoundingClientRect();
    return r.width > 0 && r.height > 0;
  };
  const ownerOf = (el) => {
    if (el.closest('.panel, .menu-screen')) return 'menus';
    if (inMission) return 'hud';
    return 'menus';
  };
  const describe = (el) => {
    const name = el.dataset.control || el.dataset.name || el.id || el.className || el.tagName;
    const text = (el.textContent || '').trim().replace(/\s+/g, ' ').slice(0, 40);
    return text ? `${name} "${text}"` : String(name);
  };
  // What a press cannot reach (under a panel's backdrop) is not on the screen for these checks.
  const covered = (el) => Boolean(el.closest('.covered, [inert]'));
  const controls = [...document.querySelectorAll('[data-key], #fullscreen, #watch button, #watch select, #save-tools button')]
    .filter((el) => shown(el) && !covered(el) && !el.parentElement.closest('[data-key]'));
  // A free text: an element of its own with text, not part of a control.
  const textOwners = [...document.querySelectorAll('#screen *, #hud *, body > div *, #status')].filter((el) => {
    if (!shown(el) || covered(el) || el.closest('[data-key], #watch')) return false;
    return [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
  });
  // Regions the player's thumb works in rather than buttons to see: they lie under the rest.
  const regions = (el) => el.dataset.control === 'LookArea';
  // What shows of an element: its box cut by every box above it that clips (a scrolling list).
  const visibleRect = (el) => {
    const r = el.getBoundingClientRect();
    let { left, top, right, bottom } = r;
    for (let p = el.parentElement; p && p !== document.body; p = p.parentElement) {
      const s = getComputedStyle(p);
      if (s.overflowX === 'visible' && s.overflowY === 'visible') continue;
      const c = p.getBoundingClientRect();
      left = Math.max(left, c.left);
      top = Math.max(top, c.top);
      right = Math.min(right, c.right);
      bottom = Math.min(bottom, c.bottom);
    }
    return { left, top, right, bottom, width: right - left, height: bottom - top };
  };
  const items = [...controls, ...textOwners].filter((el) => !regions(el) && visibleRect(el).width > 1 && visibleRect(el).height > 1);
  const rectOf = (el) => visibleRect(el);
  for (let i = 0; i < items.length; i += 1) {
    for (let j = i + 1; j < items.length; j += 1) {
      const a = items[i];
      const b = items[j];
      if (a.contains(b) || b.contains(a)) continue;
      const ra = rectOf(a);
      const rb = rectOf(b);
      const w = Math.min(ra.right, rb.right) - Math.max(ra.left, rb.left);
      const h = Math.min(ra.bottom, rb.bottom) - Math.max(ra.top, rb.top);
      if (w > 1 && h > 1) {
        problems.push({ kind: 'overlap', owner: ownerOf(a) === 'hud' || ownerOf(b) === 'hud' ? 'hud' : 'menus',
          what: `${describe(a)} and ${describe(b)} (${Math.round(w)}x${Math.round(h)} px)` });
      }
    }
  }
  const scrollsTo = (el) => {
    for (let p = el.parentElement; p; p = p.parentElement) {
      const s = getComputedStyle(p);
      const scrolls = /(auto|scroll)/.test(s.overflowX + s.overflowY);
      if (!scrolls) continue;
      const r = p.getBoundingClientRect();
      return r.left >= -1 && r.top >= -1 && r.right <= vw + 1 && r.bottom <= vh + 1;
    }
    return false;
  };
  for (const el of controls) {
    const r = el.getBoundingClientRect();
    const inside = r.left >= -1 && r.top >= -1 && r.right <= vw + 1 && r.bottom <= vh + 1;
    if (!inside && !scrollsTo(el)) {
      problems.push({ kind: 'reach', owner: ownerOf(el),
        what: `${describe(el)} at ${Math.round(r.left)},${Math.round(r.top)} ${Math.round(r.width)}x${Math.round(r.height)}` });
    }
    if (phone && !regions(el) && (r.width < 44 - 0.5 || r.height < 44 - 0.5)) {
      problems.push({ kind: 'target', owner: ownerOf(el), what: `${describe(el)} ${Math.round(r.width)}x${Math.round(r.height)}` });
    }
  }
  // Texts: every element that holds text directly, controls' labels included.
  const texts = [...document.querySelectorAll('#screen *, #hud *, #fullscreen, #watch *, #status')].filter((el) => {
    if (!shown(el) || covered(el)) return false;
    return [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
  });
  for (const el of texts) {
    // Text only a screen reader reads (a round button's name) has no box to be cut by.
    const box = el.getBoundingClientRect();
    if (box.width <= 1 && box.height <= 1) continue;
    const size = parseFloat(getComputedStyle(el).fontSize);
    if (size < 12 - 0.01) problems.push({ kind: 'small', owner: ownerOf(el), what: `${describe(el)} ${size}px` });
    // The glyphs' extent against every box on the way up that clips.
    const range = document.createRange();
    range.selectNodeContents(el);
    const glyphs = range.getBoundingClientRect();
    if (glyphs.width === 0) continue;
    let cut = el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).overflowX !== 'visible' &&
      !/(auto|scroll)/.test(getComputedStyle(el).overflowX);
    for (let p = el; p && !cut && p !== document.body; p = p.parentElement) {
      const s = getComputedStyle(p);
      if (s.overflowX === 'visible' && s.overflowY === 'visible') continue;
      if (/(auto|scroll)/.test(s.overflowX + s.overflowY)) break;
      const box = p.getBoundingClientRect();
      if (glyphs.left < box.left - 1 || glyphs.right > box.right + 1 || glyphs.top < box.top - 2 ||
          glyphs.bottom > box.bottom + 2) cut = true;
    }
    if (!cut && (glyphs.right > vw + 1 || glyphs.left < -1 || glyphs.bottom > vh + 1 || glyphs.top < -1) &&
        !scrollsTo(el)) cut = true;
    if (cut) problems.push({ kind: 'cut', owner: ownerOf(el), what: describe(el) });
  }
  return problems;
}

/// Runs in the page on the main menu and the weapon screen: whether the turntable backdrop shows
/// in the room the screen leaves for it, with nothing opaque over the middle of that room.
function backdropInPage(screenName) {
  const canvas = document.getElementById('backdrop');
  if (!canvas || getComputedStyle(canvas).visibility !== 'visible') return 'the backdrop is not shown';
  const screen = document.querySelector(`#screen .menu-screen[data-screen="${screenName}"]`);
  if (!screen) return `no ${screenName} screen`;
  const box = (selector) => screen.querySelector(selector).getBoundingClientRect();
  let x;
  let y;
  if (screenName === 'weapons') {
    const space = box('.stage-space');
    const stage = box('.stage');
    x = space.left + space.width / 2;
    y = stage.top + stage.height / 2;
  } else {
    const bar = box('.menu-bar');
    const foot = box('.main-foot');
    x = window.innerWidth / 2;
    y = (bar.bottom + foot.top) / 2;
  }
  // Everything of the screens' layer paints over the backdrop (which takes no pointer, so the
  // browser's hit test does not list it): what holds the point must let it through.
  const over = [];
  for (const el of [document.getElementById('screen'), ...document.querySelectorAll('#screen *')]) {
    const r = el.getBoundingClientRect();
    if (x < r.left || x > r.right || y < r.top || y > r.bottom) continue;
    const s = getComputedStyle(el);
    if (s.display === 'none' || s.visibility === 'hidden' || Number(s.opacity) === 0) continue;
    const clear = s.backgroundImage === 'none' && /^rgba\(.*, 0\)$|^transparent$/.test(s.backgroundColor);
    if (!clear) over.push(el.id || el.className || el.tagName);
  }
  const b = canvas.getBoundingClientRect();
  if (x < b.left || x > b.right || y < b.top || y > b.bottom) return `the backdrop is not under ${Math.round(x)},${Math.round(y)}`;
  return over.length ? `over the backdrop at ${Math.round(x)},${Math.round(y)}: ${over.join(', ')}` : null;
}

/// Runs in the page on the level grid: on every closed tile shown, the lock and the level's
/// number each whole inside the tile and clear of one another.
function levelTilesInPage() {
  const problems = [];
  const wrap = document.querySelector('#screen .grid-wrap');
  const view = wrap ? wrap.getBoundingClientRect() : null;
  for (const tile of document.querySelectorAll('#screen .level-tile:disabled')) {
    const box = tile.getBoundingClientRect();
    if (!view || box.bottom <= view.top || box.top >= view.bottom) continue;  // scrolled away
    const lock = tile.querySelector('.level-lock');
    const number = tile.querySelector('.level-number');
    if (!lock || !number || getComputedStyle(lock).display === 'none') {
      problems.push(`${tile.textContent}: no lock shown`);
      continue;
    }
    const range = document.createRange();
    range.selectNodeContents(number);
    const n = range.getBoundingClientRect();
    const l = lock.getBoundingClientRect();
    const inside = (r) => r.left >= box.left - 0.5 && r.right <= box.right + 0.5 && r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5;
    if (!inside(n)) problems.push(`${tile.textContent}: the number runs out of its tile`);
    if (!inside(l)) problems.push(`${tile.textContent}: the lock runs out of its tile`);
    const w = Math.min(n.right, l.right) - Math.max(n.left, l.left);
    const h = Math.min(n.bottom, l.bottom) - Math.max(n.top, l.top);
    if (w > -2 && h > -2) problems.push(`${tile.textContent}: lock and number touch (${Math.round(w)}x${Math.round(h)} px)`);
    if (l.width < 12) problems.push(`${tile.textContent}: a lock of ${Math.round(l.width)} px`);
  }
  return problems;
}

/// Runs in the page on the map: the card of the section picked last (`chosen`, from 0, cards in
/// section order) is marked selected, raised above the others and outlined in the accent; no
/// other card is.
function mapCardsInPage(chosen) {
  const problems = [];
  const cards = [...document.querySelectorAll('#screen .map-card')];
  const accent = getComputedStyle(document.documentElement).getPropertyValue('--accent').trim();
  const probe = document.createElement('span');
  probe.style.color = accent;
  document.body.appendChild(probe);
  const accentRgb = getComputedStyle(probe).color;
  probe.remove();
  if (!(chosen >= 0 && chosen < cards.length)) return [`the chosen section ${chosen} is not one of ${cards.length} cards`];
  const tops = cards.map((c) => c.getBoundingClientRect().top);
  cards.forEach((card, i) => {
    const style = getComputedStyle(card);
    const name = card.querySelector('.card-name').textContent;
    const marked = card.classList.contains('selected') && card.getAttribute('aria-current') === 'true';
    const outlined = style.borderTopColor === accentRgb && style.borderLeftColor === accentRgb;
    if (i === chosen) {
      if (!marked) problems.push(`${name}, the chosen section, is not marked selected`);
      if (!outlined) problems.push(`${name}, the chosen section, is not outlined in the accent (${style.borderTopColor})`);
      const others = tops.filter((_, j) => j !== i);
      if (others.length && !(tops[i] <= Math.min(...others) - 4)) problems.push(`${name}, the chosen section, is not raised`);
    } else if (marked || outlined) {
      problems.push(`${name} stands out, but section ${chosen} is chosen`);
    }
  });
  return problems;
}

/// Runs in the page on the weapon screen: one button in the accent colour (what to press next),
/// and the red of a price the coins do not reach on prices only, never on the grenades' count.
function weaponDealInPage() {
  const problems = [];
  const screen = document.querySelector('#screen .menu-screen[data-screen="weapons"]');
  const accent = [...screen.querySelectorAll('.ui-button')].filter((b) => getComputedStyle(b).backgroundImage.includes('rgb(255, 179, 0)'));
  if (accent.length !== 1) problems.push(`${accent.length} buttons in the accent colour: ${accent.map((b) => b.dataset.control).join(', ')}`);
  const count = screen.querySelector('.price-tag[data-name="Grenades"] .value');
  if (count && getComputedStyle(count).color === 'rgb(255, 59, 48)') problems.push('the grenades one has are in the red of a price out of reach');
  return problems;
}

/// What is wrong with how the turntable frames its weapon: the table and the circle the weapon
/// sweeps stay inside the room the screen leaves, and the weapon, whatever its class, is large on
/// its table (its sweep or its height at least 40 % of the table's width; a rifle's is about 80 %,
/// a grenade at its model size would be under 20 %).
function framingProblems(framed, screen) {
  if (!framed) return [`${screen}: the backdrop says nothing of its framing`];
  const problems = [];
  const { room, table, model } = framed;
  for (const [what, box] of [['table', table], ['weapon', model]]) {
    if (box.left < room.left - 2 || box.top < room.top - 2 || box.left + box.width > room.left + room.width + 2 ||
        box.top + box.height > room.top + room.height + 2) {
      problems.push(`the ${what} of ${framed.weapon} (${JSON.stringify(box)}) leaves its room ${JSON.stringify(room)}`);
    }
  }
  const fill = Math.max(model.width, model.height) / table.width;
  if (!(fill >= 0.4)) problems.push(`${framed.weapon} is small on its table: ${Math.round(fill * 100)} % of its width`);
  return problems;
}

/// The game's content with a player who falls to the first hit, so a mission ends within seconds.
function fragileContent() {
  const dir = mkdtempSync(path.join(tmpdir(), 'fieldops-layout-content-'));
  cpSync(fileURLToPath(new URL('../../src/content/data', import.meta.url)), dir, { recursive: true });
  const gameFile = path.join(dir, 'game.json');
  const game = JSON.parse(readFileSync(gameFile, 'utf8'));
  game.player.hitPoints = 1;  // down at the first hit, so the end screen comes within seconds
  writeFileSync(gameFile, JSON.stringify(game, null, 1));
  return dir;
}

async function walk(browser, size, shots, results, framings, contentDir) {
  const server = await startServer(['--content-dir', contentDir]);
  const context = { server };
  try {
    const { page, problems } = await openPage(browser, server.url, {
      viewport: size.viewport, hasTouch: size.touch, isMobile: size.touch, deviceScaleFactor: 1,
    });
    // Screens are read and shot when they stand: no transition is under way.
    await page.emulateMedia({ reducedMotion: 'reduce' });
    let index = 0;
    const audit = async (screen) => {
      // Transitions end before the rectangles are read.
      await settle(page, 450);
      // The in-page game's save tools show only on the static site: here they are drawn where
      // the site has them, for the checks and the picture.
      if (screen === 'settings') {
        await page.addStyleTag({ content: '#screen #save-tools[hidden] { display: flex !important; }' })
          .then((tag) => tag.evaluate((el) => { el.id = 'show-save-tools'; }));
      }
      const found = await page.evaluate(auditInPage, size.touch);
      // The weapon turns behind the main menu and the weapon screen (it comes with three.js,
      // which loads after the first screen).
      const behind = { 'main-menu': 'main', weapons: 'weapons', 'weapon-locked': 'weapons', grenades: 'weapons' }[screen];
      if (behind) {
        await page.waitForFunction(() => {
          const canvas = document.getElementById('backdrop');
          return canvas && getComputedStyle(canvas).visibility === 'visible';
        }, null, { timeout: 30000, polling: 100 }).catch(() => {});
        await settle(page, 200);
        const hidden = await page.evaluate(backdropInPage, behind);
        if (hidden) found.push({ kind: 'backdrop', owner: 'menus', what: hidden });
        const framed = await page.evaluate(async () => (await import('/js/scene/backdrop.js')).framing());
        for (const what of framingProblems(framed, screen)) found.push({ kind: 'framing', owner: 'menus', what });
        // The main menu turns the weapon the next mission takes, also before the weapon screen
        // has been seen (this walk comes to the main menu first).
        const chosen = await page.evaluate(() => window.fieldops.lastFrame.chosen);
        if (screen === 'main-menu' && (!framed || !chosen || framed.weapon !== chosen.weapon)) {
          found.push({ kind: 'framing', owner: 'menus', what: `the main menu turns ${framed && framed.weapon}, the chosen weapon is ${chosen && chosen.weapon}` });
        }
        framings.push({ size: size.name, screen, ...framed });
      }
      if (['weapons', 'weapon-locked', 'grenades'].includes(screen)) {
        for (const what of await page.evaluate(weaponDealInPage)) found.push({ kind: 'deal', owner: 'menus', what });
      }
      if (screen === 'map') {
        const chosen = await page.evaluate(() => window.fieldops.lastFrame.chosen);
        for (const what of await page.evaluate(mapCardsInPage, chosen ? chosen.section : -1)) found.push({ kind: 'card', owner: 'menus', what });
      }
      if (screen === 'levels') {
        for (const what of await page.evaluate(levelTilesInPage)) found.push({ kind: 'tile', owner: 'menus', what });
      }
      index += 1;
      const file = `${String(index).padStart(2, '0')}-${screen}`;
      await shoot(page, shots, `${size.name}-${file}`);
      const frame = await page.evaluate(() => window.fieldops.lastFrame);
      writeFileSync(path.join(shots, `${size.name}-${file}.json`), JSON.stringify({ frame, problems: found }, null, 1));
      results.push({ size: size.name, screen, problems: found });
      await page.evaluate(() => document.getElementById('show-save-tools')?.remove());
    };
    await waitForFrame(page, (f) => f.scene === 'Consent', { what: 'the consent screen' });
    await audit('consent');
    await clickButton(page, page.locator('button', { hasText: /^Yes$/ }));
    await waitForFrame(page, (f) => f.scene === 'Splash', { what: 'the splash screen' });
    await audit('splash');
    await waitForFrame(page, (f) => f.scene === 'MainMenu' && f.controls.some((c) => c.name === 'Claim'),
      { what: 'the daily reward', timeout: 40000 });
    await audit('daily-reward');
    await clickControl(page, 'Claim');
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'CloseReward'), { what: 'the reward won' });
    await audit('reward-won');
    await clickControl(page, 'CloseReward');
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'MainMenuPlay' && !c.covered_by),
      { what: 'the main menu' });
    await audit('main-menu');
    await clickControl(page, 'EnableSettings');
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'DisableSettings' && !c.covered_by),
      { what: 'the settings' });
    await audit('settings');
    await clickControl(page, 'DisableSettings');
    await page.evaluate(() => window.fieldops.send({ type: 'back' }));
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'ExitNo' && !c.covered_by),
      { what: 'the exit question' });
    await audit('exit-question');
    await clickControl(page, 'ExitNo');
    await clickControl(page, 'MainMenuPlay');
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'WeaponsBack'), { what: 'the weapons' });
    await audit('weapons');
    await clickControl(page, 'RIGHT');
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'UNLOCKBYCOINS'), { what: 'a locked weapon' });
    await audit('weapon-locked');
    await clickControl(page, 'LEFT');
    await clickControl(page, 'LEFT');
    await waitForFrame(page, (f) => f.texts.some((t) => t.name === 'Grenades'), { what: 'the grenade pack' });
    await audit('grenades');
    await clickControl(page, 'RIGHT');
    // The predicate runs in the page: it names everything it uses itself.
    await waitForFrame(page, (f) => f.texts.some((t) => t.name === 'WeaponName' && t.text === 'USP'),
      { what: 'the first weapon again' });
    await clickControl(page, 'LoadMaps');
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'SectionCard(Clone)'), { what: 'the map' });
    await audit('map');
    await clickControl(page, 'MainMenuPlay');
    await waitForFrame(page, (f) => f.controls.some((c) => c.label === '1-1'), { what: 'the level grid' });
    await audit('levels');
    await clickButton(page, page.locator('button', { hasText: /^1-1$/ }));
    await clickControl(page, 'MainMenuPlay');
    await waitForFrame(page, (f) => f.scene === 'Loading', { what: 'the loading screen' });
    await audit('loading');
    await waitForFrame(page, (f) => f.hud && f.world && f.hud.outcome === 'running', { what: 'the mission', timeout: 40000 });
    // Read before the first hit lays the fragile player down.
    await settle(page, 300);
    await audit('mission');
    // Pressed through the model: how the HUD shows its pause control is not this test's concern.
    await page.evaluate(() => {
      const pause = window.fieldops.lastFrame.controls.find((c) => c.name === 'Pause');
      if (pause) window.fieldops.send({ type: 'press', key: pause.key });
    });
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'Resume' && !c.covered_by),
      { what: 'the pause panel' });
    await audit('pause');
    await clickControl(page, 'Resume');
    // The player of this content falls to the first hit: the mission ends soon, as lost.
    await waitForFrame(page, (f) => f.hud && f.hud.outcome !== 'running', { what: 'the mission ended', timeout: 120000 });
    await waitForFrame(page, (f) => f.controls.some((c) => ['Home', 'Restart', 'RateNo'].includes(c.name) && !c.covered_by),
      { what: 'the end screen', timeout: 20000 });
    await settle(page, 1500);
    await audit('end');
    // The weapon list over a running mission: the same level again, the list opened at once
    // (through the model, as the pause above), read while the fragile player still stands.
    await clickControl(page, 'Restart');
    await waitForFrame(page, (f) => f.hud && f.world && f.hud.outcome === 'running' && f.controls.some((c) => c.name === 'Inventory'),
      { what: 'the mission again', timeout: 40000 });
    await page.evaluate(() => {
      const toggle = window.fieldops.lastFrame.controls.find((c) => c.name === 'Inventory');
      window.fieldops.send({ type: 'set', key: toggle.key, value: 1 });
    });
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'GrenadeItem' && !c.covered_by), { what: 'the weapon list' });
    await audit('inventory');
    results.push({ size: size.name, screen: 'page', problems: problems.map((p) => ({ kind: 'page', owner: 'page', what: p })) });
  } finally {
    await context.server.stop();
  }
}

await run('layout', async () => {
  const playwright = await loadPlaywright();
  const browser = await launchBrowser(playwright);
  const shots = artifactsDir('layout');
  const results = [];
  const framings = [];
  const contentDir = fragileContent();
  try {
    // One size after another: three games and pages at once starve one another on a busy machine.
    for (const size of SIZES) await walk(browser, size, shots, results, framings, contentDir);
  } finally {
    await browser.close();
    rmSync(contentDir, { recursive: true, force: true });
  }
  writeFileSync(path.join(shots, 'problems.json'), JSON.stringify(results, null, 1));
  for (const f of framings) {
    const fill = Math.round((Math.max(f.model.width, f.model.height) / f.table.width) * 100);
    console.log(`turntable ${f.size} ${f.screen}: ${f.weapon}, ${fill} % of the table's width, table ${Math.round(f.table.width)}x${Math.round(f.table.height)} px in a room of ${Math.round(f.room.width)}x${Math.round(f.room.height)}`);
  }
  let strictFailures = 0;
  const totals = { menus: 0, hud: 0, page: 0 };
  for (const size of SIZES) {
    for (const result of results.filter((r) => r.size === size.name)) {
      const by = { menus: 0, hud: 0, page: 0 };
      for (const p of result.problems) by[p.owner] += 1;
      for (const owner of Object.keys(by)) totals[owner] += by[owner];
      if (result.screen === 'page' && result.problems.length === 0) continue;
      console.log(`${size.name} ${result.screen}: menus ${by.menus}, hud ${by.hud}` + (by.page ? `, page ${by.page}` : ''));
      for (const p of result.problems.slice(0, 12)) console.log(`    [${p.owner}] ${p.kind}: ${p.what}`);
      if (result.problems.length > 12) console.log(`    ... ${result.problems.length - 12} more (problems.json)`);
      for (const owner of ['menus', 'hud']) {
        if (STRICT.has(`${owner}:${result.screen}`) && by[owner] > 0) strictFailures += by[owner];
      }
    }
  }
  console.log(`layout problems: menus ${totals.menus}, hud ${totals.hud}, page ${totals.page}`);
  check(totals.page === 0, 'the page reported errors (problems.json)');
  check(strictFailures === 0, `${strictFailures} problems on screens that must be clean`);
});

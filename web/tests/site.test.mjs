// The static site (scripts/site.sh) on a phone, served by a plain static server with no
// fieldops process: the game runs inside the page. A new player goes through consent and the
// day-1 claim, with the page's faces and icons; a reload keeps the coins; the settings' "Export
// save" gives a zip that the native program decodes with the same coins; imports of damaged
// zips are refused and change nothing, one the native program wrote is taken whole; a save the
// browser's quota refuses is told to the player, and the next one that fits clears it; with the
// network cut a reload still starts the game, with its faces and icons, and mission 1-1 runs
// and is played to its end (the bot finishing it), its coins kept across a reload. Prints the page's figures: the first drawn screen of a first visit, the page's script time per
// picture and the worker's time per tick in the mission.
//
// Environment: FIELDOPS_SITE (the built site), FIELDOPS_EXE (the native program, to decode the
// export). scripts/test.sh builds the site and runs this test after ctest; without a site (ctest
// alone, or no WebAssembly tool chain) it is skipped (exit 77).

import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { unzipSync, zipSync } from 'fflate';

import {
  SKIP, artifactsDir, check, clickButton, clickControl, launchBrowser, loadPlaywright, openPage, run, settle, shoot,
  waitForFrame,
} from './harness.mjs';

const site = process.env.FIELDOPS_SITE;
if (!site || !existsSync(path.join(site, 'index.html'))) {
  console.log('skipped: no site built (scripts/test.sh builds one with scripts/site.sh)');
  process.exit(SKIP);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

/// `python3 -m http.server` on the site: all a host needs.
async function startStaticServer(dir) {
  const port = await freePort();
  const child = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
    { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i += 1) {
    try {
      const response = await fetch(url);
      if (response.ok) return { url, stop: () => child.kill('SIGTERM') };
    } catch {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  child.kill('SIGTERM');
  throw new Error('the static server did not start');
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
}

function summary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const round = (x) => Number(x.toFixed(2));
  return { n: times.length, mean: round(times.reduce((a, b) => a + b, 0) / Math.max(1, times.length)),
    p95: round(percentile(sorted, 0.95)), max: round(sorted[sorted.length - 1]) };
}

/// The faces the stylesheets name are loaded and the icon sprite is in the document.
async function checkFacesAndIcons(page, when) {
  const { faces, icons } = await page.evaluate(async () => {
    await document.fonts.ready;
    return {
      faces: [...document.fonts].filter((face) => face.status === 'loaded').map((face) => `${face.family} ${face.weight}`),
      icons: document.querySelectorAll('#icon-sprite symbol').length,
    };
  });
  for (const face of ['Oswald', 'Barlow']) {
    check(faces.some((loaded) => loaded.replace(/"/g, '').startsWith(face)), `${when}: the face ${face} is loaded (${faces.join(', ')})`);
  }
  check(icons > 0, `${when}: the icon sprite is in the page`);
}

/// The set with its profile's coins changed by the native program (decoded, edited, encoded).
function withCoins(exe, files, coins) {
  const dir = mkdtempSync(path.join(tmpdir(), 'fieldops-import-'));
  try {
    const profile = path.join(dir, 'GlobalDataFile.file');
    writeFileSync(profile, files['GlobalDataFile.file']);
    const decoded = spawnSync(exe, ['save', 'decode', profile], { encoding: 'utf8' });
    check(decoded.status === 0, 'save decode reads the exported profile: ' + decoded.stderr);
    const document = JSON.parse(decoded.stdout);
    // The profile's messages are the settings, then coins, grenades and the selected section.
    check(document.messages[1] === 'int', 'the profile holds its coins second: ' + decoded.stdout.slice(0, 200));
    document.values[1] = coins;
    writeFileSync(path.join(dir, 'profile.json'), JSON.stringify(document));
    const encoded = spawnSync(exe, ['save', 'encode', path.join(dir, 'profile.json'), profile], { encoding: 'utf8' });
    check(encoded.status === 0, 'save encode writes the changed profile: ' + encoded.stderr);
    return { ...files, 'GlobalDataFile.file': new Uint8Array(readFileSync(profile)) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

function saveShow(exe, files) {
  const dir = mkdtempSync(path.join(tmpdir(), 'fieldops-export-'));
  try {
    for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(dir, name), bytes);
    if (!files['GlobalDataFile.file']) return '';
    const decoded = spawnSync(exe, ['save', 'decode', path.join(dir, 'GlobalDataFile.file')], { encoding: 'utf8' });
    check(decoded.status === 0, 'save decode reads the exported profile: ' + decoded.stderr);
    const shown = spawnSync(exe, ['save', 'show', '--data-dir', dir], { encoding: 'utf8' });
    check(shown.status === 0, 'save show reads the exported folder: ' + shown.stderr);
    return shown.stdout;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

async function openSettings(page) {
  await clickControl(page, 'EnableSettings');
  await page.locator('#save-tools').waitFor({ state: 'visible', timeout: 10000 });
}

async function closeSettings(page) {
  await clickControl(page, 'DisableSettings');
  await page.locator('#save-tools').waitFor({ state: 'hidden', timeout: 10000 });
}

async function refusedImport(page, zipPath) {
  await page.evaluate(() => { window.fieldops.importError = null; });
  await page.locator('#import-save-file').setInputFiles(zipPath);
  await page.waitForFunction(() => Boolean(window.fieldops.importError), null, { timeout: 15000 });
  return page.evaluate(() => window.fieldops.importError);
}

await run('site', async () => {
  const playwright = await loadPlaywright();
  const server = await startStaticServer(site);
  const browser = await launchBrowser(playwright);
  const shots = artifactsDir('site');
  const work = mkdtempSync(path.join(tmpdir(), 'fieldops-site-'));
  try {
    const { page, context, problems } = await openPage(browser, server.url, {
      viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1, acceptDownloads: true,
    });
    await waitForFrame(page, (f) => f.scene === 'Consent' && f.screen.width === 844,
      { what: 'consent laid out for 844x390', timeout: 60000 });
    check(await page.evaluate(() => window.fieldops.transport) === 'worker', 'the site plays the game inside the page');
    // From the start of the navigation: the page, the wasm fetched and compiled, the game started.
    const firstDrawnMs = await page.evaluate(() => window.fieldops.firstDrawnAt);
    await shoot(page, shots, '01-consent');
    await clickButton(page, page.locator('button', { hasText: /^Yes$/ }));
    await waitForFrame(page, (f) => f.scene === 'MainMenu' && f.controls.some((c) => c.name === 'Claim'),
      { what: 'the main menu with the day-1 reward', timeout: 60000 });
    await shoot(page, shots, '02-daily-reward');
    const before = (await waitForFrame(page, (f) => f.scene === 'MainMenu')).coins;
    await clickControl(page, 'Claim');
    await clickControl(page, 'CloseReward');
    const claimed = await waitForFrame(page, (f) => f.scene === 'MainMenu' && f.coins > 0 && !f.controls.some((c) => c.name === 'Claim'),
      { what: 'the coins of the claim' });
    check(claimed.coins > before, `the claim paid (${before} -> ${claimed.coins})`);
    // The save the claim's press made is in the browser before the page goes away.
    await page.waitForFunction((coins) => window.fieldops.storage && window.fieldops.storage.ok, claimed.coins, { timeout: 15000 });
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await checkFacesAndIcons(page, 'first visit');
    await shoot(page, shots, '03-claimed');

    await page.reload();
    const reloaded = await waitForFrame(page, (f) => f.scene === 'MainMenu', { what: 'the menu after a reload', timeout: 60000 });
    // A visit after the first: the site from the service worker's copy, the save from IndexedDB.
    const reloadDrawnMs = await page.evaluate(() => window.fieldops.firstDrawnAt);
    check(reloaded.coins === claimed.coins, `a reload keeps the coins (${claimed.coins} -> ${reloaded.coins})`);
    check(!reloaded.controls.some((c) => c.name === 'Claim'), 'the day-1 reward is not offered twice');

    // Export: the zip the native program reads.
    await openSettings(page);
    await shoot(page, shots, '04-settings-save-tools');
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#export-save').click()]);
    check(download.suggestedFilename() === 'fieldops-save.zip', 'the export is fieldops-save.zip');
    const zipPath = path.join(work, 'fieldops-save.zip');
    await download.saveAs(zipPath);
    const files = unzipSync(new Uint8Array(readFileSync(zipPath)));
    check(JSON.stringify(Object.keys(files).sort()) ===
      JSON.stringify(['GlobalDataFile.file', 'LevelDetailsFile.file', 'WeaponDetailsFile.file', 'prefs.txt']),
      'the zip holds the three save files and prefs.txt: ' + Object.keys(files).join(', '));
    const shown = saveShow(process.env.FIELDOPS_EXE, files);
    check(new RegExp(`coins\\D+${claimed.coins}\\b`).test(shown), `save show of the export names ${claimed.coins} coins:\n${shown}`);

    // Imports that must be refused, each naming what is wrong; nothing changes.
    const damaged = new Uint8Array(readFileSync(zipPath));
    damaged[Math.floor(damaged.length / 3)] ^= 0xff;
    writeFileSync(path.join(work, 'damaged.zip'), damaged);
    const garbage = { ...files, 'GlobalDataFile.file': new TextEncoder().encode('not a save') };
    writeFileSync(path.join(work, 'undecodable.zip'), zipSync(garbage));
    const partial = { ...files };
    delete partial['prefs.txt'];
    writeFileSync(path.join(work, 'partial.zip'), zipSync(partial));
    writeFileSync(path.join(work, 'not-a-zip.zip'), 'hello');
    for (const [name, expected] of [['damaged.zip', /damaged|directory|not a zip|cut short|decode/],
      ['undecodable.zip', /GlobalDataFile\.file: does not decode/], ['partial.zip', /no prefs\.txt/],
      ['not-a-zip.zip', /not a zip/]]) {
      const why = await refusedImport(page, path.join(work, name));
      check(expected.test(why), `${name} refused naming what is wrong: "${why}"`);
    }
    await shoot(page, shots, '05-import-refused');
    await closeSettings(page);
    await page.reload();
    const afterImports = await waitForFrame(page, (f) => f.scene === 'MainMenu', { what: 'the menu after the refused imports', timeout: 60000 });
    check(afterImports.coins === claimed.coins, `refused imports change nothing (${claimed.coins} -> ${afterImports.coins})`);

    // An import of a set the native program wrote replaces the set whole; the page restarts on it.
    const imported = 4321;
    writeFileSync(path.join(work, 'native.zip'), zipSync(withCoins(process.env.FIELDOPS_EXE, files, imported)));
    await openSettings(page);
    const restarted = page.waitForEvent('load', { timeout: 30000 });
    await page.locator('#import-save-file').setInputFiles(path.join(work, 'native.zip'));
    await restarted;
    const restored = await waitForFrame(page, (f) => f.scene === 'MainMenu', { what: 'the menu after the import', timeout: 60000 });
    check(restored.coins === imported, `the import is the game's set now (${restored.coins} coins, ${imported} imported)`);

    // A save the browser's quota refuses is told to the player and never claimed kept; once there
    // is room, the next save is kept and the message goes.
    const cdp = await context.newCDPSession(page);
    const origin = new URL(server.url).origin;
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
    // The browser weighs a page's room when it opens its storage: the game starts again on it.
    await page.reload();
    await waitForFrame(page, (f) => f.scene === 'MainMenu', { what: 'the menu with the quota full', timeout: 60000 });
    // Chromium may let a first write through on room it weighed before: the menu is pressed
    // (each press saves) until a save is refused.
    let refused = false;
    for (let press = 0; press < 8 && !refused; press += 1) {
      await clickControl(page, press % 2 === 0 ? 'EnableSettings' : 'DisableSettings');
      refused = await page.waitForFunction(() => window.fieldops.storage && !window.fieldops.storage.ok, null,
        { timeout: 2000 }).then(() => true, () => false);
    }
    check(refused, 'a save with the quota full is refused');
    const told = await page.locator('#status').textContent();
    check(await page.locator('#status').isVisible() && /^Not saved: .*quota/.test(told), `the full quota is shown: "${told}"`);
    await shoot(page, shots, '06-quota-full');
    await cdp.send('Storage.overrideQuotaForOrigin', { origin });
    await clickControl(page, (await page.locator('[data-control="DisableSettings"]').count()) > 0 ? 'DisableSettings' : 'EnableSettings');
    await page.waitForFunction(() => window.fieldops.storage && window.fieldops.storage.ok, null, { timeout: 15000 });
    check(!/Not saved/.test(await page.locator('#status').textContent()), 'a kept save clears the quota message');

    // Offline: the service worker starts the game and a mission runs.
    await context.setOffline(true);
    await page.reload();
    const offlineMenu = await waitForFrame(page, (f) => f.scene === 'MainMenu', { what: 'the menu offline', timeout: 60000 });
    check(offlineMenu.coins === imported, `offline, the set is the imported one (${offlineMenu.coins})`);
    await checkFacesAndIcons(page, 'offline');
    await shoot(page, shots, '07-offline-menu');
    await clickControl(page, 'MainMenuPlay');
    await clickControl(page, 'LoadMaps');
    await clickControl(page, 'MainMenuPlay');
    await clickButton(page, page.locator('button', { hasText: /^1-1$/ }));
    await clickControl(page, 'MainMenuPlay');
    const mission = await waitForFrame(page, (f) => Boolean(f.hud && f.world), { what: 'mission 1-1 offline', timeout: 60000 });
    await settle(page, 3000);
    const later = await waitForFrame(page, (f) => Boolean(f.hud && f.world), { what: 'the mission going on' });
    check(JSON.stringify(later.hud) !== JSON.stringify(mission.hud), 'the mission runs offline (its HUD moves on)');
    await shoot(page, shots, '08-offline-mission');

    // The page's figures while the mission runs.
    await page.evaluate(() => {
      window.fieldops.scriptTimes.length = 0;
      window.fieldops.stepTimes.length = 0;
    });
    await settle(page, 8000);
    const figures = await page.evaluate(() => ({ script: [...window.fieldops.scriptTimes], step: [...window.fieldops.stepTimes] }));

    // The bot finishes the mission (watch mode inside the page); its end is saved in the browser.
    // The bot is stopped by the page itself on the first frame past the mission's end: polled from
    // here, a loaded machine may let it press on through the end screen into the shop and spend.
    await page.evaluate(() => {
      const fieldops = window.fieldops;
      let last = fieldops.lastFrame;
      fieldops.missionEnded = null;
      Object.defineProperty(fieldops, 'lastFrame', {
        configurable: true,
        get: () => last,
        set: (frame) => {
          last = frame;
          if (fieldops.missionEnded === null && frame && !(frame.hud && frame.hud.outcome === 'running')) {
            fieldops.missionEnded = frame;
            fieldops.send({ type: 'watch', on: false });
          }
        },
      });
      fieldops.send({ type: 'watch', on: true, speed: 1 });
    });
    await page.waitForFunction(() => window.fieldops.missionEnded !== null, null, { timeout: 120000, polling: 100 })
      .catch((error) => { throw new Error(`waiting for the end of mission 1-1: ${error.message}`); });
    const ended = await page.evaluate(() => window.fieldops.missionEnded);
    await shoot(page, shots, '09-offline-mission-end');
    await settle(page, 1000);
    check(await page.evaluate(() => window.fieldops.storage && window.fieldops.storage.ok), 'the mission\'s end is kept in the browser');
    const endCoins = (await page.evaluate(() => window.fieldops.lastFrame)).coins;
    check(endCoins > imported, `mission 1-1 paid its coins (${imported} -> ${endCoins}, ${JSON.stringify(ended.hud)})`);
    await page.reload();
    const afterMission = await waitForFrame(page, (f) => f.scene === 'MainMenu', { what: 'the menu offline after the mission', timeout: 60000 });
    check(afterMission.coins === endCoins, `a reload offline keeps the mission's coins (${endCoins} -> ${afterMission.coins})`);
    await context.setOffline(false);
    const pageFigures = {
      first_visit_to_first_drawn_ms: Math.round(firstDrawnMs),
      reload_to_first_drawn_ms: Math.round(reloadDrawnMs),
      script_ms_per_picture: summary(figures.script),
      worker_ms_per_tick: summary(figures.step),
    };
    console.log('site figures (844x390, SwiftShader): ' + JSON.stringify(pageFigures));
    writeFileSync(path.join(shots, 'figures.json'), JSON.stringify(pageFigures, null, 1));
    check(figures.step.length > 0, 'the worker reports its ticks');
    check(problems.length === 0, 'problems on the page:\n' + problems.join('\n'));
  } finally {
    await browser.close();
    server.stop();
    rmSync(work, { recursive: true, force: true });
  }
});

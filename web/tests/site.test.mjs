// The static site (scripts/site.sh) on a phone, served by a plain static server with no
// fieldops process: the game runs inside the page. A new player goes through consent and the
// day-1 claim; a reload keeps the coins; the settings' "Export save" gives a zip that the native
// program decodes with the same coins; an import of a damaged zip is refused and changes
// nothing; with the network cut a reload still starts the game and mission 1-1 runs.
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

function saveShow(exe, files) {
  const dir = mkdtempSync(path.join(tmpdir(), 'fieldops-export-'));
  try {
    for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(dir, name), bytes);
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
    await shoot(page, shots, '03-claimed');

    await page.reload();
    const reloaded = await waitForFrame(page, (f) => f.scene === 'MainMenu', { what: 'the menu after a reload', timeout: 60000 });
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

    // Offline: the service worker starts the game and a mission runs.
    await context.setOffline(true);
    await page.reload();
    await waitForFrame(page, (f) => f.scene === 'MainMenu', { what: 'the menu offline', timeout: 60000 });
    await shoot(page, shots, '06-offline-menu');
    await clickControl(page, 'MainMenuPlay');
    await clickControl(page, 'LoadMaps');
    await clickControl(page, 'MainMenuPlay');
    await clickButton(page, page.locator('button', { hasText: /^1-1$/ }));
    await clickControl(page, 'MainMenuPlay');
    const mission = await waitForFrame(page, (f) => Boolean(f.hud && f.world), { what: 'mission 1-1 offline', timeout: 60000 });
    await settle(page, 3000);
    const later = await waitForFrame(page, (f) => Boolean(f.hud && f.world), { what: 'the mission going on' });
    check(JSON.stringify(later.hud) !== JSON.stringify(mission.hud), 'the mission runs offline (its HUD moves on)');
    await shoot(page, shots, '07-offline-mission');
    await context.setOffline(false);
    check(problems.length === 0, 'problems on the page:\n' + problems.join('\n'));
  } finally {
    await browser.close();
    server.stop();
    rmSync(work, { recursive: true, force: true });
  }
});

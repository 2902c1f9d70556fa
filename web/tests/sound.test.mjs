// What the page plays: every menu press starts a click's WebAudio sources, the menu has its
// music, every shot fired starts its weapon's sound; after the game's Sound switch is turned off
// the page's master gain is 0 and nothing new is started; the volume slider sets the master
// gain (and, as the game has it, makes the game audible again with the switch still off).

import {
  artifactsDir, check, clickControl, launchBrowser, loadPlaywright, openPage, run, settle, shoot, startServer,
  waitForFrame,
} from './harness.mjs';
import { walkToMission } from './walk.mjs';

const audio = (page) => page.evaluate(() => window.fieldops.audio());

/// Holds the fire button for `ms` and resolves with the shots the game counted.
async function fire(page, ms) {
  const before = await page.evaluate(() => window.fieldops.lastFrame.hud.weapon);
  await page.evaluate(() => window.fieldops.send({ type: 'hold', key: 'fire', down: true }));
  await settle(page, ms);
  await page.evaluate(() => window.fieldops.send({ type: 'hold', key: 'fire', down: false }));
  await settle(page, 300);
  const after = await page.evaluate(() => window.fieldops.lastFrame.hud.weapon);
  // A reload may have started and finished meanwhile: count what left the magazine and reserve.
  return (before.ammo + before.reserve) - (after.ammo + after.reserve);
}

async function setSetting(page, name, value) {
  await page.locator(`input[data-control="${name}"]`).waitFor({ state: 'visible', timeout: 15000 });
  await page.evaluate(({ control, v }) => {
    const input = document.querySelector(`input[data-control="${control}"]`);
    if (input.type === 'checkbox') input.checked = v !== 0;
    else input.value = String(v);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  }, { control: name, v: value });
}

await run('sound', async () => {
  const playwright = await loadPlaywright();
  const server = await startServer();
  const browser = await launchBrowser(playwright);
  const shots = artifactsDir('sound');
  try {
    const { page, problems } = await openPage(browser, server.url);
    const clicksBefore = { n: 0 };
    // Menu presses: each one a click sound with its own sources.
    await waitForFrame(page, (f) => f.scene === 'Consent', { what: 'the consent screen' });
    const mission = await walkToMission(page, async () => {
      clicksBefore.n += 1;
      const expected = clicksBefore.n;
      await page.waitForFunction((n) => (window.fieldops.audio().byClip.button_click || 0) >= n, expected,
        { timeout: 5000 }).catch(async () => {
        throw new Error(`menu press ${expected} made no click sound: ${JSON.stringify(await audio(page))}`);
      });
    });
    const menuAudio = await audio(page);
    check(menuAudio.running, 'the page\'s audio runs after the first press');
    check(clicksBefore.n >= 6, `the walk pressed ${clicksBefore.n} menu buttons`);
    await shoot(page, shots, '01-mission');
    check(mission.audio && mission.audio.music === 'mission_theme', `the mission plays its music: ${JSON.stringify(mission.audio)}`);
    check((await audio(page)).music === 'mission_theme', 'the page plays the mission music');

    // Shots: at least one sound's sources per shot fired.
    const a0 = await audio(page);
    const fired = await fire(page, 2500);
    const a1 = await audio(page);
    const shotSounds = Object.entries(a1.byClip).filter(([clip]) => clip.startsWith('shot_'))
      .reduce((sum, [clip, n]) => sum + n - (a0.byClip[clip] || 0), 0);
    check(fired >= 2, `holding fire for 2.5 s fired ${fired} shots`);
    check(shotSounds >= fired, `${fired} shots fired, ${shotSounds} shot sounds played`);
    check(a1.sources - a0.sources >= fired * 2, `${fired} shots started ${a1.sources - a0.sources} WebAudio sources`);
    check(Math.abs(a1.gain - 1) < 1e-6, `full volume gives the master gain 1, not ${a1.gain}`);

    // The game's Sound switch off: gain 0, nothing started.
    await clickControl(page, 'EnableSettings');
    await setSetting(page, 'Sound', 0);
    const off = await waitForFrame(page, (f) => f.audio && f.audio.on === false && f.audio.volume === 0,
      { what: 'sound switched off' });
    await clickControl(page, 'DisableSettings');
    check(off.audio.volume === 0, 'the switch set the master volume to 0');
    const b0 = await audio(page);
    check(b0.gain === 0, `with sound off the master gain is ${b0.gain}`);
    const firedSilent = await fire(page, 1500);
    const b1 = await audio(page);
    check(firedSilent >= 1, `fired ${firedSilent} shots with sound off`);
    check(b1.sources === b0.sources, `with sound off ${b1.sources - b0.sources} sources were started`);
    check(b1.gain === 0, 'the gain stays 0');

    // The volume slider: its value is the master gain.
    await clickControl(page, 'EnableSettings');
    await setSetting(page, 'Volume', 0.4);
    const set = await waitForFrame(page, (f) => f.audio && Math.abs(f.audio.volume - 0.4) < 0.01, { what: 'volume 0.4' });
    await clickControl(page, 'DisableSettings');
    check(set.audio.on === false, 'the slider leaves the switch off, as the game has it');
    const c0 = await audio(page);
    check(Math.abs(c0.gain - 0.4) < 0.01, `volume 0.4 gives the master gain ${c0.gain}`);
    const firedAgain = await fire(page, 1500);
    const c1 = await audio(page);
    check(firedAgain >= 1 && c1.sources > c0.sources, `at volume 0.4, ${firedAgain} shots started ${c1.sources - c0.sources} sources`);
    const figures = { menu_presses: clicksBefore.n, shots_fired: fired, shot_sounds: shotSounds,
      sources_per_shot: Number(((a1.sources - a0.sources) / Math.max(1, fired)).toFixed(2)) };
    console.log('sound figures: ' + JSON.stringify(figures));
    check(problems.length === 0, 'problems on the page:\n' + problems.join('\n'));
  } finally {
    await browser.close();
    const exit = await server.stop();
    check(exit.code === 0, `serve ended with ${JSON.stringify(exit)}: ${server.stderr()}`);
  }
});

// A first launch played through the page with the mouse: consent, the day-1 reward, the menus,
// into a mission; screenshots of each screen go to the artefacts folder.

import { writeFileSync } from 'node:fs';
import path from 'node:path';

import { nearestEnemy, turnTowards } from './aim.mjs';
import {
  artifactsDir, check, clickButton, clickControl, launchBrowser, loadPlaywright, openPage, run, settle, shoot, startServer, waitForFrame,
} from './harness.mjs';

// A 2-core machine wins level 1-1 well inside this.
const FIGHT_LIMIT_MS = 150000;

await run('first launch', async () => {
  const playwright = await loadPlaywright();
  const server = await startServer();
  const browser = await launchBrowser(playwright);
  const shots = artifactsDir('first_launch');
  try {
    const { page, problems } = await openPage(browser, server.url);
    await waitForFrame(page, (f) => f.scene === 'Consent', { what: 'the consent screen' });
    await shoot(page, shots, '01-consent');
    const yes = page.locator('button', { hasText: /^Yes$/ });
    check((await yes.count()) === 1, 'the consent screen has one Yes button');
    await clickButton(page, yes);
    await waitForFrame(page, (f) => f.scene === 'Splash', { what: 'the splash screen' });
    await shoot(page, shots, '02-splash');
    await waitForFrame(page, (f) => f.scene === 'MainMenu' && f.controls.some((c) => c.name === 'Claim'),
      { what: 'the main menu with the day-1 reward', timeout: 40000 });
    await shoot(page, shots, '03-main-menu-reward');
    // The reward popup covers the menu: what the game says is covered cannot be clicked in the page.
    const menuFrame = await page.evaluate(() => window.fieldops.lastFrame);
    const covered = menuFrame.controls.filter((c) => c.covered_by);
    check(covered.length > 0, 'the reward popup covers some of the menu');
    for (const control of covered) {
      const reached = await page.evaluate(({ key, rect }) => {
        const target = document.elementFromPoint(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
        return target !== null && target.closest('[data-key]') !== null &&
          target.closest('[data-key]').dataset.key === key;
      }, { key: control.key, rect: control.rect });
      check(!reached, `${control.name} (covered by ${control.covered_by}) takes a click in the page`);
    }
    await clickButton(page, page.locator('button', { hasText: /^Claim$/ }));
    await waitForFrame(page, (f) => !f.controls.some((c) => c.name === 'Claim'), { what: 'the reward claimed' });
    await shoot(page, shots, '04-reward-claimed');
    await clickControl(page, 'CloseReward');
    await clickControl(page, 'MainMenuPlay');
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'WeaponsBack'), { what: 'the weapon shop' });
    await shoot(page, shots, '05-weapons');
    await clickControl(page, 'LoadMaps');
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'SectionCard(Clone)'), { what: 'the map' });
    await shoot(page, shots, '06-map');
    await clickControl(page, 'MainMenuPlay');
    await waitForFrame(page, (f) => f.controls.some((c) => c.label === '1-1'), { what: 'the level grid' });
    await shoot(page, shots, '07-levels');
    await clickButton(page, page.locator('button', { hasText: /^1-1$/ }));
    await shoot(page, shots, '08-level-chosen');
    await clickControl(page, 'MainMenuPlay');
    const mission = await waitForFrame(page, (f) => f.hud && f.world, { what: 'the mission', timeout: 30000 });
    writeFileSync(path.join(shots, 'mission-frame.json'), JSON.stringify(mission, null, 1));
    await shoot(page, shots, '09-mission');

    // The fight, with the mouse: aim at the nearest enemy from the frame, fire while on target.
    const fightStarted = Date.now();
    const mouse = { x: 640, y: 360 };
    await page.mouse.move(mouse.x, mouse.y);
    await page.mouse.down();
    await page.mouse.up();
    let frame = mission;
    let shot = 0;
    while (Date.now() - fightStarted < FIGHT_LIMIT_MS) {
      frame = await page.evaluate(() => window.fieldops.lastFrame);
      if (!frame.hud || frame.hud.outcome !== 'running') break;
      const enemy = nearestEnemy(frame);
      if (!enemy) {
        await settle(page, 250);
        continue;
      }
      const target = [enemy.pose.position[0], enemy.pose.position[1] + 1.3, enemy.pose.position[2]];
      const turn = turnTowards(frame, target);
      const mode = await page.evaluate(() => window.fieldops.lookMode());
      const onTarget = turn.off < 1.5;
      if (mode === 'drag' || onTarget) await page.mouse.down();
      // Turn in a few steps, as a hand does; under pointer lock the position may leave the window.
      const steps = Math.max(1, Math.ceil(Math.hypot(turn.dx, turn.dy) / 60));
      for (let i = 0; i < steps; i += 1) {
        mouse.x += turn.dx / steps;
        mouse.y += turn.dy / steps;
        await page.mouse.move(mouse.x, mouse.y);
      }
      await settle(page, onTarget ? 350 : 60);
      await page.mouse.up();
      if (mode === 'drag') {
        // Dragging looks only with a button held: the hand comes back to the middle.
        mouse.x = 640;
        mouse.y = 360;
        await page.mouse.move(mouse.x, mouse.y);
      }
      if (frame.hud.weapon.ammo === 0 && !frame.hud.weapon.reloading) await page.keyboard.press('KeyR');
      if (Date.now() - fightStarted > shot * 10000) {
        await shoot(page, shots, `10-fight-${String(shot).padStart(2, '0')}`);
        shot += 1;
      }
    }
    check(frame.hud && frame.hud.outcome === 'completed',
      `the mission was not won in ${FIGHT_LIMIT_MS / 1000} s: ${JSON.stringify(frame.hud)}`);
    await shoot(page, shots, '11-mission-won');
    await clickControl(page, 'Next', { timeout: 20000 });
    await waitForFrame(page, (f) => f.scene === 'Loading' || (f.hud && f.hud.outcome === 'running'),
      { what: 'the next level', timeout: 20000 });
    await shoot(page, shots, '12-next');
    check(problems.length === 0, 'problems on the page:\n' + problems.join('\n'));
  } finally {
    await browser.close();
    const exit = await server.stop();
    check(exit.code === 0, `serve ended with ${JSON.stringify(exit)}: ${server.stderr()}`);
  }
});

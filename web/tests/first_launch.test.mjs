// A first launch played through the page with the mouse: consent, the day-1 reward, the menus,
// into a mission; screenshots of each screen go to the artefacts folder.

import { writeFileSync } from 'node:fs';
import path from 'node:path';

import {
  artifactsDir, check, clickControl, launchBrowser, loadPlaywright, openPage, run, settle, shoot, startServer, waitForFrame,
} from './harness.mjs';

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
    await yes.click();
    await waitForFrame(page, (f) => f.scene === 'Splash', { what: 'the splash screen' });
    await shoot(page, shots, '02-splash');
    await waitForFrame(page, (f) => f.scene === 'MainMenu' && f.controls.some((c) => c.name === 'Claim'),
      { what: 'the main menu with the day-1 reward', timeout: 40000 });
    await shoot(page, shots, '03-main-menu-reward');
    await page.locator('button', { hasText: /^Claim$/ }).click();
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
    await page.locator('button', { hasText: /^1-1$/ }).click();
    await settle(page);
    await shoot(page, shots, '08-level-chosen');
    await clickControl(page, 'MainMenuPlay');
    const mission = await waitForFrame(page, (f) => f.hud && f.world, { what: 'the mission', timeout: 30000 });
    writeFileSync(path.join(shots, 'mission-frame.json'), JSON.stringify(mission, null, 1));
    await shoot(page, shots, '09-mission');
    check(problems.length === 0, 'problems on the page:\n' + problems.join('\n'));
  } finally {
    await browser.close();
    const exit = await server.stop();
    check(exit.code === 0, `serve ended with ${JSON.stringify(exit)}: ${server.stderr()}`);
  }
});

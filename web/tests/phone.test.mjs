// The phone layout: Chromium's touch emulation at 844x390 (a phone in landscape), through the
// menus to a mission, where the game's own touch controls are drawn and a finger on the fire
// control fires; the fullscreen control is in the pause panel, not over the HUD; nothing on the
// page fails.

import {
  artifactsDir, check, clickButton, clickControl, launchBrowser, loadPlaywright, openPage, run, settle, shoot,
  startServer, waitForFrame,
} from './harness.mjs';

await run('phone', async () => {
  const playwright = await loadPlaywright();
  const server = await startServer();
  const browser = await launchBrowser(playwright);
  const shots = artifactsDir('phone');
  try {
    const { page, problems } = await openPage(browser, server.url, {
      viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1,
    });
    await waitForFrame(page, (f) => f.scene === 'Consent' && f.screen.width === 844, { what: 'consent laid out for 844x390' });
    await shoot(page, shots, '01-consent');
    await clickButton(page, page.locator('button', { hasText: /^Yes$/ }));
    await waitForFrame(page, (f) => f.scene === 'MainMenu' && f.controls.some((c) => c.name === 'Claim'),
      { what: 'the main menu', timeout: 40000 });
    await shoot(page, shots, '02-main-menu');
    await clickControl(page, 'Claim');
    await clickControl(page, 'CloseReward');
    await clickControl(page, 'MainMenuPlay');
    await clickControl(page, 'LoadMaps');
    await clickControl(page, 'MainMenuPlay');
    await clickButton(page, page.locator('button', { hasText: /^1-1$/ }));
    await clickControl(page, 'MainMenuPlay');
    const mission = await waitForFrame(page, (f) => f.hud && f.world, { what: 'the mission', timeout: 30000 });
    check(!(await page.locator('#fullscreen').isVisible()), 'the fullscreen control is not over the HUD');
    // The fullscreen control is the pause panel's, not over the HUD.
    await page.evaluate(() => {
      const pause = window.fieldops.lastFrame.controls.find((c) => c.name === 'Pause');
      window.fieldops.send({ type: 'press', key: pause.key });
    });
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'Resume' && !c.covered_by), { what: 'the pause panel' });
    // The page draws the panel on its next picture: the control is waited for, not looked for once.
    await page.locator('.panel #fullscreen').waitFor({ state: 'visible', timeout: 10000 });
    await clickControl(page, 'Resume');
    await waitForFrame(page, (f) => f.hud && !f.hud.paused, { what: 'the mission resumed' });
    const fire = page.locator('[data-control="Fire"]');
    await fire.waitFor({ state: 'visible', timeout: 10000 });
    await shoot(page, shots, '03-mission');
    const box = await fire.boundingBox();
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    const before = mission.hud.weapon.ammo;
    // A real finger: touch start, held, touch end.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await settle(page, 700);
    await shoot(page, shots, '04-firing');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const after = await waitForFrame(page, (f) => Boolean(f.hud) && (f.hud.weapon.ammo < 10 || f.hud.weapon.reloading),
      { what: 'a shot from the fire control' });
    check(after.hud.weapon.ammo < before || after.hud.weapon.reloading,
      `the fire control fired (ammo ${before} -> ${after.hud.weapon.ammo})`);
    await clickControl(page, 'Pause');
    await waitForFrame(page, (f) => f.hud && f.hud.paused, { what: 'the pause panel' });
    check(await page.locator('#fullscreen').isVisible(), 'a touch device has the fullscreen control in the pause panel');
    await shoot(page, shots, '05-paused');
    await clickControl(page, 'Resume');
    check(problems.length === 0, 'problems on the page:\n' + problems.join('\n'));
  } finally {
    await browser.close();
    const exit = await server.stop();
    check(exit.code === 0, `serve ended with ${JSON.stringify(exit)}: ${server.stderr()}`);
  }
});

// The phone layout: Chromium's touch emulation at 844x390 (a phone in landscape), through the
// menus to a mission, where the game's own touch controls are drawn and a finger on the fire
// control fires; the fullscreen control is in the pause panel, not over the HUD; the weapon
// buttons read the weapons the game puts on them, before and after a swap; nothing on the page
// fails.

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
    await waitForFrame(page, (f) => f.hud && !f.hud.paused, { what: 'the mission resumed again' });

    // A notch at each side and a home bar, as a phone held sideways has: the game lays its
    // buttons out in what the insets leave, the page draws them there, the HUD's figures keep
    // clear of the insets and a finger on the fire control still fires.
    const inset = { left: 44, right: 44, bottom: 21 };
    await page.evaluate((i) => {
      const root = document.documentElement.style;
      root.setProperty('--safe-left', `${i.left}px`);
      root.setProperty('--safe-right', `${i.right}px`);
      root.setProperty('--safe-bottom', `${i.bottom}px`);
      window.dispatchEvent(new Event('resize'));
    }, inset);
    const safeWidth = 844 - inset.left - inset.right;
    const safeHeight = 390 - inset.bottom;
    const laidOut = await waitForFrame(page, (f) => f.hud && f.screen.width === 756 && f.screen.height === 369,
      { what: 'the game laid out in the safe area' });
    check(laidOut.screen.width === safeWidth && laidOut.screen.height === safeHeight, 'the safe area told to the game');
    await settle(page, 400);
    const drawn = await page.evaluate(() => [...document.querySelectorAll('#screen [data-key]')]
      .filter((el) => el.offsetParent !== null && !el.classList.contains('covered'))
      // The box as laid out, before a slant or a press changes how it is drawn.
      .map((el) => ({ key: el.dataset.key, name: el.dataset.control, rect: [el.offsetLeft, el.offsetTop, el.offsetWidth, el.offsetHeight] })));
    const model = await page.evaluate(() => window.fieldops.lastFrame);
    const misplaced = [];
    for (const c of drawn) {
      const m = model.controls.find((x) => x.key === c.key);
      if (!m || !m.rect) continue;
      const want = [inset.left + m.rect[0], m.rect[1], m.rect[2], m.rect[3]];
      if (want.some((v, i) => Math.abs(v - c.rect[i]) > 1)) misplaced.push(`${c.name} at ${c.rect.map(Math.round)}, wanted ${want.map(Math.round)}`);
      if (c.name !== 'LookArea' && (c.rect[0] < inset.left - 0.5 || c.rect[0] + c.rect[2] > 844 - inset.right + 0.5 ||
          c.rect[1] + c.rect[3] > safeHeight + 0.5)) misplaced.push(`${c.name} reaches into the insets`);
    }
    check(drawn.length > 5 && misplaced.length === 0, 'the controls in the safe area:\n' + misplaced.join('\n'));
    const figures = await page.evaluate(() => ['.hud-minimap', '.hud-ammo', '.hud-health', '.hud-top'].map((s) => {
      const r = document.querySelector('#hud ' + s).getBoundingClientRect();
      return { s, left: r.left, right: r.right, bottom: r.bottom };
    }));
    for (const f of figures) {
      check(f.left >= inset.left - 0.5 && f.right <= 844 - inset.right + 0.5 && f.bottom <= safeHeight + 0.5,
        `the HUD's ${f.s} keeps clear of the insets: ${JSON.stringify(f)}`);
    }
    await shoot(page, shots, '06-safe-area');
    const moved = await fire.boundingBox();
    const shotsBefore = await page.evaluate(() => window.fieldops.lastFrame.hud.weapon);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart',
      touchPoints: [{ x: moved.x + moved.width / 2, y: moved.y + moved.height / 2, id: 2 }] });
    await settle(page, 700);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    // A shot takes a round from the magazine and the reserve together (a reload only moves them).
    const fired = await (await page.waitForFunction((total) => {
      const f = window.fieldops.lastFrame;
      return f.hud && f.hud.weapon.ammo + f.hud.weapon.reserve < total ? f.hud.weapon : false;
    }, shotsBefore.ammo + shotsBefore.reserve, { timeout: 15000, polling: 50 })).jsonValue();
    console.log(`the fire control in the safe area fired: ${JSON.stringify(shotsBefore)} -> ${JSON.stringify(fired)}`);

    // The weapon buttons read the weapons the game puts on them. A new player carries the USP
    // (slot 2): the mission starts with slot 3 in hand, the carried weapon on the secondary
    // button and the pistol on the backup one, so both read USP; a press swaps the pressed
    // button's weapon with the one in hand.
    const drawnWeapons = () => page.evaluate(() => ['BackupWeapon', 'SecondaryWeapon']
      .map((name) => `${name}=${document.querySelector(`#screen [data-control="${name}"]`)?.dataset.weapon}`).join(' '));
    const modelWeapons = (f) => ['BackupWeapon', 'SecondaryWeapon']
      .map((name) => `${name}=${(f.hud.slots.find((s) => s.control === name) || {}).name}`).join(' ');
    const start = await page.evaluate(() => window.fieldops.lastFrame);
    check(start.hud.weapon.slot === 3, `slot 3 in hand at the start: ${JSON.stringify(start.hud.weapon)}`);
    check(modelWeapons(start) === 'BackupWeapon=USP SecondaryWeapon=USP', `the game's weapon buttons: ${modelWeapons(start)}`);
    check(await drawnWeapons() === modelWeapons(start), `the page draws ${await drawnWeapons()}, the game has ${modelWeapons(start)}`);
    await clickControl(page, 'SecondaryWeapon');
    const swapped = await waitForFrame(page, (f) => f.hud && f.hud.weapon.slot === 2, { what: 'the USP in hand' });
    check(modelWeapons(swapped) === 'BackupWeapon=USP SecondaryWeapon=SCOUT', `after the swap the game has ${modelWeapons(swapped)}`);
    await page.waitForFunction((want) => ['BackupWeapon', 'SecondaryWeapon']
      .map((name) => `${name}=${document.querySelector(`#screen [data-control="${name}"]`)?.dataset.weapon}`).join(' ') === want,
    modelWeapons(swapped), { timeout: 10000, polling: 50 }).catch(() => {});
    check(await drawnWeapons() === modelWeapons(swapped), `after the swap the page draws ${await drawnWeapons()}`);
    await shoot(page, shots, '07-weapon-swapped');
    check(problems.length === 0, 'problems on the page:\n' + problems.join('\n'));
  } finally {
    await browser.close();
    const exit = await server.stop();
    check(exit.code === 0, `serve ended with ${JSON.stringify(exit)}: ${server.stderr()}`);
  }
});

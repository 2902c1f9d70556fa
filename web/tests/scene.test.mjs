// The 3-D scene, looked at: the menus' backdrop turns the chosen weapon behind the main menu and
// the weapon screen and is gone in a mission; a mission at 1280x720, 844x390 and 667x375 with the
// bot playing, screenshots of each; between two model frames every picture of a 60 Hz display
// shows the camera and the soldiers somewhere new; a companion in the camera's near field is not
// drawn; the world's draw calls stay few however many soldiers there are.

import {
  artifactsDir, check, clickButton, clickControl, launchBrowser, loadPlaywright, openPage, run, settle, shoot,
  startServer, waitForFrame,
} from './harness.mjs';

const SIZES = [[1280, 720], [844, 390], [667, 375]];
// Draw calls for one picture of the world with the bot's usual handful of soldiers: six a figure
// would be 60 for ten, so this also says the pieces of cover are instanced.
const MOST_DRAW_CALLS = 140;

// Companions about a camera at the origin, 1.6 m up (engine metres, z ahead at yaw 0, yaw turning
// right): drawn only clear of the camera's near field, which reaches further on the view's line.
const COMPANION_CASES = [
  { at: [0, 0, 0.8], yaw: 0, drawn: false },
  { at: [0.8, 0, 2], yaw: 0, drawn: false },
  { at: [1.6, 0, 2.2], yaw: 0, drawn: false },
  { at: [0, 0, 4.5], yaw: 0, drawn: false },
  { at: [4.2, 0, 0], yaw: 90, drawn: false },
  { at: [3.5, 0, 4.5], yaw: 0, drawn: true },
  { at: [0, 0, 7], yaw: 0, drawn: true },
  { at: [0, 0, -4.5], yaw: 0, drawn: true },
  { at: [0, 0, 4.5], yaw: 90, drawn: true },
];

/// Whether the backdrop's canvas is shown.
function backdropShown(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('backdrop');
    return canvas !== null && canvas.style.visibility === 'visible';
  });
}

async function menus(browser, shots) {
  const server = await startServer();
  try {
    const { page, problems } = await openPage(browser, server.url);
    await waitForFrame(page, (f) => f.scene === 'Consent', { what: 'the consent screen' });
    await clickButton(page, page.locator('button', { hasText: /^Yes$/ }));
    await waitForFrame(page, (f) => f.scene === 'MainMenu' && f.controls.some((c) => c.name === 'Claim'),
      { what: 'the main menu', timeout: 40000 });
    await clickControl(page, 'Claim');
    await clickControl(page, 'CloseReward');
    await page.waitForFunction(() => document.getElementById('backdrop')?.style.visibility === 'visible', null,
      { timeout: 20000 });
    await settle(page, 1500);
    await shoot(page, shots, '01-main-menu-backdrop');
    await clickControl(page, 'WeaponSelection');
    await waitForFrame(page, (f) => f.controls.some((c) => c.name === 'WeaponsBack'), { what: 'the weapon screen' });
    await settle(page, 1500);
    check(await backdropShown(page), 'the weapon screen has the backdrop');
    await shoot(page, shots, '02-weapon-backdrop');
    // The turntable turns: two pictures a second apart differ.
    const turned = await page.evaluate(async () => {
      const canvas = document.getElementById('backdrop');
      const first = canvas.toDataURL();
      await new Promise((resolve) => setTimeout(resolve, 1500));
      return canvas.toDataURL() !== first;
    });
    check(turned, 'the weapon turns on its turntable');
    await clickControl(page, 'RIGHT');
    await settle(page, 1500);
    await shoot(page, shots, '03-weapon-backdrop-next');
    check(problems.length === 0, 'problems on the page:\n' + problems.join('\n'));
  } finally {
    await server.stop();
  }
}

/// Two made-up frames 32 ms apart with the camera turning and a soldier walking; the pictures of
/// a 60 Hz display in between.
function glide(page) {
  return page.evaluate(() => {
    const view = window.fieldops.missionView();
    const soldier = (x) => ({ id: 987654321, side: 'enemy', pose: { position: [x, 0, 10], yaw: 90, pitch: 0 },
      health: 100, max_health: 100, state: 'walking' });
    const world = (x, yaw) => ({ shots: [], blasts: [], drops: [], camera: { position: [0, 1.6, 0], yaw, pitch: 0 },
      soldiers: [soldier(x)] });
    const start = performance.now() + 10000;
    view.update(world(0, 350), null, start);
    view.update(world(0.1, 10), null, start + 32);
    const seen = [];
    for (let t = start + 32; t < start + 64; t += 1000 / 60) {
      view.animate(t);
      const figure = view.soldiers.live.get(987654321);
      seen.push({ yaw: view.camera.rotation.y, x: figure.root.position.x });
    }
    return seen;
  });
}

async function mission(browser, shots, [width, height]) {
  const server = await startServer(['--bot', '--speed', '1']);
  try {
    const { page, problems } = await openPage(browser, server.url, { viewport: { width, height } });
    await waitForFrame(page, (f) => f.hud && f.world && f.world.soldiers.some((s) => s.side === 'enemy' && s.state !== 'dead'),
      { what: 'the bot in a mission with an enemy', timeout: 90000 });
    await page.waitForFunction(() => window.fieldops.missionView() !== null, null, { timeout: 20000 });
    await settle(page, 2500);
    check(!(await backdropShown(page)), 'no backdrop in a mission');
    await shoot(page, shots, `mission-${width}x${height}-a`);
    const calls = await page.evaluate(() => {
      const view = window.fieldops.missionView();
      if (!view.active) return null;
      view.renderer.info.autoReset = false;
      view.renderer.info.reset();
      view.render();
      view.renderer.info.autoReset = true;
      return { calls: view.renderer.info.render.calls, soldiers: view.soldiers.figures.length };
    });
    if (calls) {
      console.log(`${width}x${height}: ${calls.calls} draw calls with ${calls.soldiers} soldiers`);
      check(calls.calls <= MOST_DRAW_CALLS, `${calls.calls} draw calls for one picture`);
    }
    await settle(page, 3000);
    await shoot(page, shots, `mission-${width}x${height}-b`);
    if (width === 1280) {
      // The game is stopped (in the background) so that only the made-up frames move things.
      await page.evaluate(() => {
        window.fieldops.send({ type: 'watch', on: false });
        window.fieldops.send({ type: 'background' });
      });
      await settle(page, 600);
      const seen = await glide(page);
      for (let i = 1; i < seen.length; i++) {
        check(seen[i].yaw !== seen[i - 1].yaw && seen[i].x !== seen[i - 1].x,
          `pictures ${i - 1} and ${i} between two frames show the same: ${JSON.stringify(seen)}`);
      }
      // 350 to 10 degrees is a turn of 20 through north, not 340 the long way round.
      const turn = Math.abs(seen[seen.length - 1].yaw - seen[0].yaw);
      check(turn < 0.4, `the camera turns the short way: ${JSON.stringify(seen)}`);
      // A companion in the camera's near field is not drawn; one clear of it is solid.
      const seenCompanions = await page.evaluate((cases) => {
        const view = window.fieldops.missionView();
        let now = performance.now() + 20000;
        return cases.map(({ at, yaw }, i) => {
          const id = 987654400 + i;
          const companion = { id, side: 'companion', pose: { position: at, yaw: 0, pitch: 0 },
            health: 100, max_health: 100, state: 'idle' };
          const world = { shots: [], blasts: [], drops: [], camera: { position: [0, 1.6, 0], yaw, pitch: 0 },
            soldiers: [companion] };
          now += 1000;
          view.update(world, null, now);
          view.update(world, null, now + 32);
          view.animate(now + 40);
          const figure = view.soldiers.live.get(id);
          // Solid, the companions' crowd draws it; fading, it is drawn by itself.
          const crowd = view.soldiers.crowds.find((c) => c.side === 'companion').sets[0][0].count;
          return { crowd, itself: figure.root.visible, opacity: Number(figure.opacity.toFixed(2)) };
        });
      }, COMPANION_CASES);
      COMPANION_CASES.forEach((c, i) => {
        const seen = seenCompanions[i];
        const ok = c.drawn ? seen.crowd === 1 && !seen.itself && seen.opacity > 0.95
          : seen.crowd === 0 && !seen.itself && seen.opacity < 0.05;
        check(ok, `a companion at ${JSON.stringify(c.at)} (camera yaw ${c.yaw}) is ${c.drawn ? 'drawn solid' : 'not drawn'}: ` +
          JSON.stringify(seen));
      });
    }
    check(problems.length === 0, 'problems on the page:\n' + problems.join('\n'));
  } finally {
    await server.stop();
  }
}

await run('scene', async () => {
  const playwright = await loadPlaywright();
  const browser = await launchBrowser(playwright);
  const shots = artifactsDir('scene');
  try {
    await menus(browser, shots);
    for (const size of SIZES) await mission(browser, shots, size);
  } finally {
    await browser.close();
  }
});

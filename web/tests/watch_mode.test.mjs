// Watch mode and the page's figures: `serve --bot` lets the autoplay bot play in the page; the
// page's script time per frame over 600 mission frames, and the time from `serve` starting to
// the page's first drawn screen (the browser started beforehand, so its own start-up is not
// counted). The figures are printed and written to the artefacts folder.

import { writeFileSync } from 'node:fs';
import path from 'node:path';

import {
  artifactsDir, check, launchBrowser, loadPlaywright, openPage, run, shoot, startServer, waitForFrame,
} from './harness.mjs';

const MISSION_FRAMES = 600;

await run('watch mode', async () => {
  const playwright = await loadPlaywright();
  const browser = await launchBrowser(playwright);
  const shots = artifactsDir('watch_mode');
  const server = await startServer(['--bot', '--speed', '2']);
  try {
    const { page, problems } = await openPage(browser, server.url);
    await page.waitForFunction(() => window.fieldops && window.fieldops.firstDrawnAt !== null, null, { timeout: 20000 });
    const firstDrawn = await page.evaluate(() => performance.timeOrigin + window.fieldops.firstDrawnAt);
    const startToDrawn = firstDrawn - server.started;
    check((await page.evaluate(() => window.fieldops.watch)) === true, 'the page is told it is watching the bot');
    await waitForFrame(page, (f) => f.hud && f.world, { what: 'the bot in a mission', timeout: 90000 });
    await page.evaluate(() => {
      window.fieldops.scriptTimes.length = 0;
      window.fieldops.renderTimes.length = 0;
    });
    await page.waitForFunction((n) => window.fieldops.scriptTimes.length >= n, MISSION_FRAMES,
      { timeout: 120000, polling: 250 });
    await shoot(page, shots, '01-bot-in-mission');
    const times = await page.evaluate((n) => window.fieldops.scriptTimes.slice(0, n), MISSION_FRAMES);
    const renders = await page.evaluate((n) => window.fieldops.renderTimes.slice(0, n), MISSION_FRAMES);
    const sorted = [...times].sort((a, b) => a - b);
    const mean = times.reduce((a, b) => a + b, 0) / times.length;
    const figures = {
      mission_frames: times.length,
      script_ms_mean: Number(mean.toFixed(3)),
      script_ms_p95: Number(sorted[Math.floor(sorted.length * 0.95)].toFixed(3)),
      script_ms_max: Number(sorted[sorted.length - 1].toFixed(3)),
      webgl_submit_ms_mean: Number((renders.reduce((a, b) => a + b, 0) / renders.length).toFixed(3)),
      serve_start_to_first_drawn_ms: Math.round(startToDrawn),
    };
    console.log('page figures: ' + JSON.stringify(figures));
    writeFileSync(path.join(shots, 'figures.json'), JSON.stringify(figures, null, 1));
    check(problems.length === 0, 'problems on the page:\n' + problems.join('\n'));
  } finally {
    await browser.close();
    const exit = await server.stop();
    check(exit.code === 0, `serve ended with ${JSON.stringify(exit)}: ${server.stderr()}`);
  }
});

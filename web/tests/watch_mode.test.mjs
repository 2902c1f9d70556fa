// Watch mode and the page's figures: `serve --bot` lets the autoplay bot play in the page; the
// page's script time per picture of the mission (its own work: the model's frame when one came,
// the HUD, and gliding the 3-D view between frames; apart from it, the WebGL draw calls it hands
// on), first as it runs and then with the CPU slowed 4x as on a phone; and the time from `serve`
// starting to the page's first drawn screen (the browser started beforehand, so its own start-up
// is not counted). The figures are printed and written to the artefacts folder.

import { writeFileSync } from 'node:fs';
import path from 'node:path';

import {
  artifactsDir, check, launchBrowser, loadPlaywright, openPage, run, shoot, startServer, waitForFrame,
} from './harness.mjs';

// Pictures measured at each speed. SwiftShader draws a few a second, so this is most of the test.
const PICTURES = 120;
const PHONE_SLOWDOWN = 4;

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
}

/// The figures of `n` pictures from now on: script time per picture, and per picture that carried
/// a model frame.
async function measure(page, n) {
  await page.evaluate(() => {
    window.fieldops.scriptTimes.length = 0;
    window.fieldops.renderTimes.length = 0;
    window.fieldops.pictureHadFrame.length = 0;
  });
  await page.waitForFunction((k) => window.fieldops.scriptTimes.length >= k, n, { timeout: 150000, polling: 250 });
  const { times, renders, withFrame } = await page.evaluate((k) => ({
    times: window.fieldops.scriptTimes.slice(0, k),
    renders: window.fieldops.renderTimes.slice(0, k),
    withFrame: window.fieldops.pictureHadFrame.slice(0, k),
  }), n);
  const sorted = [...times].sort((a, b) => a - b);
  const framed = times.filter((_, i) => withFrame[i]).sort((a, b) => a - b);
  const round = (x) => Number(x.toFixed(3));
  return {
    pictures: times.length,
    pictures_with_a_frame: framed.length,
    script_ms_mean: round(times.reduce((a, b) => a + b, 0) / times.length),
    script_ms_p95: round(percentile(sorted, 0.95)),
    script_ms_max: round(sorted[sorted.length - 1]),
    script_ms_p95_with_a_frame: framed.length > 0 ? round(percentile(framed, 0.95)) : null,
    webgl_submit_ms_mean: round(renders.reduce((a, b) => a + b, 0) / renders.length),
  };
}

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
    const asItRuns = await measure(page, PICTURES);
    await shoot(page, shots, '01-bot-in-mission');
    // A phone's CPU: Chromium slows the page's thread down.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: PHONE_SLOWDOWN });
    const slowed = await measure(page, PICTURES);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const figures = {
      ...asItRuns,
      cpu_slowed_4x: slowed,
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

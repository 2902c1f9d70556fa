// The page's speed, as a phone would feel it: the page's own work for each picture of a mission
// (the messages handled since the picture before, the model's frame through the HUD, the menus and
// the scene, the glide and animation, and handing the draw calls to WebGL) at a desktop's and a
// phone's size, as it runs and with the CPU slowed 4x as on a phone; the time from `serve`
// starting to the first screen painted (the browser started beforehand, so its own start-up is
// not counted); and whether a walk straight ahead still glides evenly under the slowed CPU, picture
// by picture. The figures are printed against their goals and written to the artefacts folder; the
// test fails only on a clear regression, far past a goal.

import { writeFileSync } from 'node:fs';
import { availableParallelism, loadavg } from 'node:os';
import path from 'node:path';

import {
  artifactsDir, check, launchBrowser, loadPlaywright, openPage, run, settle, shoot, startServer, waitForFrame,
} from './harness.mjs';
import { walkToMission } from './walk.mjs';

// Pictures measured at each speed. SwiftShader draws a few a second under the slowed CPU, so this
// is most of the test.
const PICTURES = 150;
const PHONE_SLOWDOWN = 4;
const WALK_PICTURES = 30;
const GOALS = { slowed_script_ms_p95: 4, first_painted_ms: 1000 };
// Far past the goals: only these fail the test, and the times only beyond what the machine's
// load (its load average over its cores) makes of them, as that moves every figure.
const REGRESSION = { slowed_script_ms_p95: 40, first_painted_ms: 4000, repeated_pictures: 0.6 };
const PHONE = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };

function percentile(sorted, p) {
  return sorted.length === 0 ? null : sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
}

const round = (x) => (x === null ? null : Number(x.toFixed(2)));

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { p50: round(percentile(sorted, 0.5)), p95: round(percentile(sorted, 0.95)), max: round(sorted[sorted.length - 1]) };
}

const mean = (values) => round(values.reduce((a, b) => a + b, 0) / Math.max(1, values.length));

/// The figures of the next `n` mission pictures.
async function measure(page, n) {
  await page.evaluate(() => window.fieldops.pictures.reset());
  await page.waitForFunction((k) => window.fieldops.pictures.read().filter((p) => p.kind !== 'menu').length >= k, n,
    { timeout: 240000, polling: 500 });
  const all = (await page.evaluate(() => window.fieldops.pictures.read())).filter((p) => p.kind !== 'menu').slice(0, n);
  const total = (p) => p.messages + p.model + p.animate + p.submit;
  const framed = all.filter((p) => p.kind === 'frame');
  return {
    pictures: all.length,
    with_a_frame: framed.length,
    script_ms: spread(all.map(total)),
    script_ms_with_a_frame: spread(framed.map(total)),
    mean_ms: {
      messages: mean(all.map((p) => p.messages)),
      model_frame: mean(all.map((p) => p.model)),
      animate: mean(all.map((p) => p.animate)),
      webgl_submit: mean(all.map((p) => p.submit)),
    },
  };
}

/// Both speeds in a mission the bot plays, at one size.
async function frameTimes(browser, name, contextOptions, shots) {
  const server = await startServer(['--bot', '--speed', '1']);
  try {
    const { page, context, problems } = await openPage(browser, server.url, contextOptions);
    await waitForFrame(page, (f) => f.hud && f.world && f.hud.outcome === 'running', { what: 'the bot in a mission', timeout: 90000 });
    await page.waitForFunction(() => window.fieldops.missionView() !== null, null, { timeout: 20000 });
    await settle(page, 1500);
    const asItRuns = await measure(page, PICTURES);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: PHONE_SLOWDOWN });
    let slowed;
    try {
      slowed = await measure(page, PICTURES);
    } finally {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    }
    await shoot(page, shots, `${name}-bot-in-mission`);
    check(problems.length === 0, 'problems on the page:\n' + problems.join('\n'));
    await context.close();
    return { as_it_runs: asItRuns, cpu_slowed_4x: slowed };
  } finally {
    await server.stop();
  }
}

/// From `serve` starting to the first screen painted with its faces, and the steps on the way.
async function firstScreen(browser) {
  // The page is made first: only the server's start and the page's own load are timed.
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const server = await startServer();
  try {
    await page.goto(server.url);
    await page.waitForFunction(() => window.fieldops && window.fieldops.firstPaintedAt !== null, null, { timeout: 20000 });
    const steps = await page.evaluate(() => {
      const navigation = performance.getEntriesByType('navigation')[0];
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      return {
        origin: performance.timeOrigin,
        dom_ready: navigation ? navigation.domContentLoadedEventEnd : null,
        first_contentful_paint: paint ? paint.startTime : null,
        socket_open: window.fieldops.openedAt,
        first_model: window.fieldops.firstFrameAt,
        first_drawn: window.fieldops.firstDrawnAt,
        first_painted: window.fieldops.firstPaintedAt,
        scene: window.fieldops.lastFrame && window.fieldops.lastFrame.scene,
      };
    });
    const since = (ms) => (ms === null ? null : Math.round(steps.origin + ms - server.started));
    return {
      scene: steps.scene,
      page_opened_ms: Math.round(steps.origin - server.started),
      dom_ready_ms: since(steps.dom_ready),
      first_contentful_paint_ms: since(steps.first_contentful_paint),
      socket_open_ms: since(steps.socket_open),
      first_model_ms: since(steps.first_model),
      first_drawn_ms: since(steps.first_drawn),
      first_painted_ms: since(steps.first_painted),
    };
  } finally {
    await context.close();
    await server.stop();
  }
}

/// A walk straight ahead under the slowed CPU: where the camera is in each picture. Evenly glided,
/// each picture's step over its time is the walking speed; a picture that repeats the one before,
/// or jumps to catch up with a new frame, stands out.
async function glideUnderLoad(browser, shots) {
  const server = await startServer();
  try {
    const { page, context, problems } = await openPage(browser, server.url);
    await walkToMission(page);
    await page.waitForFunction(() => window.fieldops.missionView() !== null, null, { timeout: 20000 });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: PHONE_SLOWDOWN });
    let seen;
    try {
      await page.evaluate(() => window.fieldops.send({ type: 'move', x: 0, y: 1 }));
      await settle(page, 600);
      seen = await page.evaluate((count) => new Promise((resolve) => {
        const view = window.fieldops.missionView();
        const out = [];
        const step = (now) => {
          const p = view.camera.position;
          out.push({ at: now, x: p.x, z: p.z });
          // A few seconds: the soldier is still out in the open, short of the section's edge.
          if (out.length < count) requestAnimationFrame(step);
          else resolve(out);
        };
        requestAnimationFrame(step);
      }), WALK_PICTURES);
      await page.evaluate(() => window.fieldops.send({ type: 'move', x: 0, y: 0 }));
    } finally {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    }
    await shoot(page, shots, 'walk-slowed');
    check(problems.length === 0, 'problems on the page:\n' + problems.join('\n'));
    await context.close();
    const speeds = [];
    let repeated = 0;
    for (let i = 1; i < seen.length; i++) {
      const d = Math.hypot(seen[i].x - seen[i - 1].x, seen[i].z - seen[i - 1].z);
      const dt = (seen[i].at - seen[i - 1].at) / 1000;
      if (dt <= 0) continue;
      if (d < 1e-6) repeated += 1;
      speeds.push(d / dt);
    }
    const sorted = [...speeds].sort((a, b) => a - b);
    const typical = percentile(sorted, 0.5);
    const off = speeds.map((v) => Math.abs(v - typical) / Math.max(1e-6, typical)).sort((a, b) => a - b);
    const gaps = seen.slice(1).map((s, i) => s.at - seen[i].at);
    const last = seen[seen.length - 1];
    const overall = Math.hypot(last.x - seen[0].x, last.z - seen[0].z) / Math.max(1e-3, (last.at - seen[0].at) / 1000);
    return {
      pictures: seen.length,
      picture_ms: spread(gaps),
      walking_m_per_s: round(overall),
      step_m_per_s_p50: round(typical),
      pictures_repeating_the_one_before: repeated,
      step_spread_p50: round(percentile(off, 0.5)),
      step_spread_p95: round(percentile(off, 0.95)),
    };
  } finally {
    await server.stop();
  }
}

await run('perf', async () => {
  const playwright = await loadPlaywright();
  const browser = await launchBrowser(playwright);
  const shots = artifactsDir('perf');
  const figures = { load_average: loadavg().map((x) => Number(x.toFixed(1))), goals: GOALS };
  try {
    const starts = [];
    for (let i = 0; i < 3; i++) starts.push(await firstScreen(browser));
    figures.first_screen = starts;
    const painted = starts.map((s) => s.first_painted_ms).sort((a, b) => a - b);
    figures.first_painted_ms_median = painted[1];
    figures.desktop = await frameTimes(browser, 'desktop', {}, shots);
    figures.phone = await frameTimes(browser, 'phone', PHONE, shots);
    figures.walk_slowed_4x = await glideUnderLoad(browser, shots);
    figures.load_average_after = loadavg().map((x) => Number(x.toFixed(1)));
  } finally {
    await browser.close();
  }
  const busy = Math.max(1, Math.max(figures.load_average[0], figures.load_average_after[0]) / availableParallelism());
  figures.load_factor = Number(busy.toFixed(2));
  writeFileSync(path.join(shots, 'figures.json'), JSON.stringify(figures, null, 1));
  console.log('perf figures: ' + JSON.stringify(figures));
  for (const size of ['desktop', 'phone']) {
    const p95 = figures[size].cpu_slowed_4x.script_ms.p95;
    console.log(`${size}: script per picture p50/p95 ${figures[size].as_it_runs.script_ms.p50}/` +
      `${figures[size].as_it_runs.script_ms.p95} ms as it runs, ${figures[size].cpu_slowed_4x.script_ms.p50}/${p95} ms ` +
      `with the CPU slowed ${PHONE_SLOWDOWN}x (goal p95 <= ${GOALS.slowed_script_ms_p95} ms: ${p95 <= GOALS.slowed_script_ms_p95 ? 'met' : 'NOT met'})`);
  }
  console.log(`serve start to the first screen painted: ${figures.first_painted_ms_median} ms (median of 3; goal <= ` +
    `${GOALS.first_painted_ms} ms: ${figures.first_painted_ms_median <= GOALS.first_painted_ms ? 'met' : 'NOT met'})`);
  console.log(`walk with the CPU slowed: ${JSON.stringify(figures.walk_slowed_4x)}`);
  for (const size of ['desktop', 'phone']) {
    const p95 = figures[size].cpu_slowed_4x.script_ms.p95;
    check(p95 <= REGRESSION.slowed_script_ms_p95 * busy,
      `${size}: ${p95} ms script per picture at the 95th percentile with the CPU slowed (load factor ${busy.toFixed(2)})`);
  }
  check(figures.first_painted_ms_median <= REGRESSION.first_painted_ms * busy,
    `${figures.first_painted_ms_median} ms to the first screen (load factor ${busy.toFixed(2)})`);
  const walk = figures.walk_slowed_4x;
  check(walk.walking_m_per_s > 0.5, `the walk moved the camera: ${JSON.stringify(walk)}`);
  check(walk.pictures_repeating_the_one_before <= walk.pictures * REGRESSION.repeated_pictures,
    `the walk's pictures stand still: ${JSON.stringify(walk)}`);
});

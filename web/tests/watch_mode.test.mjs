// Watch mode: `serve --bot` lets the autoplay bot play in the page, and the page is told it is
// watching. (The page's figures while the bot plays are perf.test.mjs's.)

import {
  check, artifactsDir, launchBrowser, loadPlaywright, openPage, run, shoot, startServer, waitForFrame,
} from './harness.mjs';

await run('watch mode', async () => {
  const playwright = await loadPlaywright();
  const browser = await launchBrowser(playwright);
  const shots = artifactsDir('watch_mode');
  const server = await startServer(['--bot', '--speed', '2']);
  try {
    const { page, problems } = await openPage(browser, server.url);
    await page.waitForFunction(() => window.fieldops && window.fieldops.firstDrawnAt !== null, null, { timeout: 20000 });
    check((await page.evaluate(() => window.fieldops.watch)) === true, 'the page is told it is watching the bot');
    await waitForFrame(page, (f) => f.hud && f.world, { what: 'the bot in a mission', timeout: 90000 });
    await shoot(page, shots, '01-bot-in-mission');
    check(problems.length === 0, 'problems on the page:\n' + problems.join('\n'));
  } finally {
    await browser.close();
    const exit = await server.stop();
    check(exit.code === 0, `serve ended with ${JSON.stringify(exit)}: ${server.stderr()}`);
  }
});

// What every page test shares: a fresh `fieldops serve` on a free port with its own data folder,
// Debian's chromium driven by playwright-core (WebGL through SwiftShader), console errors
// collected, screenshots kept as artefacts, and helpers that wait on window.fieldops.lastFrame.
//
// Environment: FIELDOPS_EXE (the program), FIELDOPS_ARTIFACTS (where screenshots go),
// CHROMIUM (default /usr/bin/chromium). A missing browser or library skips the test (exit 77).

import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';

export const SKIP = 77;

export async function loadPlaywright() {
  try {
    return await import('playwright-core');
  } catch {
    console.log('skipped: playwright-core is not installed (npm ci in web/)');
    process.exit(SKIP);
  }
}

export function chromiumPath() {
  const candidate = process.env.CHROMIUM || '/usr/bin/chromium';
  if (!existsSync(candidate)) {
    console.log(`skipped: no browser at ${candidate}`);
    process.exit(SKIP);
  }
  return candidate;
}

export function artifactsDir(name) {
  const root = process.env.FIELDOPS_ARTIFACTS || path.resolve('web-artifacts');
  const dir = path.join(root, name);
  mkdirSync(dir, { recursive: true });
  return dir;
}

/// Starts `fieldops serve --port 0`; resolves with { url, process, dataDir, stop() } once the
/// address is printed.
export async function startServer(extraArgs = [], { dataDir } = {}) {
  const exe = process.env.FIELDOPS_EXE;
  if (!exe) throw new Error('FIELDOPS_EXE is not set');
  const ownDir = !dataDir;
  const dir = dataDir || mkdtempSync(path.join(tmpdir(), 'fieldops-web-'));
  const started = Date.now();
  const child = spawn(exe, ['serve', '--port', '0', '--data-dir', dir, '--no-ads', ...extraArgs], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
  const url = await new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout });
    const timer = setTimeout(() => reject(new Error('serve printed no address in 20 s: ' + stderr)), 20000);
    lines.once('line', (line) => {
      clearTimeout(timer);
      const match = /^serving (http:\/\/\S+)$/.exec(line);
      if (!match) reject(new Error('unexpected first line: ' + line));
      else resolve(match[1]);
    });
    child.once('exit', (code) => reject(new Error(`serve exited (${code}): ${stderr}`)));
  });
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  return {
    url,
    started,
    process: child,
    dataDir: dir,
    stderr: () => stderr,
    exited,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      const result = await exited;
      if (ownDir) rmSync(dir, { recursive: true, force: true });
      return result;
    },
  };
}

export async function launchBrowser(playwright) {
  return playwright.chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      '--no-sandbox',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--autoplay-policy=no-user-gesture-required',
    ],
  });
}

/// A page that records console errors and failed requests into `problems`.
export async function openPage(browser, url, contextOptions = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...contextOptions });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push('console: ' + message.text());
  });
  page.on('pageerror', (error) => problems.push('page error: ' + error.message));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()} ${response.url()}`);
  });
  await page.goto(url);
  return { page, context, problems };
}

/// Waits until `predicate(lastFrame)` holds in the page; returns the frame.
export async function waitForFrame(page, predicate, { timeout = 15000, what = 'a frame' } = {}) {
  let matched;
  try {
    // The frame that matched is the one handed back: a later one may no longer match.
    matched = await page.waitForFunction(
      (source) => {
        const frame = window.fieldops && window.fieldops.lastFrame;
        // eslint-disable-next-line no-new-func
        return frame && new Function('frame', 'return (' + source + ')(frame)')(frame) ? frame : false;
      },
      predicate.toString(),
      { timeout, polling: 50 },
    );
  } catch (error) {
    const frame = await page.evaluate(() => window.fieldops && window.fieldops.lastFrame);
    throw new Error(`waiting for ${what}: ${error.message}\nlast frame: ${String(JSON.stringify(frame)).slice(0, 2000)}`);
  }
  return matched.jsonValue();
}

/// Clicks the shown button whose data-control is `name` (the first one when several).
export async function clickControl(page, name, options = {}) {
  await clickButton(page, page.locator(`[data-control="${name}"]:not([disabled])`).first(), options);
}

/// Clicks a button of the page. The click goes to the element itself: where the game's layout
/// puts two controls on one spot, the game (not the browser's hit test) decides which is on top.
export async function clickButton(page, button, options = {}) {
  await button.waitFor({ state: 'visible', timeout: options.timeout ?? 15000 });
  // A real mouse click: it lands on whatever is on top there, as a person's would.
  await button.click({ timeout: options.timeout ?? 15000 });
  // A person's next press comes a moment later; the game's screens run a frame or two first.
  await settle(page);
}

/// Lets a few of the game's frames pass (they run in real time).
export async function settle(page, ms = 200) {
  await page.waitForTimeout(ms);
}

export async function shoot(page, dir, name) {
  await page.screenshot({ path: path.join(dir, name + '.png') });
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

/// Runs `body`, reports, and exits with the test's status.
export async function run(name, body) {
  const started = Date.now();
  try {
    await body();
    console.log(`${name}: passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
    process.exit(0);
  } catch (error) {
    console.error(`${name}: FAILED\n${error.stack || error}`);
    process.exit(1);
  }
}

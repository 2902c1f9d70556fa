// The balance report as a designer opens it: a real sweep's mission log and a second log of
// another version merged by `fieldops report`, the page opened in Chromium from the file alone,
// every chart drawn (pixels on every canvas) without a console error, and the two versions kept
// apart. FIELDOPS_EXE names the program, FIELDOPS_WEB_MODULES the page's npm packages;
// FIELDOPS_REPORT_SCREENSHOT, when set, is where a screenshot of the page goes.

import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const exe = process.env.FIELDOPS_EXE;
const modules = process.env.FIELDOPS_WEB_MODULES;
const chromiumPath = process.env.FIELDOPS_CHROMIUM || "/usr/bin/chromium";

function run(args) {
  const result = spawnSync(exe, args, { encoding: "utf8", maxBuffer: 64 << 20 });
  assert.equal(result.status, 0, `fieldops ${args.join(" ")}\n${result.stderr}`);
  return result;
}

test("a merged report draws every chart without console errors", async (t) => {
  assert.ok(exe && existsSync(exe), "FIELDOPS_EXE names the program");
  const playwright = join(modules || "", "playwright-core", "index.mjs");
  if (!existsSync(playwright) || !existsSync(chromiumPath)) {
    t.skip("playwright-core (npm ci in web/) or chromium is missing");
    return;
  }
  const { chromium } = await import(pathToFileURL(playwright).href);
  const folder = mkdtempSync(join(tmpdir(), "fieldops-report-"));
  try {
    const log = join(folder, "sweep.jsonl");
    run(["autoplay", "--data-dir", join(folder, "save"), "--seeds", "1..2", "--missions", "6", "--jobs", "2",
         "--campaign", "--missions-out", log]);
    const lines = readFileSync(log, "utf8").trim().split("\n");
    assert.equal(lines.length, 12);
    // The same missions under another version: a second group, never mixed with the first.
    const other = join(folder, "other.jsonl");
    writeFileSync(other, lines.map((l) => JSON.stringify({ ...JSON.parse(l), version: "0.0-old" })).join("\n") + "\n");
    const page = join(folder, "report.html");
    const made = run(["report", log, other, "--out", page]);
    assert.match(made.stdout, /24 missions/);
    const html = readFileSync(page, "utf8");
    assert.ok(!/<script[^>]+src=/i.test(html) && !/<link[^>]+href=/i.test(html), "the page loads nothing from outside");

    const browser = await chromium.launch({
      executablePath: chromiumPath,
      args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--no-first-run"],
    });
    try {
      const tab = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
      const problems = [];
      tab.on("console", (m) => { if (m.type() === "error" || m.type() === "warning") problems.push(m.text()); });
      tab.on("pageerror", (e) => problems.push(String(e)));
      tab.on("request", (r) => { if (!r.url().startsWith("file:")) problems.push("fetched " + r.url()); });
      await tab.goto(pathToFileURL(page).href);
      await tab.waitForFunction(() => window.reportDrawn !== undefined && window.reportDrawn !== 0);
      const drawn = await tab.evaluate(() => window.reportDrawn);
      const canvases = await tab.evaluate(() => document.querySelectorAll("canvas").length);
      assert.deepEqual(problems, []);
      assert.equal(drawn, canvases, "every canvas has its chart");
      // Two groups (versions), each with its curve and one section of four charts.
      assert.equal(await tab.locator("h2").count(), 2);
      assert.equal(canvases, 2 * (1 + 4));
      const blank = await tab.evaluate(() =>
        [...document.querySelectorAll("canvas")].filter((c) => {
          const pixels = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
          for (let i = 3; i < pixels.length; i += 4) if (pixels[i] !== 0) return false;
          return true;
        }).map((c) => c.id));
      assert.deepEqual(blank, [], "no canvas is left blank");
      // Every chart names its sample count, and the table beside it holds the same missions.
      const titles = await tab.locator(".chart h4").allTextContents();
      assert.ok(titles.every((text) => /\(n = \d+ missions\)/.test(text)), titles.join("\n"));
      const firstTable = await tab.locator("table").first().locator("tbody tr").count();
      assert.ok(firstTable >= 1);
      if (process.env.FIELDOPS_REPORT_SCREENSHOT) {
        await tab.screenshot({ path: process.env.FIELDOPS_REPORT_SCREENSHOT, fullPage: true });
      }
    } finally {
      await browser.close();
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

// The WebAssembly build is the same game: under node (no browser), its autoplay plays a few
// seeded missions and every record matches, field for field, the one the native program writes
// for the same seed (`fieldops autoplay --missions N --seed S`). Also prints what one mission
// second with 20 enemies costs in the wasm build (the arena of BM_MissionSecond).
//
// Environment: FIELDOPS_EXE (the native program), FIELDOPS_SITE (a folder built by
// scripts/site.sh). Without a site (no WebAssembly tool chain) the test is skipped (exit 77).

import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const SKIP = 77;
const SEEDS = [7, 11, 23];
const MISSIONS = 10;

/// A fresh instance of the wasm build (each autoplay run starts from a fresh program, as the
/// native runs do).
export async function loadWasmGame(site) {
  const wasmDir = path.join(site, 'wasm');
  // The module's node side reads `require` and `__dirname`, which an ES module lacks.
  globalThis.require = createRequire(import.meta.url);
  globalThis.__dirname = wasmDir;
  // The build is an ES module named .js with no "type": "module" beside it: node before 20.19
  // (Debian 12's is 18) reads such a file as CommonJS and stops at `import.meta`, so it is
  // imported from a copy named .mjs, which every node reads as a module.
  const copyDir = mkdtempSync(path.join(tmpdir(), 'fieldops-wasm-'));
  let createFieldops;
  try {
    const copy = path.join(copyDir, 'fieldops.mjs');
    copyFileSync(path.join(wasmDir, 'fieldops.js'), copy);
    ({ default: createFieldops } = await import(pathToFileURL(copy).href));
  } finally {
    rmSync(copyDir, { recursive: true, force: true });
  }
  return createFieldops({
    wasmBinary: readFileSync(path.join(wasmDir, 'fieldops.wasm')),
    print: () => {},
    printErr: () => {},
  });
}

function nativeRecords(exe, seed, missions) {
  const dir = mkdtempSync(path.join(tmpdir(), 'fieldops-same-'));
  try {
    const out = path.join(dir, 'runs.jsonl');
    const run = spawnSync(exe, ['autoplay', '--missions', String(missions), '--seed', String(seed),
      '--data-dir', path.join(dir, 'data'), '--missions-out', out], { encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`native autoplay failed (${run.status}): ${run.stderr}`);
    return readFileSync(out, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

async function wasmRecords(site, seed, missions) {
  const game = await loadWasmGame(site);
  const folder = '/autoplay-' + seed;
  game.FS.mkdir(folder);
  const text = game.ccall('fo_autoplay', 'string', ['string', 'number', 'number', 'number'], [folder, seed, missions, 1]);
  return text.split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

function compare(seed, native, wasm) {
  for (const record of wasm) {
    if (record.error) throw new Error(`seed ${seed}: the wasm run stopped: ${record.error}`);
  }
  if (native.length !== wasm.length) {
    throw new Error(`seed ${seed}: ${native.length} native records, ${wasm.length} from the wasm build`);
  }
  native.forEach((expected, i) => {
    const keys = new Set([...Object.keys(expected), ...Object.keys(wasm[i])]);
    for (const key of keys) {
      if (JSON.stringify(expected[key]) !== JSON.stringify(wasm[i][key])) {
        throw new Error(`seed ${seed}, mission ${i + 1}: ${key} is ${JSON.stringify(expected[key])} natively, ` +
          `${JSON.stringify(wasm[i][key])} in the wasm build`);
      }
    }
  });
}

async function main() {
  const site = process.env.FIELDOPS_SITE;
  const exe = process.env.FIELDOPS_EXE;
  if (!site || !existsSync(path.join(site, 'wasm', 'fieldops.wasm'))) {
    console.log('skipped: no site with the wasm build (the WebAssembly tool chain is missing)');
    process.exit(SKIP);
  }
  if (!exe) throw new Error('FIELDOPS_EXE is not set');
  for (const seed of SEEDS) {
    const native = nativeRecords(exe, seed, MISSIONS);
    const wasm = await wasmRecords(site, seed, MISSIONS);
    compare(seed, native, wasm);
    console.log(`seed ${seed}: ${wasm.length} missions, every record the same in both builds`);
  }
  const game = await loadWasmGame(site);
  const ms = game.ccall('fo_mission_second_ms', 'number', ['number', 'number'], [20, 20]);
  if (!(ms > 0)) throw new Error('the mission-second arena did not run in the wasm build');
  console.log(`figure: one mission second with 20 enemies costs ${ms.toFixed(2)} ms in the wasm build under node ` +
    '(native: BM_MissionSecond/20 in the bench preset; scripts/wasm_figures.sh prints both)');
}

// Run as a test; imported (scripts/wasm_figures.sh), it only lends loadWasmGame.
if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  main().then(() => process.exit(0), (error) => {
    console.error(`wasm_game: FAILED\n${error.stack || error}`);
    process.exit(1);
  });
}

// The game inside the page: the WebAssembly build (wasm/fieldops.js) runs here, off the page's
// thread, so a heavy frame never holds up drawing. The page (transport_worker.js) hands it the
// protocol's messages and a tick on each animation frame; it answers with the messages
// `fieldops serve` would send. The game's data folder lives in memory and is kept in the
// browser's storage (save_store.js): loaded before the game starts, and copied as one set after
// every save the game finishes.
//
// To the page:   { kind: 'ready' } | { kind: 'failed', message } | { kind: 'game', texts: [...], stepMs? }
//                | { kind: 'storage', ok, message?, savedAt? } | { kind: 'export', ok, bytes?, message? }
//                | { kind: 'import', ok, message? }
// From the page: { kind: 'page', text } | { kind: 'tick' } | { kind: 'export' } | { kind: 'import', bytes }

import createFieldops from '../wasm/fieldops.js';
import { SaveStore } from './save_store.js';
import { readSaveZip, writeSaveZip } from './save_zip.js';

const DATA_DIR = '/data';
/// A save file is never larger (SaveFile::kMaxBytes); the preferences are far smaller.
const MAX_SAVE_FILE_BYTES = 4 * 1024 * 1024;

let game = null;
let store = null;
let setNames = [];
let savesSeen = 0;
let lastTick = 0;
// After an import the running game must not save over the set that replaces it.
let replaced = false;
let committing = null;
let pendingSet = null;

function post(message, transfer) {
  self.postMessage(message, transfer || []);
}

async function start() {
  store = await SaveStore.open();
  const saved = await store.load();
  game = await createFieldops({ locateFile: (file) => new URL('../wasm/' + file, import.meta.url).href });
  game.FS.mkdir(DATA_DIR);
  if (saved) {
    for (const [name, bytes] of Object.entries(saved.files)) {
      if (isPlainName(name)) game.FS.writeFile(DATA_DIR + '/' + name, bytes);
    }
  }
  setNames = game.UTF8ToString(game._fo_save_names()).split('\n').filter(Boolean);
  const failed = game.ccall('fo_start', 'number', ['string', 'number', 'number'], [DATA_DIR, 0, 1]);
  if (failed) throw new Error(game.UTF8ToString(game._fo_start_error()));
  savesSeen = game._fo_saves();
  lastTick = performance.now();
  drain();
  post({ kind: 'ready' });
}

function isPlainName(name) {
  return typeof name === 'string' && /^[A-Za-z0-9._-]{1,128}$/.test(name) && name !== '.' && name !== '..';
}

/// The data folder's files as they stand between two frames: a whole set (a save's temporary
/// files are left out; the game removes them itself).
function snapshot(onlySet) {
  const files = {};
  for (const name of game.FS.readdir(DATA_DIR)) {
    if (!isPlainName(name) || name.includes('.tmp-')) continue;
    if (onlySet && !setNames.includes(name)) continue;
    const path = DATA_DIR + '/' + name;
    if (!game.FS.isFile(game.FS.stat(path).mode)) continue;
    files[name] = game.FS.readFile(path);
  }
  return files;
}

/// Hands the page what the game said; `stepMs` is what the tick that made it cost the worker.
function drain(stepMs) {
  const texts = [];
  for (;;) {
    const pointer = game._fo_next();
    if (!pointer) break;
    texts.push(game.UTF8ToString(pointer));
  }
  if (texts.length > 0 || stepMs !== undefined) post({ kind: 'game', texts, stepMs });
}

/// Copies the set after a save the game finished; one commit at a time, the newest set next.
function keepSaves() {
  const saves = game._fo_saves();
  if (saves === savesSeen || replaced) return;
  savesSeen = saves;
  pendingSet = snapshot(false);
  if (!committing) commitPending();
}

function commitPending() {
  const files = pendingSet;
  pendingSet = null;
  committing = store.commit(files).then(
    () => post({ kind: 'storage', ok: true, savedAt: Date.now() }),
    (error) => post({ kind: 'storage', ok: false, message: 'Not saved: ' + error.message }),
  ).finally(() => {
    committing = null;
    if (pendingSet && !replaced) commitPending();
  });
}

function tick() {
  const now = performance.now();
  const seconds = Math.min((now - lastTick) / 1000, 0.25);
  lastTick = now;
  game._fo_tick(seconds);
  drain(performance.now() - now);
  keepSaves();
}

async function exportSave() {
  game._fo_save();
  keepSaves();
  const files = snapshot(true);
  const missing = setNames.filter((name) => !files[name]);
  if (missing.length > 0) throw new Error('the game has not saved ' + missing.join(', ') + ' yet');
  return writeSaveZip(files);
}

async function importSave(bytes) {
  const files = readSaveZip(bytes, setNames, MAX_SAVE_FILE_BYTES);
  for (const name of setNames) {
    const data = files[name];
    const pointer = game._malloc(Math.max(1, data.length));
    game.HEAPU8.set(data, pointer);
    const why = game.UTF8ToString(
      game.ccall('fo_check_save_file', 'number', ['string', 'number', 'number'], [name, pointer, data.length]));
    game._free(pointer);
    if (why) throw new Error(why);
  }
  // The imported set replaces the stored one whole; the logs stay.
  replaced = true;
  if (committing) await committing.catch(() => {});
  const kept = snapshot(false);
  for (const name of setNames) delete kept[name];
  delete kept[game.UTF8ToString(game._fo_journal_name())];
  try {
    await store.commit({ ...kept, ...files });
  } catch (error) {
    replaced = false;
    throw error;
  }
}

self.onmessage = (event) => {
  const message = event.data;
  if (!game || !message) return;
  switch (message.kind) {
    case 'page':
      if (replaced) return;
      game.ccall('fo_receive', null, ['string'], [message.text]);
      drain();
      keepSaves();
      break;
    case 'tick':
      if (!replaced) tick();
      break;
    case 'export':
      exportSave().then(
        (zip) => post({ kind: 'export', ok: true, bytes: zip }, [zip.buffer]),
        (error) => post({ kind: 'export', ok: false, message: error.message }),
      );
      break;
    case 'import':
      importSave(message.bytes).then(
        () => post({ kind: 'import', ok: true }),
        (error) => post({ kind: 'import', ok: false, message: error.message }),
      );
      break;
    default:
      break;
  }
};

start().catch((error) => post({ kind: 'failed', message: String(error && error.message ? error.message : error) }));

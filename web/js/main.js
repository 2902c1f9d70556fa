// The page: one connection to the game, the screen model it sends every frame, and the views
// that draw it. window.fieldops.lastFrame is the whole current model (the keys of
// `fieldops play`'s `look --json`), for tests and scripts.

import { openTransport } from './connection.js';
import { DesktopInput } from './input.js';
import { MissionGuard } from './hud_feel.js';
import { HudView } from './hud_view.js';
import { MenuView } from './menu_view.js';
import { gamePoint, safeArea } from './safe_area.js';
import { SoundPlayer } from './sound.js';

const PROTOCOL_VERSION = 1;
// Texts the HUD draws itself; the rest of a mission's texts (the next wave's count-down, the
// end screens) are listed over the view.
const HUD_TEXTS = new Set(['EnemiesLeft', 'LevelTime', 'TimeText', 'Health', 'GrenadeCount', 'HeadShotText']);

const state = {
  model: null,
  role: null,
  world: null,
  touch: window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0,
  dirty: false,
  // The shots and blasts of every frame read since the 3-D view last took them: each is one
  // frame's alone, and a picture may come after several frames.
  events: { shots: [], blasts: [] },
};
// Enough for the busiest picture; more would be a page that stood still for a while.
const MOST_EVENTS = 64;

const fieldops = {
  lastFrame: null,
  frames: 0,
  drawn: 0,
  connected: false,
  role: null,
  errors: [],
  sounds: 0,
  // Milestones of the page's start (performance.now()): the socket open, the first model, the
  // first screen drawn into the document, and that screen on the display with its faces.
  openedAt: null,
  firstFrameAt: null,
  firstDrawnAt: null,
  firstPaintedAt: null,
};
window.fieldops = fieldops;

// The page's own work for each picture, for the figures: the messages handled since the picture
// before, the model's frame (HUD, menus, the scene's new targets), the glide and animation, and
// handing the draw calls to WebGL. Kept in fixed rings, so measuring allocates nothing.
const PICTURES = 4096;
const pictures = {
  next: 0,
  count: 0,
  messages: new Float32Array(PICTURES),
  model: new Float32Array(PICTURES),
  animate: new Float32Array(PICTURES),
  submit: new Float32Array(PICTURES),
  // 1: a mission picture with a model frame, 2: one glided between frames, 3: a menu's frame.
  kind: new Uint8Array(PICTURES),
};
const PICTURE_KINDS = ['', 'frame', 'glide', 'menu'];
fieldops.pictures = {
  reset() {
    pictures.next = 0;
    pictures.count = 0;
  },
  /// The pictures since the last reset (the newest PICTURES of them), oldest first.
  read() {
    const out = [];
    const n = Math.min(pictures.count, PICTURES);
    for (let i = 0; i < n; i++) {
      const at = (pictures.next - n + i + PICTURES) % PICTURES;
      out.push({ kind: PICTURE_KINDS[pictures.kind[at]], messages: pictures.messages[at], model: pictures.model[at],
        animate: pictures.animate[at], submit: pictures.submit[at] });
    }
    return out;
  },
};
// Each mission picture's whole cost, the newest few thousand, as a plain list (the site's figures).
fieldops.scriptTimes = [];
function recordPicture(kind, messages, model, animate, submit) {
  if (kind !== 3) {
    fieldops.scriptTimes.push(messages + model + animate + submit);
    if (fieldops.scriptTimes.length > 4000) fieldops.scriptTimes.splice(0, 2000);
  }
  const at = pictures.next;
  pictures.kind[at] = kind;
  pictures.messages[at] = messages;
  pictures.model[at] = model;
  pictures.animate[at] = animate;
  pictures.submit[at] = submit;
  pictures.next = (at + 1) % PICTURES;
  pictures.count += 1;
}

// The faces the screens are set in (the page's style sheet names them), asked for now rather
// than when the first screen's text is first laid out: that screen shows no text until they are
// there.
for (const face of ['500 1em Oswald', '700 1em Oswald', '400 1em Barlow', '600 1em Barlow']) {
  document.fonts.load(face).catch(() => {
    // A face that does not load: the screen is set in the fallback.
  });
}

const status = document.getElementById('status');
const canvas = document.getElementById('world');
const sound = new SoundPlayer();
// three.js is large, and building the 3-D view compiles every shader it uses: both wait until
// the first screen is on the display (or a moment has passed without one), so the player sees
// the game at once; the menus draw meanwhile, and the 3-D view joins when it is there.
const FIRST_SCREEN_WAIT_MS = 3000;
let mission = null;
let backdrop = null;
let sceneRequested = false;
function loadScene() {
  if (sceneRequested) return;
  sceneRequested = true;
  import('./mission_view.js').then(async ({ MissionView }) => {
    const started = performance.now();
    const view = new MissionView(canvas);
    await view.rehearse();
    mission = view;
    if (state.world) mission.setWorld(state.world);
    fieldops.sceneBuiltMs = performance.now() - started;
    state.dirty = true;
  }).catch((error) => {
    showStatus('The 3-D view could not start: ' + error.message);
  });
  // The menus' 3-D backdrop (the chosen weapon on its turntable), also from three.js.
  import('./scene/backdrop.js').then((module) => {
    backdrop = module;
    state.dirty = true;
  }).catch(() => {
    // The menus work without their backdrop.
  });
}
setTimeout(loadScene, FIRST_SCREEN_WAIT_MS);
const hud = new HudView(document.getElementById('hud'), { touch: () => state.touch });
document.body.classList.toggle('touch', state.touch);
const menu = new MenuView(document.getElementById('screen'), {
  press: (key) => {
    sound.unlock();
    connection.send({ type: 'press', key });
  },
  setValue: (key, value) => connection.send({ type: 'set', key, value }),
  pointer: (phase, event) => {
    sound.unlock();
    connection.send({ type: 'pointer', phase, id: pointerId(event), ...gamePoint(event) });
  },
  touchDevice: () => state.touch,
  hiddenText: (text) => Boolean(state.model && state.model.hud) && HUD_TEXTS.has(text.name),
});
const input = new DesktopInput(canvas, {
  send: (message) => connection.send(message),
  model: () => state.model,
  onFirstPress: () => sound.unlock(),
  touch: () => state.touch,
});

// The page's pointer ids can be any number; the game's are small and never -1.
const pointerIds = new Map();
function pointerId(event) {
  if (!pointerIds.has(event.pointerId)) pointerIds.set(event.pointerId, pointerIds.size % 600);
  return pointerIds.get(event.pointerId);
}

// A finger on the view itself (not on a drawn control) goes to whatever the game has there: the
// look area on a phone.
for (const phase of ['down', 'move', 'up', 'cancel']) {
  canvas.addEventListener('pointer' + phase, (event) => {
    if (event.pointerType !== 'touch') return;
    if (phase === 'down') canvas.setPointerCapture(event.pointerId);
    else if (phase === 'move' && !canvas.hasPointerCapture(event.pointerId)) return;
    sound.unlock();
    connection.send({ type: 'pointer', phase, id: pointerId(event), ...gamePoint(event) });
  });
}

/// What the game lays its buttons out in: the window without its notch and corners.
function viewport() {
  const safe = safeArea();
  return { width: Math.round(safe.width), height: Math.round(safe.height) };
}

function showStatus(text) {
  status.hidden = !text;
  status.textContent = text || '';
}

function onFrame(model) {
  const wasInMission = Boolean(state.model && state.model.hud);
  const wasPlaying = input.playing();
  state.model = model;
  fieldops.lastFrame = model;
  fieldops.frames += 1;
  if (fieldops.firstFrameAt === null) fieldops.firstFrameAt = performance.now();
  const inMission = Boolean(model.hud && model.world);
  sound.update(model.audio);
  fieldops.sounds = sound.stats.played;
  // A pause, a death or the mission's end frees the pointer for the panel's buttons and lets go
  // of every held key.
  if ((wasInMission && !inMission) || (wasPlaying && !input.playing())) {
    input.unlock();
    input.releaseAll();
  }
  guard.frame(model);
  showSaveTools(model);
  if (model.world) {
    gather(state.events.shots, model.world.shots);
    gather(state.events.blasts, model.world.blasts);
  }
  state.dirty = true;
  state.fresh = true;
}

function gather(list, more) {
  if (!Array.isArray(more)) return;
  for (let i = 0; i < more.length && list.length < MOST_EVENTS; i++) list.push(more[i]);
}

function missionPanel(model) {
  const hud = model.hud;
  if (hud.paused || (hud.outcome && hud.outcome !== 'running')) return true;
  return (model.controls || []).some((c) => c.covered_by && c.covered_by !== 'WeaponInventory');
}

function draw() {
  requestAnimationFrame(draw);
  const started = performance.now();
  // The newest frame the game sent, if one is held back, for this picture (the WebSocket holds
  // frames back; the in-page game hands each over as its worker ticks).
  if (connection.flush) connection.flush();
  const messages = connection.takeBusy ? connection.takeBusy() : 0;
  if (fieldops.firstDrawnAt !== null && fieldops.firstPaintedAt === null && document.fonts.status === 'loaded') {
    // A picture begins only once the one before is on the screen: the first drawn screen, with
    // its faces loaded, is painted by now.
    fieldops.firstPaintedAt = started;
    loadScene();
  }
  input.flush();
  // Nothing to draw before the first frame, even when three.js or a resize asks for a redraw.
  if (!state.dirty || !state.model) {
    // Between the model's frames the mission still moves: each picture is glided further.
    if (mission && state.model && state.model.hud) drawMission(2, messages, started, started);
    return;
  }
  state.dirty = false;
  const model = state.model;
  const inMission = Boolean(model.hud && model.world);
  document.body.classList.toggle('in-mission', inMission);
  // A panel over the mission (pause, settings, an end screen, a question) hides the HUD, the
  // crosshair and the gun.
  document.body.classList.toggle('mission-panel', inMission && missionPanel(model));
  document.body.classList.toggle('paused', inMission && Boolean(model.hud.paused));
  if (mission) mission.setActive(inMission);
  // The menus first: the HUD places itself by the buttons they draw.
  menu.render(model);
  hud.show(inMission);
  if (inMission && mission) {
    // A redraw for another reason (a resize, the 3-D view arriving) is not a new frame.
    if (state.fresh) {
      mission.update(model.world, model.hud, started, state.events);
      state.events.shots.length = 0;
      state.events.blasts.length = 0;
    }
    state.fresh = false;
    hud.update(model, mission);
  }
  if (backdrop) backdrop.follow(model);
  if (!inMission) {
    state.events.shots.length = 0;
    state.events.blasts.length = 0;
  }
  if (inMission && mission) drawMission(1, messages, started, performance.now());
  else recordPicture(3, messages, performance.now() - started, 0, 0);
  fieldops.drawn += 1;
  if (fieldops.firstDrawnAt === null) fieldops.firstDrawnAt = performance.now();
}

/// One picture of the mission: placed and animated between the model's frames, then drawn.
function drawMission(kind, messages, started, modelDone) {
  mission.animate(modelDone);
  const animated = performance.now();
  mission.render();
  recordPicture(kind, messages, modelDone - started, animated - modelDone, performance.now() - animated);
}
requestAnimationFrame(draw);

/// A new screen part with the lists that did not change taken from the one before: the views
/// tell a change by identity, and a mission's screen part comes again whenever one of its texts
/// (a clock) changes, its controls as they were.
function steadyScreen(screen, before) {
  if (!before) return screen;
  for (const key of ['controls', 'bars']) {
    if (Array.isArray(screen[key]) && Array.isArray(before[key]) && screen[key].length === before[key].length &&
        JSON.stringify(screen[key]) === JSON.stringify(before[key])) screen[key] = before[key];
  }
  return screen;
}

function onMessage(message) {
  switch (message.type) {
    case 'welcome':
      state.role = message.role;
      fieldops.role = message.role;
      fieldops.watch = message.watch;
      showSpeed(message.speed);
      showWatch();
      showStatus(message.role === 'watcher' ? 'Another page is playing: watching' : '');
      break;
    case 'frame': {
      // The screen part comes only when it changed; merged with the mission part it is the
      // model of `look --json`.
      if (message.screen) {
        state.screen = steadyScreen(message.screen, state.screen);
        state.screenVersion = message.screen_version;
      }
      if (!state.screen) break;
      onFrame({ ...state.screen, ...message.mission });
      break;
    }
    case 'world':
      state.world = message;
      if (mission) mission.setWorld(message);
      break;
    case 'watch':
      fieldops.watch = message.on;
      showSpeed(message.speed);
      showWatch();
      break;
    case 'error':
      fieldops.errors.push(message);
      if (fieldops.errors.length > 50) fieldops.errors.shift();
      break;
    default:
      break;
  }
}

// Before the page's own visibility handler, so a pause is pressed before the game is backgrounded.
const guard = new MissionGuard({ send: (message) => connection.send(message), model: () => state.model });

const connection = openTransport({
  onMessage,
  // A frame passed over for a newer one: its shots and blasts are still shown.
  onEvents: (events) => {
    if (!state.model || !state.model.hud) return;
    gather(state.events.shots, events.shots);
    gather(state.events.blasts, events.blasts);
  },
  onOpen: () => {
    if (fieldops.openedAt === null) fieldops.openedAt = performance.now();
    if (state.opened) guard.reconnected();
    state.opened = true;
    state.screen = null;
    connection.send({ type: 'hello', version: PROTOCOL_VERSION, ...viewport(), touch: state.touch });
    if (document.visibilityState === 'hidden') connection.send({ type: 'background' });
  },
  onState: (value, why) => {
    fieldops.connected = value === 'open';
    document.body.classList.toggle('disconnected', value !== 'open');
    if (value === 'starting') showStatus('Starting the game…');
    else if (value === 'failed') showStatus(why);
    else if (value !== 'open') showStatus('Connection lost: reconnecting…');
    else if (state.role !== 'watcher') showStatus('');
  },
  onStorage: (result) => {
    // A save the browser did not keep is told at once and stays shown until one is kept.
    fieldops.storage = result;
    if (!result.ok) showStatus(result.message);
    else if (status.textContent.startsWith('Not saved')) showStatus('');
  },
});
fieldops.transport = connection.savesInBrowser ? 'worker' : 'socket';
// The in-page game's cost of each tick in its worker (the site's figures); none over a socket.
fieldops.stepTimes = connection.stepTimes || [];
fieldops.send = (message) => connection.send(message);
fieldops.audio = () => ({ gain: sound.gain(), running: sound.running(), music: sound.music, ...sound.stats });
fieldops.lookMode = () => input.lookMode();
// The 3-D view, once three.js is there: tests read its renderer's figures.
fieldops.missionView = () => mission;

// The in-page game's save lives in this browser: the settings screen offers it as a zip to
// keep or to move to another browser, and takes one back.
const saveTools = document.getElementById('save-tools');
const importInput = document.getElementById('import-save-file');
let saveToolsFor;
function showSaveTools(model) {
  // The controls are the same list until the screen changes: looked through only then.
  const controls = model ? model.controls : null;
  if (controls === saveToolsFor) return;
  saveToolsFor = controls;
  const settingsOpen = (controls || []).some((c) => c.name === 'DisableSettings');
  const hidden = !(connection.savesInBrowser && settingsOpen);
  if (saveTools.hidden !== hidden) saveTools.hidden = hidden;
}
document.getElementById('export-save').addEventListener('click', async () => {
  try {
    const bytes = await connection.exportSave();
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/zip' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = 'fieldops-save.zip';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    showStatus('');
  } catch (error) {
    showStatus('Export failed: ' + error.message);
  }
});
document.getElementById('import-save').addEventListener('click', () => importInput.click());
importInput.addEventListener('change', async () => {
  const file = importInput.files && importInput.files[0];
  importInput.value = '';
  if (!file) return;
  try {
    await connection.importSave(new Uint8Array(await file.arrayBuffer()));
    showStatus('Save imported: restarting…');
    window.location.reload();
  } catch (error) {
    fieldops.importError = error.message;
    showStatus('Import refused, nothing changed: ' + error.message);
  }
});

// Watch mode, for designers and testers: the autoplay bot plays in the page at the chosen speed.
const watchToggle = document.getElementById('watch-toggle');
const watchSpeed = document.getElementById('watch-speed');
/// The speed the game runs the bot at, also one the list does not offer.
function showSpeed(speed) {
  const value = String(Number(speed) || 1);
  if (![...watchSpeed.options].some((o) => o.value === value)) watchSpeed.add(new Option(`${value}×`, value));
  watchSpeed.value = value;
}
function showWatch() {
  watchToggle.textContent = fieldops.watch ? 'Stop the bot' : 'Watch the bot';
  document.body.classList.toggle('watching', Boolean(fieldops.watch));
}
watchToggle.addEventListener('click', () => {
  connection.send({ type: 'watch', on: !fieldops.watch, speed: Number(watchSpeed.value) });
});
watchSpeed.addEventListener('change', () => {
  if (fieldops.watch) connection.send({ type: 'watch', on: true, speed: Number(watchSpeed.value) });
});

// A phone: a fullscreen control, landscape asked for when going fullscreen.
if (state.touch) {
  const full = document.getElementById('fullscreen');
  full.hidden = false;
  full.addEventListener('click', async () => {
    sound.unlock();
    try {
      if (!document.fullscreenElement) await document.documentElement.requestFullscreen();
      else await document.exitFullscreen();
      if (screen.orientation && screen.orientation.lock) await screen.orientation.lock('landscape');
    } catch {
      // Refused (a desktop browser, a phone that keeps its orientation): the page plays on.
    }
  });
}

window.addEventListener('resize', () => {
  if (mission) mission.resize();
  state.dirty = true;
  connection.send({ type: 'resize', ...viewport() });
});
document.addEventListener('visibilitychange', () => {
  connection.send({ type: document.visibilityState === 'hidden' ? 'background' : 'foreground' });
});
window.addEventListener('pagehide', () => connection.send({ type: 'background' }));

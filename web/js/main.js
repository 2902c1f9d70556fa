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
};

const fieldops = {
  lastFrame: null,
  frames: 0,
  drawn: 0,
  connected: false,
  role: null,
  errors: [],
  sounds: 0,
  firstDrawnAt: null,
  scriptTimes: [],
  renderTimes: [],
  pictureHadFrame: [],
};
window.fieldops = fieldops;

const status = document.getElementById('status');
const canvas = document.getElementById('world');
const sound = new SoundPlayer();
// three.js is large: the menus draw while it loads, and the 3-D view joins when it is there.
let mission = null;
import('./mission_view.js').then(({ MissionView }) => {
  mission = new MissionView(canvas);
  if (state.world) mission.setWorld(state.world);
  state.dirty = true;
}).catch((error) => {
  showStatus('The 3-D view could not start: ' + error.message);
});
// The menus' 3-D backdrop (the chosen weapon on its turntable), also from three.js, also later.
let backdrop = null;
import('./scene/backdrop.js').then((module) => {
  backdrop = module;
  state.dirty = true;
}).catch(() => {
  // The menus work without their backdrop.
});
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
  state.dirty = true;
}

function missionPanel(model) {
  const hud = model.hud;
  if (hud.paused || (hud.outcome && hud.outcome !== 'running')) return true;
  return (model.controls || []).some((c) => c.covered_by && c.covered_by !== 'WeaponInventory');
}

function draw() {
  requestAnimationFrame(draw);
  const started = performance.now();
  input.flush();
  // Nothing to draw before the first frame, even when three.js or a resize asks for a redraw.
  if (!state.dirty || !state.model) {
    // Between the model's frames the mission still moves: each picture is glided further.
    if (mission && state.model && state.model.hud) drawMission(started, false);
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
  hud.show(inMission);
  if (inMission && mission) {
    mission.update(model.world, model.hud, started);
    hud.update(model, mission);
  }
  menu.render(model);
  if (backdrop) backdrop.follow(model);
  if (inMission && mission) drawMission(started, true);
  fieldops.drawn += 1;
  if (fieldops.firstDrawnAt === null) fieldops.firstDrawnAt = performance.now();
}

/// One picture of the mission. The page's own work for it (with the model's frame when one came)
/// is timed apart from the WebGL draw calls it hands on.
function drawMission(started, withFrame) {
  mission.animate(performance.now());
  const scripted = performance.now();
  mission.render();
  fieldops.scriptTimes.push(scripted - started);
  fieldops.renderTimes.push(performance.now() - scripted);
  fieldops.pictureHadFrame.push(withFrame);
  if (fieldops.scriptTimes.length > 2000) {
    fieldops.scriptTimes.shift();
    fieldops.renderTimes.shift();
    fieldops.pictureHadFrame.shift();
  }
}
requestAnimationFrame(draw);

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
        state.screen = message.screen;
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
  onOpen: () => {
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
function showSaveTools(model) {
  const settingsOpen = Boolean(model) && (model.controls || []).some((c) => c.name === 'DisableSettings');
  saveTools.hidden = !(connection.savesInBrowser && settingsOpen);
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

// The page: one connection to the game, the screen model it sends every frame, and the views
// that draw it. window.fieldops.lastFrame is the whole current model (the keys of
// `fieldops play`'s `look --json`), for tests and scripts.

import { Connection } from './connection.js';
import { MenuView } from './menu_view.js';

const PROTOCOL_VERSION = 1;

const state = {
  model: null,
  role: null,
  touch: window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0,
};

const fieldops = {
  lastFrame: null,
  frames: 0,
  connected: false,
  role: null,
  errors: [],
};
window.fieldops = fieldops;

const status = document.getElementById('status');
const menu = new MenuView(document.getElementById('screen'), {
  press: (key) => connection.send({ type: 'press', key }),
  setValue: (key, value) => connection.send({ type: 'set', key, value }),
  touchDevice: () => state.touch,
});

function viewport() {
  return { width: Math.round(window.innerWidth), height: Math.round(window.innerHeight) };
}

function showStatus(text) {
  status.hidden = !text;
  status.textContent = text || '';
}

function onMessage(message) {
  switch (message.type) {
    case 'welcome':
      state.role = message.role;
      fieldops.role = message.role;
      showStatus(message.role === 'watcher' ? 'Another page is playing: watching' : '');
      break;
    case 'frame':
      state.model = message.model;
      fieldops.lastFrame = message.model;
      fieldops.frames += 1;
      menu.render(message.model);
      break;
    case 'error':
      fieldops.errors.push(message);
      if (fieldops.errors.length > 50) fieldops.errors.shift();
      break;
    default:
      break;
  }
}

const connection = new Connection({
  onMessage,
  onOpen: () => {
    connection.send({ type: 'hello', version: PROTOCOL_VERSION, ...viewport(), touch: state.touch });
    if (document.visibilityState === 'hidden') connection.send({ type: 'background' });
  },
  onState: (value) => {
    fieldops.connected = value === 'open';
    if (value !== 'open') showStatus('Connection lost: reconnecting…');
    else if (state.role !== 'watcher') showStatus('');
  },
});

window.addEventListener('resize', () => connection.send({ type: 'resize', ...viewport() }));
document.addEventListener('visibilitychange', () => {
  connection.send({ type: document.visibilityState === 'hidden' ? 'background' : 'foreground' });
});

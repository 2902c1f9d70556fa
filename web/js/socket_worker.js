// The WebSocket to `fieldops serve`, off the page's thread. The game sends up to 60 frames a
// second; a phone may draw far fewer pictures. Here every message is received, and a frame that
// carries only the mission part is held: the page is handed one frame per picture, the newest
// there is shortly before its next picture is due, so the page's thread reads and parses one
// frame a picture and never wakes for the frames in between. Of a frame passed over, its shots
// and blasts (that frame's alone) are read here and handed over with the next frame. Every other
// message is handed over at once, after any frame held before it, so the order stays as sent.
//
// From the page: { kind: 'open', url } | { kind: 'send', text } | { kind: 'ready', at, period }
//   (ready: the page took its frame at `at` (ms since the epoch) and draws every `period` ms)
// To the page:   { kind: 'state', value: 'open' | 'closed' } | { kind: 'message', text }
//                | { kind: 'frame', text, events: { shots, blasts } | null }

// The start of a frame without the screen part, and how one without shots and blasts ends, as
// the game writes them. Anything else is handed over at once, so a different spelling costs
// only time.
const MISSION_ONLY = /^\{"type":"frame","seq":\d+,"mission":/;
const QUIET_END = '"shots":[],"blasts":[]}}}';
// Enough for the busiest picture; more would be a page that stood still for a while.
const MOST_EVENTS = 64;
// The frame is handed over this long before the page's next picture is due, so that it is there
// when the picture begins.
const AHEAD_MS = 5;

let url = null;
let socket = null;
let retry = 250;
// The newest frame not handed over yet, whether the page can take one, and when it wants it.
let held = null;
let credit = true;
let dueTimer = null;
let dueAt = 0;
let events = null;

const now = () => performance.timeOrigin + performance.now();

function open() {
  const ws = new WebSocket(url);
  socket = ws;
  ws.addEventListener('open', () => {
    retry = 250;
    credit = true;
    self.postMessage({ kind: 'state', value: 'open' });
  });
  ws.addEventListener('message', (event) => {
    if (socket !== ws) return;
    const data = event.data;
    if (typeof data === 'string' && MISSION_ONLY.test(data)) {
      if (held !== null) passOver(held);
      held = data;
      if (credit && now() >= dueAt) handOver();
    } else {
      // In order: the frame held before it first, whether or not the page asked for one.
      if (held !== null) handOver();
      self.postMessage({ kind: 'message', text: data });
    }
  });
  ws.addEventListener('close', () => {
    if (socket !== ws) return;
    held = null;
    events = null;
    self.postMessage({ kind: 'state', value: 'closed' });
    setTimeout(open, retry);
    retry = Math.min(retry * 2, 4000);
  });
}

/// A held frame passed over for a newer one: only its shots and blasts are kept, from the end of
/// the frame where the game writes them; a frame that does not end so is handed over whole.
function passOver(data) {
  if (data.endsWith(QUIET_END)) return;
  const at = data.lastIndexOf(',"shots":');
  let parsed = null;
  if (at > 0) {
    try {
      parsed = JSON.parse('{' + data.slice(at + 1, data.length - 2));
    } catch {
      parsed = null;
    }
  }
  if (!parsed || !Array.isArray(parsed.shots) || !Array.isArray(parsed.blasts)) {
    self.postMessage({ kind: 'frame', text: data, events: takeEvents() });
    return;
  }
  if (!events) events = { shots: [], blasts: [] };
  for (let i = 0; i < parsed.shots.length && events.shots.length < MOST_EVENTS; i++) events.shots.push(parsed.shots[i]);
  for (let i = 0; i < parsed.blasts.length && events.blasts.length < MOST_EVENTS; i++) events.blasts.push(parsed.blasts[i]);
}

function takeEvents() {
  const out = events;
  events = null;
  return out;
}

function handOver() {
  if (dueTimer !== null) {
    clearTimeout(dueTimer);
    dueTimer = null;
  }
  if (held === null) return;
  self.postMessage({ kind: 'frame', text: held, events: takeEvents() });
  held = null;
  credit = false;
}

self.onmessage = (event) => {
  const message = event.data;
  if (!message) return;
  switch (message.kind) {
    case 'open':
      if (socket === null && typeof message.url === 'string') {
        url = message.url;
        open();
      }
      break;
    case 'send':
      if (socket !== null && socket.readyState === WebSocket.OPEN) socket.send(message.text);
      break;
    case 'ready': {
      // The next frame goes over shortly before the page's next picture: the newest by then.
      credit = true;
      const period = Number.isFinite(message.period) ? Math.min(250, Math.max(0, message.period)) : 0;
      dueAt = (Number.isFinite(message.at) ? message.at : now()) + period - AHEAD_MS;
      if (dueTimer !== null) clearTimeout(dueTimer);
      dueTimer = null;
      const wait = dueAt - now();
      if (wait <= 0) handOver();
      else dueTimer = setTimeout(handOver, wait);
      break;
    }
    default:
      break;
  }
};

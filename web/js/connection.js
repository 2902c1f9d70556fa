// The page's way to the game, chosen at start: the game inside the page (transport_worker.js,
// the static site's) or the WebSocket to `fieldops serve` (below; watch mode and the desktop
// run). Both take the same handlers and messages, so every view has one code path:
//
//   onMessage(message)   what the game says (docs/protocol.md)
//   onOpen()             the game is there: the page says hello
//   onState(state, why)  'starting', 'open', 'closed' or 'failed' (with the reason)
//   send(message)        what the page says; dropped while the game is not there
//   savesInBrowser       whether the save set lives in this browser (export and import)

import { WorkerTransport } from './transport_worker.js';

/// The transport the page was built for: the site marks its page data-transport="worker";
/// `?transport=socket` or `?transport=worker` in the address chooses either. The socket is
/// kept off the page's thread (socket_worker.js); `?socket=page` keeps it on the page's own.
export function openTransport(handlers) {
  const query = new URLSearchParams(window.location.search);
  const kind = query.get('transport') || document.documentElement.dataset.transport || 'socket';
  if (kind === 'worker') return new WorkerTransport(handlers);
  if (query.get('socket') !== 'page' && typeof Worker === 'function') return new SocketInWorker(handlers);
  return new Connection(handlers);
}

/// The game's socket address, with the token of the address the page was opened at.
function socketUrl() {
  const url = new URL('/ws', window.location.href);
  url.protocol = url.protocol === 'https:' ? 'wss:' : 'ws:';
  // A server on the network asks for the token of the address it printed.
  const token = new URLSearchParams(window.location.search).get('token');
  if (token) url.searchParams.set('token', token);
  return url.href;
}

// The WebSocket to the game, reopened after a drop. What the page says while the connection is
// down is dropped: the game keeps its state, and the page reports its size again on reopening.
//
// The game sends about 31 frames a second; a phone may draw fewer pictures than that. A frame
// that carries only the mission part (the page's screen part is still current) is superseded by
// the next one: it is held unread, and only the newest is read, when the page draws its next
// picture (flush()). Nothing is lost by that: sounds carry sequence numbers, the HUD's counters
// only rise, and of a frame with shots or blasts in it (they are that frame's alone) those are
// read and handed on (onEvents) before it is passed over. Every other message is read at once,
// after any frame held before it, so the order stays as sent.

// The start of a frame without the screen part, as the game writes it. Anything else is read
// at once, so a different spelling costs only time.
const MISSION_ONLY = /^\{"type":"frame","seq":\d+,"mission":/;
// A held frame is read by then even when no picture comes (a hidden page draws none).
const HELD_MS = 200;
// How a frame without shots and blasts ends, as the game writes it (the world last, and those
// last in it).
const QUIET_END = '"shots":[],"blasts":[]}}}';

/// Hands a message of the game to `onMessage`; a text that is not JSON is dropped.
function deliver(data, onMessage) {
  let message;
  try {
    message = JSON.parse(data);
  } catch {
    return;
  }
  onMessage(message);
}

/// The handling time a socket gathered since the last call, and a fresh count.
function takeBusy(socket) {
  const busy = socket.busy;
  socket.busy = 0;
  return busy;
}

export class Connection {
  constructor({ onMessage, onOpen, onState, onEvents }) {
    this.onMessage = onMessage;
    this.onEvents = onEvents;
    this.onOpen = onOpen;
    this.onState = onState;
    this.socket = null;
    this.retry = 250;
    // Milliseconds spent reading and handling messages since the page last took the figure: part
    // of the next picture's cost.
    this.busy = 0;
    this.held = null;
    this.heldTimer = null;
    this.open();
  }

  open() {
    const socket = new WebSocket(socketUrl());
    this.socket = socket;
    socket.addEventListener('open', () => {
      this.retry = 250;
      this.onState('open');
      this.onOpen();
    });
    socket.addEventListener('message', (event) => {
      if (this.socket !== socket) return;
      const started = performance.now();
      const data = event.data;
      if (typeof data === 'string' && MISSION_ONLY.test(data)) {
        if (this.held !== null && !this.held.endsWith(QUIET_END)) this.passOver(this.held);
        this.held = data;
        if (this.heldTimer === null) this.heldTimer = setTimeout(() => this.flush(), HELD_MS);
      } else {
        this.readHeld();
        this.read(data);
      }
      this.busy += performance.now() - started;
    });
    socket.addEventListener('close', () => {
      if (this.socket !== socket) return;
      this.dropHeld();
      this.onState('closed');
      setTimeout(() => this.open(), this.retry);
      this.retry = Math.min(this.retry * 2, 4000);
    });
  }

  /// Reads the frame held back, if any: called before each picture.
  flush() {
    if (this.held === null) return;
    const started = performance.now();
    this.readHeld();
    this.busy += performance.now() - started;
  }

  readHeld() {
    const data = this.held;
    this.dropHeld();
    if (data !== null) this.read(data);
  }

  dropHeld() {
    this.held = null;
    if (this.heldTimer !== null) {
      clearTimeout(this.heldTimer);
      this.heldTimer = null;
    }
  }

  /// A held frame passed over for a newer one: only its shots and blasts are read, from the end
  /// of the frame where the game writes them; a frame that does not end so is read whole.
  passOver(data) {
    const at = data.lastIndexOf(',"shots":');
    if (at > 0 && this.onEvents) {
      let events = null;
      try {
        events = JSON.parse('{' + data.slice(at + 1, data.length - 2));
      } catch {
        events = null;
      }
      if (events && Array.isArray(events.shots) && Array.isArray(events.blasts)) {
        this.onEvents(events);
        return;
      }
    }
    this.read(data);
  }

  read(data) {
    deliver(data, this.onMessage);
  }

  /// The handling time gathered since the last call, and a fresh count.
  takeBusy() {
    return takeBusy(this);
  }

  get isOpen() {
    return this.socket !== null && this.socket.readyState === WebSocket.OPEN;
  }

  /// The served game keeps its saves in its data folder.
  get savesInBrowser() {
    return false;
  }

  send(message) {
    if (this.isOpen) this.socket.send(JSON.stringify(message));
  }
}

/// The same socket, received in a worker (socket_worker.js) that hands the page one frame a
/// picture: the newest shortly before the picture is due, with the shots and blasts of the frames
/// it passed over. Here the frame waits unread until the picture begins (flush()), as on the
/// page's own socket; every other message is read as it comes. A worker that cannot start
/// leaves the socket to the page's thread.
export class SocketInWorker {
  constructor(handlers) {
    this.handlers = handlers;
    this.onMessage = handlers.onMessage;
    this.onEvents = handlers.onEvents;
    this.busy = 0;
    this.held = null;
    this.heldAt = 0;
    this.open = false;
    this.fallback = null;
    // A held frame is read within HELD_MS even when no picture comes (a hidden page draws none):
    // one timer for all of them, not one a frame.
    this.heldCheck = setInterval(() => {
      if (this.held !== null && performance.now() - this.heldAt >= HELD_MS) this.flush(HELD_MS);
    }, HELD_MS / 2);
    // When the last picture began and how far apart pictures come (smoothed), for the worker.
    this.pictureAt = 0;
    this.period = 1000 / 60;
    this.worker = new Worker(new URL('./socket_worker.js', import.meta.url), { type: 'module' });
    this.worker.addEventListener('message', (event) => this.receive(event.data));
    this.worker.addEventListener('error', () => {
      if (this.fallback) return;
      this.worker.terminate();
      clearInterval(this.heldCheck);
      this.held = null;
      this.open = false;
      this.fallback = new Connection(handlers);
    });
    this.worker.postMessage({ kind: 'open', url: socketUrl() });
  }

  receive(message) {
    if (this.fallback || !message) return;
    const started = performance.now();
    switch (message.kind) {
      case 'state':
        if (message.value === 'open') {
          this.open = true;
          this.handlers.onState('open');
          this.handlers.onOpen();
        } else {
          this.open = false;
          this.held = null;
          this.handlers.onState('closed');
        }
        break;
      case 'frame':
        // Only when a message came between: the one before is read first, in order.
        if (this.held !== null) this.readHeld();
        if (message.events && this.onEvents) this.onEvents(message.events);
        this.held = message.text;
        this.heldAt = started;
        break;
      case 'message':
        this.readHeld();
        this.read(message.text);
        break;
      default:
        break;
    }
    this.busy += performance.now() - started;
  }

  /// Reads the frame held back, if any, and then asks the worker for the next: called as each
  /// picture begins (and when no picture comes, `every` ms apart).
  flush(every) {
    if (this.fallback) {
      this.fallback.flush();
      return;
    }
    const started = performance.now();
    if (every === undefined) {
      if (this.pictureAt > 0) this.period += (Math.min(250, started - this.pictureAt) - this.period) * 0.2;
      this.pictureAt = started;
    }
    if (every === undefined) this.readHeld();
    else this.readHeld(started, every);
    this.busy += performance.now() - started;
  }

  /// Reads the frame held back, if any, and tells the worker when the next is wanted: by the next
  /// picture (`every` ms after `from` when no picture comes).
  readHeld(from = this.pictureAt, every = this.period) {
    const data = this.held;
    if (data === null) return;
    this.held = null;
    this.read(data);
    if (this.open) this.worker.postMessage({ kind: 'ready', at: performance.timeOrigin + from, period: every });
  }

  read(data) {
    deliver(data, this.onMessage);
  }

  takeBusy() {
    return this.fallback ? this.fallback.takeBusy() : takeBusy(this);
  }

  get isOpen() {
    return this.fallback ? this.fallback.isOpen : this.open;
  }

  get savesInBrowser() {
    return false;
  }

  send(message) {
    if (this.fallback) this.fallback.send(message);
    else if (this.open) this.worker.postMessage({ kind: 'send', text: JSON.stringify(message) });
  }
}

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
/// `?transport=socket` or `?transport=worker` in the address chooses either.
export function openTransport(handlers) {
  const asked = new URLSearchParams(window.location.search).get('transport');
  const kind = asked || document.documentElement.dataset.transport || 'socket';
  return kind === 'worker' ? new WorkerTransport(handlers) : new Connection(handlers);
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
    const url = new URL('/ws', window.location.href);
    url.protocol = url.protocol === 'https:' ? 'wss:' : 'ws:';
    // A server on the network asks for the token of the address it printed.
    const token = new URLSearchParams(window.location.search).get('token');
    if (token) url.searchParams.set('token', token);
    const socket = new WebSocket(url);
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
    let message;
    try {
      message = JSON.parse(data);
    } catch {
      return;
    }
    this.onMessage(message);
  }

  /// The handling time gathered since the last call, and a fresh count.
  takeBusy() {
    const busy = this.busy;
    this.busy = 0;
    return busy;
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

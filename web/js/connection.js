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
export class Connection {
  constructor({ onMessage, onOpen, onState }) {
    this.onMessage = onMessage;
    this.onOpen = onOpen;
    this.onState = onState;
    this.socket = null;
    this.retry = 250;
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
      let message;
      try {
        message = JSON.parse(event.data);
      } catch {
        return;
      }
      this.onMessage(message);
    });
    socket.addEventListener('close', () => {
      if (this.socket !== socket) return;
      this.onState('closed');
      setTimeout(() => this.open(), this.retry);
      this.retry = Math.min(this.retry * 2, 4000);
    });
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

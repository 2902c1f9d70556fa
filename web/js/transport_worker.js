// The in-page game as the page's transport: the same interface as the WebSocket's (connection.js)
// — onMessage gets what the game says, send() takes what the page says, onOpen and onState tell
// when it is there — with the game running in a worker (game_worker.js) that the transport ticks
// on every animation frame. It also carries the save's export and import, and tells the page how
// the browser's storage took each save (onStorage).

export class WorkerTransport {
  constructor({ onMessage, onOpen, onState, onStorage }) {
    this.onMessage = onMessage;
    this.onOpen = onOpen;
    this.onState = onState;
    this.onStorage = onStorage || (() => {});
    this.ready = false;
    this.waiting = new Map();
    this.stepTimes = [];
    this.worker = new Worker(new URL('./game_worker.js', import.meta.url), { type: 'module' });
    this.worker.addEventListener('message', (event) => this.receive(event.data));
    this.worker.addEventListener('error', (event) => {
      this.ready = false;
      this.onState('failed', 'The game could not start: ' + (event.message || 'its worker failed'));
    });
    this.onState('starting');
  }

  receive(message) {
    switch (message.kind) {
      case 'ready':
        this.ready = true;
        this.onState('open');
        this.onOpen();
        this.tick();
        break;
      case 'failed':
        this.onState('failed', 'The game could not start: ' + message.message);
        break;
      case 'game':
        // What each tick of the game cost its worker, the latest few hundred (the page's figures).
        if (typeof message.stepMs === 'number') {
          this.stepTimes.push(message.stepMs);
          if (this.stepTimes.length > 2000) this.stepTimes.shift();
        }
        for (const text of message.texts) {
          let parsed;
          try {
            parsed = JSON.parse(text);
          } catch {
            continue;
          }
          this.onMessage(parsed);
        }
        break;
      case 'storage':
        this.onStorage(message);
        break;
      case 'export':
      case 'import': {
        const pending = this.waiting.get(message.kind);
        this.waiting.delete(message.kind);
        if (pending) pending(message);
        break;
      }
      default:
        break;
    }
  }

  tick() {
    if (!this.ready) return;
    this.worker.postMessage({ kind: 'tick' });
    requestAnimationFrame(() => this.tick());
  }

  get isOpen() {
    return this.ready;
  }

  /// The in-page game keeps its saves in the browser, so it can export and import them.
  get savesInBrowser() {
    return true;
  }

  send(message) {
    if (this.ready) this.worker.postMessage({ kind: 'page', text: JSON.stringify(message) });
  }

  request(kind, payload, transfer) {
    return new Promise((resolve) => {
      this.waiting.set(kind, resolve);
      this.worker.postMessage({ kind, ...payload }, transfer || []);
    });
  }

  /// The save set as the bytes of fieldops-save.zip; rejects with the reason it cannot be made.
  async exportSave() {
    const answer = await this.request('export', {});
    if (!answer.ok) throw new Error(answer.message);
    return answer.bytes;
  }

  /// Replaces the save set with a zip's; rejects, changing nothing, naming what is wrong.
  async importSave(bytes) {
    const answer = await this.request('import', { bytes }, [bytes.buffer]);
    if (!answer.ok) throw new Error(answer.message);
  }
}

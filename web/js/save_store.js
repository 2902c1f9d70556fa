// The save set in the browser: every file of the game's data folder (the three save files,
// prefs.txt, the analytics and notification logs) as one record of IndexedDB, written in one
// transaction, so a closed tab, a crash or a full quota leaves the previous set or the new one,
// never a mix. A write that fails (the quota above all) rejects with the browser's reason; the
// caller tells the player and never reports it as saved.

const DATABASE = 'fieldops';
const STORE = 'saves';
const KEY = 'set';

function promised(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

export class SaveStore {
  static async open() {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE);
    const db = await promised(request);
    return new SaveStore(db);
  }

  constructor(db) {
    this.db = db;
  }

  /// The stored set: { files: { name: Uint8Array }, savedAt }, or null before the first save.
  async load() {
    const tx = this.db.transaction(STORE, 'readonly');
    const record = await promised(tx.objectStore(STORE).get(KEY));
    if (!record || typeof record !== 'object' || typeof record.files !== 'object') return null;
    const files = {};
    for (const [name, bytes] of Object.entries(record.files)) {
      if (bytes instanceof Uint8Array) files[name] = bytes;
    }
    return { files, savedAt: record.savedAt || 0 };
  }

  /// Replaces the stored set with `files` ({ name: Uint8Array }); resolves once the transaction
  /// has committed, rejects (with a message naming the cause) when it has not.
  commit(files) {
    return new Promise((resolve, reject) => {
      let tx;
      try {
        tx = this.db.transaction(STORE, 'readwrite', { durability: 'strict' });
        tx.objectStore(STORE).put({ files, savedAt: Date.now() }, KEY);
      } catch (error) {
        reject(describe(error));
        return;
      }
      tx.oncomplete = () => resolve();
      tx.onabort = () => reject(describe(tx.error));
    });
  }
}

function describe(error) {
  if (error && error.name === 'QuotaExceededError') {
    return new Error('the browser has no room left for the save (its storage quota is full)');
  }
  return new Error('the browser could not store the save' + (error && error.message ? ': ' + error.message : ''));
}

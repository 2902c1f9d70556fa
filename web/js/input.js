// The desktop's hands on the mission: mouse look (pointer lock, or dragging where it is refused),
// WASD, the left button fires at once and while held (the press that asks for pointer lock
// included), the right button zooms, R reloads, G throws a grenade, number keys (by weapon slot)
// and the wheel press the mission's weapon buttons, I opens the inventory, Esc and leaving
// pointer lock are the back key.

import { orderedSlots } from './hud_view.js';

const MOVE_KEYS = {
  KeyW: [0, 1], ArrowUp: [0, 1], KeyS: [0, -1], ArrowDown: [0, -1],
  KeyA: [-1, 0], ArrowLeft: [-1, 0], KeyD: [1, 0], ArrowRight: [1, 0],
};

export class DesktopInput {
  constructor(surface, { send, model, onFirstPress, touch }) {
    this.touch = touch;
    this.surface = surface;
    this.send = send;
    this.model = model;
    this.onFirstPress = onFirstPress;
    this.held = new Set();
    this.buttons = 0;
    this.lockRefused = false;
    this.leavingOnPurpose = false;
    this.lookX = 0;
    this.lookY = 0;
    this.attach();
  }

  inMission() {
    // A touch device plays with the game's own on-screen controls instead.
    if (this.touch()) return false;
    const model = this.model();
    return Boolean(model && model.hud && model.world);
  }

  /// The soldier is in play: not paused, not dead, the mission not over. Only then does the
  /// pointer stay locked to the view; otherwise it must reach the screen's buttons.
  playing() {
    if (!this.inMission()) return false;
    const hud = this.model().hud;
    return !hud.paused && !hud.dead && (hud.outcome === undefined || hud.outcome === 'running');
  }

  locked() {
    return document.pointerLockElement === this.surface;
  }

  /// How looking works now: 'lock' (every movement), 'drag' (movement with a button held) or
  /// 'none' (not asked for yet).
  lookMode() {
    if (this.locked()) return 'lock';
    return this.lockRefused ? 'drag' : 'none';
  }

  attach() {
    const s = this.surface;
    s.addEventListener('contextmenu', (event) => event.preventDefault());
    s.addEventListener('mousedown', (event) => {
      this.onFirstPress();
      if (!this.inMission()) return;
      event.preventDefault();
      if (event.button === 0) {
        this.send({ type: 'hold', key: 'fire', down: true });
        this.buttons |= 1;
        if (this.playing() && !this.locked() && !this.lockRefused) this.requestLock();
      } else if (event.button === 2) {
        this.send({ type: 'hold', key: 'zoom', down: true });
        this.buttons |= 2;
      }
    });
    window.addEventListener('mouseup', (event) => {
      if (event.button === 0 && this.buttons & 1) {
        this.send({ type: 'hold', key: 'fire', down: false });
        this.buttons &= ~1;
      } else if (event.button === 2 && this.buttons & 2) {
        this.send({ type: 'hold', key: 'zoom', down: false });
        this.buttons &= ~2;
      }
    });
    window.addEventListener('mousemove', (event) => {
      if (!this.inMission()) return;
      // Locked: every movement looks; refused: dragging with a button held looks.
      if (this.locked() || (this.lockRefused && this.buttons !== 0)) {
        this.lookX += event.movementX;
        this.lookY += event.movementY;
      }
    });
    s.addEventListener('wheel', (event) => {
      if (!this.inMission()) return;
      event.preventDefault();
      this.cycleWeapon(event.deltaY > 0 ? 1 : -1);
    }, { passive: false });
    document.addEventListener('pointerlockchange', () => {
      if (!this.locked() && this.inMission() && !this.leavingOnPurpose) this.send({ type: 'back' });
      this.leavingOnPurpose = false;
    });
    document.addEventListener('pointerlockerror', () => {
      this.lockRefused = true;
    });
    window.addEventListener('keydown', (event) => this.key(event, true));
    window.addEventListener('keyup', (event) => this.key(event, false));
    window.addEventListener('blur', () => this.releaseAll());
  }

  requestLock() {
    try {
      const request = this.surface.requestPointerLock();
      if (request && request.catch) request.catch(() => { this.lockRefused = true; });
    } catch {
      this.lockRefused = true;
    }
  }

  /// Called once per animation frame: the look movement gathered since the last one.
  flush() {
    if (this.lookX !== 0 || this.lookY !== 0) {
      this.send({ type: 'look', dx: this.lookX, dy: this.lookY });
      this.lookX = 0;
      this.lookY = 0;
    }
  }

  key(event, down) {
    if (event.code === 'Escape') {
      if (down && !event.repeat) {
        // With pointer lock the browser takes Esc itself and leaves the lock (which is back).
        if (!this.locked()) this.send({ type: 'back' });
      }
      return;
    }
    if (!this.inMission()) {
      // A key let go outside a mission is let go: it must not stay held into the next one.
      if (!down) this.held.delete(event.code);
      return;
    }
    if (event.repeat) return;
    if (MOVE_KEYS[event.code]) {
      if (down) this.held.add(event.code);
      else this.held.delete(event.code);
      this.sendMove();
      event.preventDefault();
    } else if (event.code === 'KeyR') {
      this.send({ type: 'hold', key: 'reload', down });
    } else if (event.code === 'KeyG') {
      this.send({ type: 'hold', key: 'grenade', down });
    } else if (down && /^Digit[1-9]$/.test(event.code)) {
      this.pressWeapon(Number(event.code.slice(5)) - 1);
    } else if (down && event.code === 'KeyI') {
      this.toggleInventory();
    }
  }

  sendMove() {
    let x = 0;
    let y = 0;
    for (const code of this.held) {
      x += MOVE_KEYS[code][0];
      y += MOVE_KEYS[code][1];
    }
    this.send({ type: 'move', x: Math.max(-1, Math.min(1, x)), y: Math.max(-1, Math.min(1, y)) });
  }

  control(name) {
    const model = this.model();
    return (model.controls || []).find((c) => c.name === name && c.enabled && !c.covered_by);
  }

  /// Key n is the n-th weapon in slot order (as the HUD shows them): pressing it presses the
  /// weapon button that offers it; the weapon in hand needs nothing.
  pressWeapon(index) {
    const slot = orderedSlots(this.model().hud)[index];
    const button = slot && slot.control ? this.control(slot.control) : null;
    if (button) this.send({ type: 'press', key: button.key });
  }

  cycleWeapon(step) {
    const slots = orderedSlots(this.model().hud);
    if (slots.length < 2) return;
    const hand = slots.findIndex((s) => !s.control);
    this.pressWeapon((hand + step + slots.length) % slots.length);
  }

  /// I opens and closes the inventory: every weapon of the mission, to click with the freed
  /// pointer.
  toggleInventory() {
    const inventory = this.control('Inventory');
    if (!inventory) return;
    const open = inventory.value === true;
    this.send({ type: 'set', key: inventory.key, value: open ? 0 : 1 });
    if (!open) this.unlock();
  }

  /// Lets go of every key and button the page holds for the game (a mission ended or paused, the
  /// window lost focus): the game is told so nothing stays pressed.
  releaseAll() {
    if (this.held.size > 0) {
      this.held.clear();
      this.sendMove();
    }
    if (this.buttons & 1) this.send({ type: 'hold', key: 'fire', down: false });
    if (this.buttons & 2) this.send({ type: 'hold', key: 'zoom', down: false });
    this.buttons = 0;
  }

  /// Leaves pointer lock without it counting as the back key (a mission ended).
  unlock() {
    if (this.locked()) {
      this.leavingOnPurpose = true;
      document.exitPointerLock();
    }
  }
}

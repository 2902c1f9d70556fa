// A mission stops when the player cannot play it: the page hidden (another app, a locked phone),
// the "turn the phone" cover up, or the connection lost. The game's own Pause button is pressed,
// so the player comes back to the pause panel, not to a fight that went on without them.

const ROTATE_COVER = '(orientation: portrait) and (pointer: coarse)';

/// Whether `model` is a mission the player is in the middle of.
export function fighting(model) {
  const hud = model && model.hud;
  return Boolean(hud && !hud.paused && !hud.dead && (hud.outcome === undefined || hud.outcome === 'running'));
}

export class MissionGuard {
  /// `send(message)` goes to the game; `model()` is the newest screen model.
  constructor({ send, model }) {
    this.send = send;
    this.model = model;
    // Set while the page owes the game a pause: it is pressed with the first frame that can take it.
    this.owed = false;
    this.cover = window.matchMedia(ROTATE_COVER);
    this.cover.addEventListener('change', () => {
      if (this.cover.matches) this.pause();
    });
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') this.pause();
    });
  }

  /// Presses the mission's Pause button now when a fight is on; otherwise remembers to.
  pause() {
    const model = this.model();
    if (!fighting(model)) return;
    const button = (model.controls || []).find((c) => c.name === 'Pause' && c.enabled && !c.covered_by);
    if (button) {
      this.send({ type: 'press', key: button.key });
      this.owed = false;
    } else {
      this.owed = true;
    }
  }

  /// The connection came back: the game stood still meanwhile (the server puts it in the
  /// background when its page goes), and the player is shown the pause panel.
  reconnected() {
    this.owed = true;
  }

  /// Each new model: settle a pause still owed, and pause while the rotate cover hides the game.
  frame(model) {
    if (!fighting(model)) {
      // Paused already, or no fight to stop: nothing is owed any more.
      this.owed = false;
      return;
    }
    if (this.owed || this.cover.matches || document.visibilityState === 'hidden') this.pause();
  }
}

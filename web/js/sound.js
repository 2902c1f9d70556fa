// Every sound the game starts, made here with WebAudio (no audio files, nothing downloaded): the
// game names a clip, the page plays its recipe. Shots per weapon class and blasts are filtered
// noise with a thump, clicks and chimes are tones, the two music tracks are short looping
// patterns scheduled a little ahead.
//
// The model's `audio` decides: `volume` is the game's master volume (its sound switch and volume
// slider set it) and is the page's master gain; with it at 0 nothing is started at all. Each
// sound carries a sequence number, so every one is played once however many frames the page
// skips. Browsers let audio start only after the first press.

const MUSIC = {
  // Beats per minute and one bar of bass notes (semitones above A1; null rests) per track.
  menu_theme: { bpm: 96, bass: [0, null, 0, 7, 5, null, 3, null], lead: [12, 15, 19, 15, 17, 15, 12, 10], level: 0.5 },
  mission_theme: { bpm: 132, bass: [0, 0, 12, 0, 3, 3, 15, 3], lead: [null, 12, null, 15, null, 12, 10, null], level: 0.35 },
};

/// Recipes by clip name; a name not here falls back on a family found in the name.
const RECIPES = {
  shot_pistol: (s) => s.gunshot({ crack: 2600, body: 140, decay: 0.16, level: 0.8 }),
  shot_smg: (s) => s.gunshot({ crack: 3200, body: 160, decay: 0.1, level: 0.6 }),
  shot_rifle: (s) => s.gunshot({ crack: 2200, body: 110, decay: 0.22, level: 0.85 }),
  shot_machine_gun: (s) => s.gunshot({ crack: 1900, body: 95, decay: 0.24, level: 0.85 }),
  shot_shotgun: (s) => s.gunshot({ crack: 1400, body: 80, decay: 0.42, level: 1 }),
  shot_sniper: (s) => s.gunshot({ crack: 3000, body: 70, decay: 0.6, level: 1, tail: 0.9 }),
  shot_launcher: (s) => s.gunshot({ crack: 600, body: 60, decay: 0.3, level: 0.7 }),
  soldier_shot: (s) => s.gunshot({ crack: 1500, body: 120, decay: 0.18, level: 0.35 }),
  knife_swing: (s) => s.whoosh(0.22, 1800, 0.4),
  grenade_throw: (s) => s.whoosh(0.3, 900, 0.35),
  dry_click: (s) => s.tone({ freq: 2400, seconds: 0.03, level: 0.35, type: 'square' }),
  reload: (s) => s.reload(),
  bullet_hit: (s) => s.tone({ freq: 1500, to: 1100, seconds: 0.07, level: 0.35, type: 'triangle' }),
  headshot_hit: (s) => s.headshotHit(),
  player_hurt: (s) => s.hurt(),
  blast: (s) => s.blast(),
  button_click: (s) => s.tone({ freq: 1200, to: 700, seconds: 0.05, level: 0.3, type: 'square' }),
  panel_swoosh: (s) => s.whoosh(0.35, 1400, 0.25),
  star_ding: (s) => s.chime([1318, 1760], 0.3),
  pickup_chime: (s) => s.chime([988, 1318], 0.25),
  mission_won: (s) => s.fanfare([523, 659, 784, 1046]),
  mission_lost: (s) => s.fanfare([392, 349, 311, 262], 'sawtooth'),
  mission_start_call: (s) => s.fanfare([440, 440, 660]),
  headshot_callout: (s) => s.chime([880, 1320, 1760], 0.35),
  enemy_down_1: (s) => s.chime([660, 440], 0.25),
  enemy_down_2: (s) => s.chime([700, 470], 0.25),
  enemy_down_3: (s) => s.chime([620, 410], 0.25),
  clock_warning: (s) => s.tone({ freq: 880, seconds: 0.12, level: 0.25, type: 'square' }),
};

function family(name) {
  if (/shot|fire|gun|rifle|pistol/.test(name)) return RECIPES.shot_rifle;
  if (/blast|explo|boom/.test(name)) return RECIPES.blast;
  if (/coin|star|reward|pick|win/.test(name)) return RECIPES.pickup_chime;
  if (/hurt|hit|pain/.test(name)) return RECIPES.bullet_hit;
  return RECIPES.button_click;
}

export class SoundPlayer {
  constructor() {
    this.context = null;
    this.master = null;
    this.volume = 1;
    this.noise = null;
    this.lastSeq = null;
    this.music = null;
    this.musicTimer = null;
    // For tests and figures: sources started, by clip.
    this.stats = { sources: 0, played: 0, byClip: {} };
  }

  /// Called from the first press: audio may begin.
  unlock() {
    if (this.context) {
      if (this.context.state === 'suspended') this.context.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    this.context = new Context();
    this.master = this.context.createGain();
    this.master.gain.value = this.volume;
    this.master.connect(this.context.destination);
    const length = this.context.sampleRate;
    this.noise = this.context.createBuffer(1, length, this.context.sampleRate);
    const data = this.noise.getChannelData(0);
    for (let i = 0; i < length; i += 1) data[i] = Math.random() * 2 - 1;
    if (this.music) this.startMusic(this.music);
  }

  running() {
    return Boolean(this.context && this.context.state === 'running');
  }

  /// Follows the model's `audio`: the master gain, the music track and the sounds not yet played.
  update(audio) {
    if (!audio) return;
    this.setVolume(audio.volume);
    this.setMusic(audio.music || null);
    let newest = this.lastSeq;
    for (const sound of audio.sounds || []) {
      // The first model after (re)connecting only marks where playing starts: what was started
      // before the page could hear it is not replayed in a burst.
      if (this.lastSeq !== null && sound.seq > this.lastSeq) this.play(sound);
      if (newest === null || sound.seq > newest) newest = sound.seq;
    }
    this.lastSeq = newest === null ? 0 : newest;
  }

  setVolume(value) {
    const v = Number.isFinite(value) ? Math.max(0, Math.min(1, value)) : 0;
    // Every frame says the volume: only a change is scheduled on the gain (each is an event on
    // its timeline).
    if (v === this.volume && this.master && this.master.gain.value === Math.fround(v)) return;
    this.volume = v;
    if (this.master) this.master.gain.setValueAtTime(v, this.context.currentTime);
  }

  /// The master gain the page applies now (what reaches the speakers scales by it).
  gain() {
    return this.master ? this.master.gain.value : this.volume;
  }

  play(sound) {
    const clip = sound.clip || '';
    if (MUSIC[clip]) return;  // music follows `audio.music`, not its starts
    this.stats.played += 1;
    if (!this.running() || this.volume <= 0) return;
    this.level = Math.max(0.05, Math.min(1, sound.volume ?? 1));
    this.stats.byClip[clip] = (this.stats.byClip[clip] || 0) + 1;
    (RECIPES[clip] || family(clip))(this);
  }

  // --- Building blocks; every source started goes through here ---

  started(node, at, stop) {
    node.start(at);
    if (stop !== undefined) node.stop(stop);
    this.stats.sources += 1;
    return node;
  }

  envelope(level, attack, seconds, at) {
    const gain = this.context.createGain();
    const peak = Math.max(0.0002, level * this.level);
    gain.gain.setValueAtTime(0.0001, at);
    gain.gain.exponentialRampToValueAtTime(peak, at + attack);
    gain.gain.exponentialRampToValueAtTime(0.0001, at + attack + seconds);
    return gain;
  }

  noiseBurst({ seconds, type = 'lowpass', freq, q = 0.7, level, attack = 0.002, at }) {
    const c = this.context;
    const t = at ?? c.currentTime;
    const source = c.createBufferSource();
    source.buffer = this.noise;
    source.playbackRate.value = 0.8 + Math.random() * 0.4;
    const filter = c.createBiquadFilter();
    filter.type = type;
    filter.frequency.value = freq;
    filter.Q.value = q;
    const gain = this.envelope(level, attack, seconds, t);
    source.connect(filter).connect(gain).connect(this.master);
    this.started(source, t, t + attack + seconds + 0.02);
  }

  tone({ freq, to, seconds, level, type = 'sine', attack = 0.003, at }) {
    const c = this.context;
    const t = at ?? c.currentTime;
    const oscillator = c.createOscillator();
    oscillator.type = type;
    oscillator.frequency.setValueAtTime(freq, t);
    if (to) oscillator.frequency.exponentialRampToValueAtTime(to, t + seconds);
    const gain = this.envelope(level, attack, seconds, t);
    oscillator.connect(gain).connect(this.master);
    this.started(oscillator, t, t + attack + seconds + 0.02);
  }

  // --- Recipes ---

  gunshot({ crack, body, decay, level, tail = 0 }) {
    // A bright crack, a low thump under it, and for the big guns a rolling tail.
    this.noiseBurst({ seconds: decay * 0.5, type: 'bandpass', freq: crack, q: 0.8, level });
    this.tone({ freq: body * 2, to: body * 0.5, seconds: decay, level: level * 0.9, type: 'sine' });
    if (tail > 0) this.noiseBurst({ seconds: tail, freq: 500, level: level * 0.25, attack: 0.02 });
  }

  blast() {
    this.noiseBurst({ seconds: 1.2, freq: 380, level: 1, attack: 0.005 });
    this.tone({ freq: 90, to: 30, seconds: 0.8, level: 1, type: 'sine' });
    this.noiseBurst({ seconds: 0.15, type: 'highpass', freq: 2500, level: 0.4 });
  }

  whoosh(seconds, freq, level) {
    this.noiseBurst({ seconds, type: 'bandpass', freq, q: 1.5, level, attack: seconds * 0.4 });
  }

  reload() {
    // Magazine out, magazine in, the bolt.
    const t = this.context.currentTime;
    this.noiseBurst({ seconds: 0.04, type: 'bandpass', freq: 1800, q: 3, level: 0.4, at: t });
    this.noiseBurst({ seconds: 0.05, type: 'bandpass', freq: 1200, q: 3, level: 0.5, at: t + 0.35 });
    this.tone({ freq: 700, to: 400, seconds: 0.05, level: 0.35, type: 'square', at: t + 0.6 });
  }

  headshotHit() {
    this.tone({ freq: 2000, to: 1400, seconds: 0.09, level: 0.4, type: 'triangle' });
    this.noiseBurst({ seconds: 0.08, type: 'highpass', freq: 3000, level: 0.3 });
  }

  hurt() {
    this.tone({ freq: 160, to: 90, seconds: 0.25, level: 0.5, type: 'sawtooth' });
    this.noiseBurst({ seconds: 0.12, freq: 600, level: 0.3 });
  }

  chime(freqs, seconds) {
    const t = this.context.currentTime;
    freqs.forEach((freq, i) => this.tone({ freq, seconds, level: 0.25, at: t + i * 0.07 }));
  }

  fanfare(freqs, type = 'triangle') {
    const t = this.context.currentTime;
    freqs.forEach((freq, i) => {
      this.tone({ freq, seconds: i === freqs.length - 1 ? 0.9 : 0.2, level: 0.3, type, at: t + i * 0.16 });
    });
  }

  // --- Music ---

  setMusic(clip) {
    const track = clip && MUSIC[clip] ? clip : null;
    if (track === this.music) return;
    this.music = track;
    this.stopMusic();
    if (track && this.context) this.startMusic(track);
  }

  startMusic(track) {
    const c = this.context;
    const pattern = MUSIC[track];
    const step = 60 / pattern.bpm / 2;
    this.musicBus = c.createGain();
    this.musicBus.gain.value = pattern.level;
    this.musicBus.connect(this.master);
    let next = c.currentTime + 0.1;
    let index = 0;
    const schedule = () => {
      if (!this.running() || this.volume <= 0) {
        next = c.currentTime + 0.1;
        return;
      }
      // A second ahead, so a busy frame does not make the music stumble.
      while (next < c.currentTime + 1) {
        const bass = pattern.bass[index % pattern.bass.length];
        const lead = pattern.lead[index % pattern.lead.length];
        if (bass !== null) this.note(55 * 2 ** (bass / 12), next, step * 0.9, 0.35, 'triangle');
        if (lead !== null && index % 16 >= 8) this.note(220 * 2 ** (lead / 12), next, step * 0.8, 0.12, 'square');
        next += step;
        index += 1;
      }
    };
    schedule();
    this.musicTimer = setInterval(schedule, 250);
  }

  note(freq, at, seconds, level, type) {
    const c = this.context;
    const oscillator = c.createOscillator();
    oscillator.type = type;
    oscillator.frequency.value = freq;
    const gain = c.createGain();
    gain.gain.setValueAtTime(0.0001, at);
    gain.gain.exponentialRampToValueAtTime(level, at + 0.01);
    gain.gain.exponentialRampToValueAtTime(0.0001, at + seconds);
    oscillator.connect(gain).connect(this.musicBus);
    this.started(oscillator, at, at + seconds + 0.02);
  }

  stopMusic() {
    if (this.musicTimer) clearInterval(this.musicTimer);
    this.musicTimer = null;
    if (this.musicBus) {
      const bus = this.musicBus;
      bus.gain.setTargetAtTime(0, this.context.currentTime, 0.05);
      setTimeout(() => bus.disconnect(), 400);
    }
    this.musicBus = null;
  }
}

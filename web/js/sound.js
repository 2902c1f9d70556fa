// Every sound the game starts, made with WebAudio (no audio files): gunshots and blasts from
// noise, clicks and chimes from tones, picked by the clip's name. Audio may only start after the
// first press, as browsers require; the game's own sound setting decides whether it starts sounds
// at all, and the volume slider scales them.

export class SoundPlayer {
  constructor() {
    this.context = null;
    this.volume = 1;
    this.noise = null;
    this.started = 0;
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
  }

  setVolume(value) {
    this.volume = Math.max(0, Math.min(1, value));
    if (this.master) this.master.gain.value = this.volume;
  }

  play(sound) {
    this.started += 1;
    if (!this.context || this.context.state !== 'running') return;
    const name = (sound.clip || '').toLowerCase();
    if (/shot|fire|gun|rifle|pistol|shoot/.test(name)) this.burst(0.09, 1800, 0.5);
    else if (/explo|blast|grenade|boom/.test(name)) this.burst(0.6, 400, 0.9);
    else if (/reload|click|button|tap|swoosh/.test(name)) this.tone(900, 0.05, 0.2, 'square');
    else if (/coin|star|reward|pick|win|complete/.test(name)) this.chime();
    else if (/hurt|hit|pain|die|death/.test(name)) this.tone(180, 0.15, 0.3, 'sawtooth');
    else this.tone(520, 0.08, 0.15, 'triangle');
  }

  burst(seconds, cutoff, level) {
    const c = this.context;
    const source = c.createBufferSource();
    source.buffer = this.noise;
    const filter = c.createBiquadFilter();
    filter.type = 'lowpass';
    filter.frequency.value = cutoff;
    const gain = c.createGain();
    gain.gain.setValueAtTime(level, c.currentTime);
    gain.gain.exponentialRampToValueAtTime(0.001, c.currentTime + seconds);
    source.connect(filter).connect(gain).connect(this.master);
    source.start();
    source.stop(c.currentTime + seconds);
  }

  tone(frequency, seconds, level, type) {
    const c = this.context;
    const oscillator = c.createOscillator();
    oscillator.type = type;
    oscillator.frequency.value = frequency;
    const gain = c.createGain();
    gain.gain.setValueAtTime(level, c.currentTime);
    gain.gain.exponentialRampToValueAtTime(0.001, c.currentTime + seconds);
    oscillator.connect(gain).connect(this.master);
    oscillator.start();
    oscillator.stop(c.currentTime + seconds);
  }

  chime() {
    this.tone(880, 0.12, 0.2, 'sine');
    setTimeout(() => this.context && this.tone(1320, 0.15, 0.2, 'sine'), 70);
  }
}

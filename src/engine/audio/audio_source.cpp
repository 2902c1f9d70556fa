/*
 * Models playback from the clock alone, with no per-frame update: the position is computed on
 * demand from an anchor, a clip position paired with the unscaled time at which it held. Play,
 * UnPause, SetPitch and SetTime renew the anchor, Pause freezes it, and isPlaying() and time()
 * read it through PositionAt. Nothing clears the playing flag when a clip runs out, so its end is
 * found by comparing position with length.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_log.h"
#include "engine/time/time.h"

namespace fieldops {

namespace {
double Now() { return Time::unscaledTimeAsDouble(); }
}  // namespace

void AudioSource::Log(AudioEvent event, const AudioClip& clip, float volume) const {
  AudioLog::Record(event, clip.name(), name(), volume);
}

void AudioSource::SetClip(AudioClip* clip) {
  if (clip == clip_.get()) return;
  // Stops before the swap, so the log entry names the old clip.
  Stop();
  clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
  if (std::isnan(volume)) return;
  volume_ = Mathf::Clamp01(volume);
}

void AudioSource::SetPitch(float pitch) {
  if (!std::isfinite(pitch)) return;
  Playback& p = playback_;
  // Banks the progress made at the old pitch, or the new rate would apply to time already elapsed:
  // 2 s in at pitch 1, switching to 2 would jump to 4 s.
  if (p.playing && !p.paused) {
    const double now = Now();
    p.anchorPosition = PositionAt(now);
    p.anchorTime = now;
  }
  pitch_ = pitch;
}

void AudioSource::SetPanStereo(float pan) {
  if (std::isnan(pan)) return;
  panStereo_ = Mathf::Clamp(pan, -1.0f, 1.0f);
}

void AudioSource::SetSpatialBlend(float blend) {
  if (std::isnan(blend)) return;
  spatialBlend_ = Mathf::Clamp01(blend);
}

double AudioSource::PositionAt(double now) const {
  const Playback& p = playback_;
  if (!p.playing) return 0.0;
  if (p.paused) return p.anchorPosition;
  // With anchor position 1, 2 s elapsed and pitch -1.5 this gives 4.
  return p.anchorPosition + (now - p.anchorTime) * std::fabs(static_cast<double>(pitch_));
}

void AudioSource::Play() {
  AudioClip* c = clip_.get();
  if (c == nullptr) return;
  Playback& p = playback_;
  p.playing = true;
  p.paused = false;
  p.anchorTime = Now();
  p.anchorPosition = 0.0;
  Log(AudioEvent::Play, *c, volume_);
}

void AudioSource::Stop() {
  Playback& p = playback_;
  // Must be read before the flags are cleared. isPlaying() is false during a pause, so that case
  // is tested apart; a clip that ran out logs no Stop.
  const bool audible = isPlaying() || (p.playing && p.paused);
  p.playing = false;
  p.paused = false;
  p.anchorPosition = 0.0;
  if (audible && clip_) Log(AudioEvent::Stop, *clip_, volume_);
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  Playback& p = playback_;
  p.anchorPosition = PositionAt(Now());
  p.paused = true;
  Log(AudioEvent::Pause, *clip_, volume_);
}

void AudioSource::UnPause() {
  Playback& p = playback_;
  if (!p.playing || !p.paused || !clip_) return;
  p.paused = false;
  // Only the time moves; the position saved by Pause stays, so the paused span is not counted.
  p.anchorTime = Now();
  Log(AudioEvent::UnPause, *clip_, volume_);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale) {
  // NaN and negative scales become 0; there is no upper limit, so the logged volume can exceed 1.
  const float scale = std::isnan(volumeScale) ? 0.0f : Mathf::Max(volumeScale, 0.0f);
  Log(AudioEvent::PlayOneShot, clip, volume_ * scale);
}

bool AudioSource::isPlaying() const {
  const Playback& p = playback_;
  const AudioClip* c = clip_.get();
  if (!p.playing || p.paused || c == nullptr) return false;
  const double length = static_cast<double>(c->length());
  // Comes before the loop test, so a zero-length clip never counts as playing, even when looping.
  if (length <= 0.0) return false;
  if (loop_) return true;
  return PositionAt(Now()) < length;
}

float AudioSource::time() const {
  const AudioClip* c = clip_.get();
  if (!playback_.playing || c == nullptr) return 0.0f;
  const double length = static_cast<double>(c->length());
  if (length <= 0.0) return 0.0f;
  const double pos = PositionAt(Now());
  if (loop_) return static_cast<float>(std::fmod(pos, length));
  // A clip that ran out without Stop reports its full length.
  return static_cast<float>(pos < length ? pos : length);
}

void AudioSource::SetTime(float seconds) {
  const AudioClip* c = clip_.get();
  if (c == nullptr || std::isnan(seconds)) return;
  Playback& p = playback_;
  p.anchorPosition = Mathf::Clamp(seconds, 0.0f, c->length());
  p.anchorTime = Now();
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace fieldops

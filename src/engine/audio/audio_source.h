#pragma once
// AudioSource: plays one clip at a time on its object.
//
// Time base: playback runs on unscaled (real) time, Time::unscaledTimeAsDouble(), because sound
// keeps going while the game is paused (time scale 0) and is not slowed by slow motion. A clip of
// length L at pitch p plays for L / |p| real seconds: isPlaying is true from Play until that
// much unscaled time has passed (for ever with loop on, or at pitch 0), and false after Stop,
// during Pause, and without a clip.
//
// Play restarts the clip from its beginning. PlayOneShot plays a clip over whatever plays,
// without touching the source's own clip or its isPlaying. Disabling the source or deactivating
// its object stops it; enabling it with playOnAwake plays its clip. Every Play, PlayOneShot,
// Stop, Pause and UnPause that takes effect is written to the AudioLog.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_log.h"
#include "engine/objects/component.h"

namespace fieldops {

class AudioSource final : public Component {
 public:
  AudioSource() = default;

  AudioClip* clip() const { return clip_.get(); }
  /// Changing the clip stops what plays.
  void SetClip(AudioClip* clip);

  float volume() const { return volume_; }
  /// Clamped to 0..1; non-numbers are ignored.
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  /// Any finite value (negative plays backwards, as long); changing it while playing keeps the
  /// position. Non-finite values are ignored.
  void SetPitch(float pitch);
  float panStereo() const { return panStereo_; }
  /// Clamped to -1 (left) .. 1 (right).
  void SetPanStereo(float pan);
  /// 0: plain stereo, 1: fully positional; clamped to 0..1.
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  float minDistance() const { return minDistance_; }
  void SetMinDistance(float d) { minDistance_ = d > 0.0f ? d : 0.0f; }
  float maxDistance() const { return maxDistance_; }
  void SetMaxDistance(float d) { maxDistance_ = d > 0.0f ? d : 0.0f; }

  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
  bool mute() const { return mute_; }
  void SetMute(bool on) { mute_ = on; }

  /// Plays the clip from the start (restarting it if it plays). Nothing without a clip.
  void Play();
  /// Ends playback; nothing (and no log entry) when nothing plays or is paused.
  void Stop();
  /// Holds the position; UnPause goes on from there.
  void Pause();
  void UnPause();
  /// Plays `clip` once over the source's own sound, at volume × volumeScale.
  void PlayOneShot(AudioClip& clip, float volumeScale = 1.0f);

  bool isPlaying() const;
  /// Position in the clip in seconds (wrapping when looping); 0 when stopped.
  float time() const;
  /// Moves the position (clamped to the clip).
  void SetTime(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Seconds of clip played at unscaled time `now`, without wrapping.
  double PositionAt(double now) const;
  void Log(AudioEvent event, const AudioClip& clip, float volume) const;

  Ref<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float panStereo_ = 0.0f;
  float spatialBlend_ = 0.0f;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool mute_ = false;

  /// Runtime state; a copy made by Instantiate starts silent.
  struct Playback {
    Playback() = default;
    Playback(const Playback&) {}
    Playback& operator=(const Playback&) { return *this; }
    bool playing = false;  // started and not stopped (it may have run out since)
    bool paused = false;
    double anchorTime = 0.0;      // unscaled time at which anchorPosition held
    double anchorPosition = 0.0;  // clip seconds played at anchorTime
  };
  Playback playback_;
};

}  // namespace fieldops

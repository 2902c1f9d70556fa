#pragma once
// PlayStarSound: the star sound of an end screen, 0.3 s of real time after its object shows.
// Real time because end screens freeze the game (time scale 0) and the star must still ring.

#include "engine/audio/audio_source.h"
#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "engine/time/routine.h"

namespace fieldops {

class PlayStarSound final : public Component {
 public:
  /// The source on the same object, looked up at creation. Kept for authors; the sound itself
  /// plays through the audio manager.
  Ref<AudioSource> src;

  PlayStarSound() = default;
  PlayStarSound(const PlayStarSound& other) = default;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Routine PlayAfterDelay();
};

}  // namespace fieldops

/*
 * Plays short sounds by reusing sources that sit under one root object. Both entry points go
 * through Ready(), which builds the sources when the stored root reference is empty and otherwise
 * hands back the shared state. PlayClipAtPoint then picks a source, sets it up, starts it and
 * stamps it with a rising counter, and those stamps decide which source gives way when none is
 * idle.
 */
#include "kits/shooter/clip_player.h"

#include <array>
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"

namespace fieldops {

namespace {
struct Sources {
  Ref<GameObject> root;
  std::array<Ref<AudioSource>, ClipPlayer::kSources> sources{};
  std::array<std::uint64_t, ClipPlayer::kSources> startedAt{};
  std::uint64_t counter = 0;
};

Sources& State() {
  static Sources s;
  return s;
}

Sources& Ready() {
  Sources& s = State();
  if (s.root) return s;
  // A new engine (or the first sound): make the sources on an object that outlives scenes.
  GameObject& root = GameObject::Create("OneShotAudio");
  Object::DontDestroyOnLoad(&root);
  for (int i = 0; i < ClipPlayer::kSources; ++i) {
    GameObject& child = GameObject::Create("OneShotSource", &root.transform());
    AudioSource& source = child.AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    s.sources[static_cast<std::size_t>(i)] = &source;
    s.startedAt[static_cast<std::size_t>(i)] = 0;
  }
  // Set after the loop, because a filled root is what tells later calls that the sources are
  // ready.
  s.root = &root;
  s.counter = 0;
  return s;
}
}  // namespace

void ClipPlayer::Prewarm() { Ready(); }

AudioSource* ClipPlayer::PlayClipAtPoint(AudioClip& clip, Vector3 position, float volume,
                                         float spatialBlend, float pitch, float minDistance,
                                         float maxDistance) {
  Sources& s = Ready();
  std::size_t pick = 0;
  bool found = false;
  for (std::size_t i = 0; i < s.sources.size(); ++i) {
    AudioSource* src = s.sources[i].get();
    if (src != nullptr && !src->isPlaying()) {
      pick = i;
      found = true;
      break;
    }
  }
  if (!found) {
    // Starts at 1 because pick already stands at 0. With 16 busy sources stamped 1 to 16, the next
    // sound takes index 0 and stamps it 17, and the one after that takes index 1, whose stamp 2 is
    // now the lowest.
    for (std::size_t i = 1; i < s.sources.size(); ++i) {
      if (s.startedAt[i] < s.startedAt[pick]) pick = i;
    }
  }
  AudioSource* src = s.sources[pick].get();
  if (src == nullptr) return nullptr;
  src->transform().SetPosition(position);
  src->SetClip(&clip);
  src->SetVolume(volume);
  src->SetSpatialBlend(spatialBlend);
  src->SetPitch(pitch);
  src->SetMinDistance(minDistance);
  src->SetMaxDistance(maxDistance);
  src->SetLoop(false);
  src->Play();
  s.startedAt[pick] = ++s.counter;
  return src;
}

}  // namespace fieldops

#pragma once
// Typed notification lists with one payload each, for authored components that expose a hook
// ("raise this with the picked position") and let scene builders wire handlers to it. They are
// the engine's ActionEvent with nothing added: copying a component copies no listeners, as for
// every widget.

#include <string_view>

#include "engine/time/action_event.h"
#include "engine/audio/audio_clip.h"
#include "engine/objects/game_object.h"
#include "engine/math/math.h"
#include "engine/appearance/texture.h"
#include "engine/objects/transform.h"

namespace fieldops {

class IntEvent : public ActionEvent<int> {};
class FloatEvent : public ActionEvent<float> {};
/// The text is valid during the call; a listener that keeps it copies it.
class StringEvent : public ActionEvent<std::string_view> {};
class BoolEvent : public ActionEvent<bool> {};
class Vector3Event : public ActionEvent<Vector3> {};
class Vector2Event : public ActionEvent<Vector2> {};
/// The object may be null.
class SceneObjectEvent : public ActionEvent<GameObject*> {};
class QuaternionEvent : public ActionEvent<Quaternion> {};
class TransformEvent : public ActionEvent<Transform*> {};
class ColorEvent : public ActionEvent<Color> {};
/// The picture may be null.
class TextureEvent : public ActionEvent<Texture*> {};
/// The clip may be null.
class SoundClipEvent : public ActionEvent<AudioClip*> {};

}  // namespace fieldops

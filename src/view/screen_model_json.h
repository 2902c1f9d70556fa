#pragma once
// The screen model as one line of JSON, the form `look --json` prints and the browser page reads
// every frame (its schema: docs/screen-model.schema.json). Written by hand into the caller's
// string, which keeps its storage: encoding a steady frame does not allocate.

#include <string>

#include "view/screen_model.h"

namespace fieldops {

/// Replaces `out` with the model's JSON (no line break).
void EncodeScreenModel(const ScreenModel& model, std::string& out);

/// The same object in two parts for a wire that sends what changed: the screen (scene, coins,
/// screen, controls, texts) and what changes every frame (audio; hud and world in a mission).
/// Numbers are rounded to tenths (ten centimetres, a tenth of a degree), which a drawing does
/// not miss; volumes and progress keep their precision.
void EncodeScreenModelScreen(const ScreenModel& model, std::string& out);
void EncodeScreenModelMission(const ScreenModel& model, std::string& out);

}  // namespace fieldops

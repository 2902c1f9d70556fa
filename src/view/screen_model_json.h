#pragma once
// The screen model as one line of JSON, the form `look --json` prints and the browser page reads
// every frame (its schema: docs/screen-model.schema.json). Written by hand into the caller's
// string, which keeps its storage: encoding a steady frame does not allocate.

#include <string>

#include "view/screen_model.h"

namespace fieldops {

/// Replaces `out` with the model's JSON (no line break).
void EncodeScreenModel(const ScreenModel& model, std::string& out);

}  // namespace fieldops

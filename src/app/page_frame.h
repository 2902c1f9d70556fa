#pragma once
// The screen model as the page reads it: the JSON object `look --json` prints, wrapped in the
// protocol's frame message.

#include <cstdint>
#include <string>

namespace fieldops {

struct ScreenSnapshot;

/// The model of `screen` as one JSON object.
std::string EncodeScreenModelJson(const ScreenSnapshot& screen);

/// The control keys of `screen`, in the order EncodeScreenModelJson lists the controls.
std::string ControlKey(const ScreenSnapshot& screen, std::size_t index);

}  // namespace fieldops

#include "view/screen_geometry.h"

namespace fieldops {

namespace {

// A phone held in landscape.
constexpr ScreenSize kReferenceScreen{1920, 1080};

}  // namespace

ScreenSize LayoutScreenSize() { return kReferenceScreen; }

ScreenRect ScreenRectOf(const GameObject&) { return {}; }

void AppendCoveringName(const Component&, const ScreenRect&, std::string&) {}

void AppendCaptionOf(const GameObject&, std::string&) {}

}  // namespace fieldops

#pragma once
// AdTestScript: a developer panel for trying banner and native placements by number on a
// device. The banner buttons are deliberately inert (banners are tried through the game's own
// screens); the native buttons show and hide a native ad at the typed placement.

#include <string_view>

#include "engine/widgets/button.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/input_field.h"
#include "engine/objects/object.h"

namespace fieldops {

/// The panel's widgets; authored references, any of which may be missing.
struct AdTestUI {
  Ref<Button> showbannerButton;
  Ref<Button> shownativeButton;
  Ref<Button> hidebannerButton;
  Ref<Button> hidenativeButton;
  Ref<InputField> bannerInputField;
  Ref<InputField> nativeInputField;
  /// The object carrying the service's native-ad component.
  Ref<GameObject> nativeAd;
};

class AdTestScript final : public Component {
 public:
  AdTestUI adTestUI;
  int bannerIndex = 0;
  int nativeIndex = 1;

  /// Takes the typed text as a decimal integer (surrounding spaces and a sign allowed). Text
  /// that is not a whole number in range leaves the index unchanged and says so in the log.
  void UpdateBannerIndex(std::string_view bannerValue);
  void UpdateNativeIndex(std::string_view nativeValue);
  /// Inert by design.
  void ShowBanner(bool show);
  /// Points the native ad at `nativeIndex`, then shows or hides its object.
  void ShowNative(bool show);

  AdTestScript() = default;
  AdTestScript(const AdTestScript& other) = default;

 protected:
  void Start() override;
};

}  // namespace fieldops

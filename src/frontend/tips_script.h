#pragma once
// TipsScript: shows one tip, drawn at random from an authored list, on the loading screen.

#include <string>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "engine/widgets/text.h"

namespace fieldops {

class TipsScript final : public Component {
 public:
  /// Authored tip texts.
  std::vector<std::string> tips;
  /// Shows the chosen tip.
  Ref<Text> tipsText;

  TipsScript() = default;
  TipsScript(const TipsScript& other) = default;

 protected:
  void Start() override;
};

}  // namespace fieldops

#include "frontend/tips_script.h"

#include <cstddef>

#include "engine/math/random.h"
#include "frontend/screen_helpers.h"

namespace fieldops {

void TipsScript::Start() {
  if (tips.empty()) return;  // nothing to show: the text keeps its authored value
  const int index = Random::Range(0, static_cast<int>(tips.size()));
  screen::SetText(tipsText, tips[static_cast<std::size_t>(index)]);
}

}  // namespace fieldops

#pragma once
// ControlNumbers: the short numbers the terminal shows beside controls ("[3] Settings") and that
// `press 3` takes. A control gets the lowest free number the first time it takes a press and
// keeps it while it stays on the screen, whatever else comes and goes, so a number read before a
// press still names the same control after it.

#include <string>
#include <string_view>
#include <vector>

#include "view/screen_model.h"

namespace fieldops {

class ControlNumbers {
 public:
  /// Frees the numbers of controls gone from `model` and numbers the new ones that take input.
  void Update(const ScreenModel& model);
  /// The number of the control with `key`, or 0.
  int NumberOf(std::string_view key) const;
  /// The control numbered `number` in `model`, or null.
  const ModelControl* Find(const ScreenModel& model, int number) const;

 private:
  struct Entry {
    std::string key;
    int number = 0;
    bool seen = false;
  };
  std::vector<Entry> entries_;
};

}  // namespace fieldops

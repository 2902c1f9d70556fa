/*
 * Runs the click listeners only while the button accepts input.
 */
#include "engine/widgets/button.h"

namespace fieldops {

bool Button::Press() {
  if (!AcceptsInput()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace fieldops

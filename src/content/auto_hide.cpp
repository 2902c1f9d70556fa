#include "content/auto_hide.h"

namespace fieldops {

void AutoHide::OnEnable() {
  // A banner shown again before it went down gets its full time anew.
  CancelInvoke("Hide");
  Invoke("Hide", [this] { gameObject().SetActive(false); }, seconds);
}

}  // namespace fieldops

#include "kits/ads/ad_view.h"

namespace fieldops {

AdView AdView::Create() {
  // Main thread only, like every ad call. Identities are never reused within a run, so a view
  // kept by a destroyed component cannot be confused with a newer one.
  static std::uint32_t next = 0;
  return AdView{++next};
}

}  // namespace fieldops

#pragma once
// AdView: the handle of one place on screen where the ad-mediation service draws an ad (a banner
// view, or the view of a native ad). Views are made by the game, not by the service, so a
// component can own its views before any service exists; the service only tracks what it shows
// in each.

#include <cstdint>

namespace fieldops {

struct AdView {
  /// 0 is the empty handle; Create() never returns it.
  std::uint32_t id = 0;

  /// A new view with its own identity; what it shows is decided by the service's placement
  /// configuration, not by the view.
  static AdView Create();

  bool valid() const { return id != 0; }
  friend constexpr bool operator==(AdView, AdView) = default;
};

}  // namespace fieldops

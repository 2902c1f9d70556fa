#pragma once
// LocalNotification: a device notification scheduled by the game, delivered by the device later
// even when the game is closed.

#include <string>

#include "engine/math/math.h"

namespace fieldops {

struct LocalNotification {
  std::string title;
  std::string message;
  /// Seconds from scheduling until the device shows it.
  double delaySeconds = 0.0;
  /// Tint of the small icon in the status bar.
  Color smallIconColor = Color::white();
  /// Resource names of the status-bar icon and of the large picture (the application's icon).
  std::string smallIcon;
  std::string largeIcon = "app_icon";
  bool sound = true;
};

}  // namespace fieldops

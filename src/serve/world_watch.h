#pragma once
// WorldWatch: when a host sends the page a new `world` message. Outside a mission there is none;
// in one, the world is encoded at once and then looked at again every few steps (sections and
// their cover switch on as a mission starts), and a message is due only when it changed.
// Both hosts of the page (the served one and the one inside the page) watch through it.

#include <string>

#include "serve/world_message.h"

namespace fieldops::serve {

class WorldWatch {
 public:
  /// Steps between two looks at the world while a mission runs.
  static constexpr int kRecheckSteps = 30;

  using Encoder = std::string (*)();
  explicit WorldWatch(Encoder encode = EncodeWorldMessage) : encode_(encode) {}

  /// Looks at the world for the step just built; true when `message()` is new and due to send.
  bool Update(bool inMission);
  /// The last world sent; empty outside a mission (nothing to send a page that joins now).
  const std::string& message() const { return message_; }

 private:
  Encoder encode_;
  std::string message_;
  int age_ = 0;
};

}  // namespace fieldops::serve

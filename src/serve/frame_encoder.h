#pragma once
// FrameEncoder: the protocol's frame message for each page. The screen part of the model
// (controls with their labels and rectangles, texts) changes only when the screen does, so a
// page is sent it only when it differs from what that page last got; the mission part (HUD and
// world) goes with every frame.
//
//   {"type":"frame","seq":N,"screen_version":V,"screen":{...},"mission":{...}}
//
// `screen_version` and `screen` are left out when the page already has the current screen. Merged, the two parts are the model
// of `look --json` (keys and order), with numbers rounded to tenths.

#include <cstdint>
#include <string>

#include "view/screen_model.h"

namespace fieldops::serve {

class FrameEncoder {
 public:
  /// Encodes the model; returns whether anything differs from the last update.
  bool Update(const ScreenModel& model);

  /// The frame for a page that holds screen version `known` (0 for none) into `out`.
  void Frame(std::uint64_t seq, std::uint64_t known, std::string& out) const;

  std::uint64_t screenVersion() const { return screenVersion_; }
  const std::string& screen() const { return screen_; }
  const std::string& mission() const { return mission_; }

 private:
  std::string screen_;
  std::string mission_;
  std::string scratch_;
  std::uint64_t screenVersion_ = 0;
};

}  // namespace fieldops::serve

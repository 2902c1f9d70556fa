/*
 * Keeps the last encoding of each model part and joins them into frames. Update has to run before
 * Frame, which only copies the stored text.
 */
#include "serve/frame_encoder.h"

#include <charconv>

#include "view/screen_model_json.h"

namespace fieldops::serve {

namespace {

void AppendNumber(std::string& out, std::uint64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

}  // namespace

bool FrameEncoder::Update(const ScreenModel& model) {
  bool changed = false;
  EncodeScreenModelScreen(model, scratch_);
  // The zero test makes the first update count as a change, so versions start at 1 and a page
  // reporting 0 gets the screen.
  if (scratch_ != screen_ || screenVersion_ == 0) {
    // Swapping avoids a copy and leaves the old text's storage for the next encoding.
    screen_.swap(scratch_);
    ++screenVersion_;
    changed = true;
  }
  EncodeScreenModelMission(model, scratch_);
  if (scratch_ != mission_) {
    mission_.swap(scratch_);
    changed = true;
  }
  return changed;
}

void FrameEncoder::Frame(std::uint64_t seq, std::uint64_t known, std::string& out) const {
  out.clear();
  out += R"({"type":"frame","seq":)";
  AppendNumber(out, seq);
  if (known != screenVersion_) {
    out += R"(,"screen_version":)";
    AppendNumber(out, screenVersion_);
    out += R"(,"screen":)";
    out += screen_;
  }
  out += R"(,"mission":)";
  out += mission_;
  out += '}';
}

}  // namespace fieldops::serve

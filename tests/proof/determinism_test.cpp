// Determinism from a save in mid-game: two autoplay runs with the same seed from copies of the
// same save — coins to spend, levels open, weapons bought, preferences set — give the same
// summary (wall-clock seconds aside) and leave byte-identical files, so they played the same
// frames. (A fresh folder is the whole-game tests' case; scripts/determinism.sh compares a
// sanitizer build with a release build.)

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "proof/proof_support.h"

namespace fieldops::proof {
namespace {

nlohmann::json Summary(const ProcessResult& run) {
  EXPECT_EQ(run.exitCode, 0) << run.Describe();
  const std::string line = run.out.substr(0, run.out.find('\n'));
  nlohmann::json summary = nlohmann::json::parse(line, nullptr, false);
  EXPECT_TRUE(summary.is_object()) << run.out;
  if (!summary.is_object()) return summary;
  EXPECT_TRUE(summary.contains("wall_seconds"));
  summary.erase("wall_seconds");
  return summary;
}

TEST(Determinism, TheSameSeedAndSaveInMidGameGiveTheSameRunAndTheSameFiles) {
  Scratch scratch("determinism");
  const fs::path base = scratch / "base";
  const nlohmann::json made = Summary(RunProgram(
      scratch.path(), FIELDOPS_EXE, {"autoplay", "--data-dir", base.string(), "--missions", "4", "--seed", "5"}));
  ASSERT_GT(made.value("coins", 0) + made.value("won", 0), 0) << made.dump();

  nlohmann::json summaries[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path copy = scratch / ("copy-" + std::to_string(i));
    fs::copy(base, copy, fs::copy_options::recursive);
    summaries[i] = Summary(RunProgram(scratch.path(), FIELDOPS_EXE,
                                      {"autoplay", "--data-dir", copy.string(), "--missions", "6", "--seed", "9"}));
  }
  EXPECT_EQ(summaries[0], summaries[1]);
  EXPECT_EQ(summaries[0].value("missions", 0), 6);
  for (const std::string& name : {std::string(kLevelFile), std::string(kProfileFile), std::string(kWeaponFile),
                                  std::string(kPreferenceFile)}) {
    SCOPED_TRACE(name);
    const std::optional<std::string> first = ReadIfPresent(scratch / "copy-0" / name);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first, ReadIfPresent(scratch / "copy-1" / name));
  }
}

}  // namespace
}  // namespace fieldops::proof

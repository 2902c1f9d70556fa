// The reader's fast path for messages in this codec's own layout must agree with the general
// reader on every input: the same records when both decode, and no decode where the general
// reader finds a fault.

#include <gtest/gtest.h>

#include "core/codec/codec_test_support.h"
#include "core/codec/canonical_reader.h"
#include "core/codec/message_reader.h"

namespace fieldops::testing {
namespace {

using codec_detail::FastPath;

// The outcome of reading one message: its bytes as written again (so NaN compares equal), or
// the error.
struct Outcome {
  bool decoded = false;
  std::vector<std::uint8_t> rewritten;
  std::string error;
  std::size_t position = 0;

  bool operator==(const Outcome&) const = default;
};

Outcome Read(std::span<const std::uint8_t> data, FastPath fastPath) {
  Outcome outcome;
  std::size_t position = 0;
  try {
    const SaveRoot root = codec_detail::ReadMessage(data, position, std::nullopt, fastPath);
    outcome.decoded = true;
    Encode(outcome.rewritten, root);
  } catch (const CodecError& error) {
    outcome.error = error.what();
  }
  outcome.position = position;
  return outcome;
}

TEST(FastPath, TakesEveryFixtureWrittenInTheCurrentLayout) {
  for (const std::string& name : FixtureNames()) {
    if (name == "levels_extra_and_missing_member.bin") continue;
    SCOPED_TRACE(name);
    const auto bytes = ReadBytes(FixtureDir() / name);
    for (std::size_t position = 0; position < bytes.size();) {
      const std::size_t start = position;
      const auto fast = codec_detail::ReadCanonicalMessage(bytes, position, std::nullopt);
      ASSERT_TRUE(fast.has_value()) << "at " << start;
      std::size_t general = start;
      EXPECT_EQ(*fast, codec_detail::ReadMessage(bytes, general, std::nullopt, FastPath::Off));
      EXPECT_EQ(position, general);
    }
  }
}

TEST(FastPath, LeavesAnOlderLayoutToTheGeneralReader) {
  const auto bytes = ReadBytes(FixtureDir() / "levels_extra_and_missing_member.bin");
  std::size_t position = 0;
  EXPECT_FALSE(codec_detail::ReadCanonicalMessage(bytes, position, std::nullopt).has_value());
  EXPECT_EQ(position, 0u);
}

// Every byte of every fixture changed in a few ways, and every cut: both readers must agree.
TEST(FastPath, AgreesWithTheGeneralReaderOnDamagedMessages) {
  std::size_t compared = 0;
  for (const std::string& name : FixtureNames()) {
    SCOPED_TRACE(name);
    const auto original = ReadBytes(FixtureDir() / name);
    auto check = [&](const std::vector<std::uint8_t>& data, const std::string& what) {
      const Outcome general = Read(data, FastPath::Off);
      const Outcome fast = Read(data, FastPath::Allowed);
      ++compared;
      if (!(fast == general)) {
        ADD_FAILURE() << what << ": general " << (general.decoded ? "decodes" : general.error) << ", with fast path "
                      << (fast.decoded ? "decodes" : fast.error);
      }
    };
    for (std::size_t i = 0; i < original.size(); ++i) {
      for (const std::uint8_t change : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t(original[i] ^ 1u),
                                        std::uint8_t(original[i] + 1u)}) {
        if (change == original[i]) continue;
        auto data = original;
        data[i] = change;
        check(data, "byte " + std::to_string(i) + " = " + std::to_string(change));
      }
      check(std::vector<std::uint8_t>(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(i)),
            "cut at " + std::to_string(i));
    }
  }
  EXPECT_GT(compared, 10000u);
}

}  // namespace
}  // namespace fieldops::testing

// A save cut off at any byte: the messages before the cut decode; a cut inside a message fails
// with the offset of the data that is missing.

#include <gtest/gtest.h>

#include "core/codec/codec_test_support.h"

namespace fieldops::testing {
namespace {

class TruncationTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TruncationTest, EveryCutDecodesThePrefixAndFailsAtTheCut) {
  const auto bytes = ReadBytes(FixtureDir() / GetParam());
  // Where each message starts and ends in the whole file.
  std::vector<std::size_t> ends;
  for (std::size_t position = 0; position < bytes.size();) {
    SaveRecordCodec::DeserializeAny(bytes, position);
    ends.push_back(position);
  }

  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const std::span<const std::uint8_t> data(bytes.data(), cut);
    std::size_t position = 0;
    std::size_t complete = 0;
    while (complete < ends.size() && ends[complete] <= cut) {
      SaveRecordCodec::DeserializeAny(data, position);
      EXPECT_EQ(position, ends[complete]);
      ++complete;
    }
    try {
      SaveRecordCodec::DeserializeAny(data, position);
      ADD_FAILURE() << "a cut message decoded";
    } catch (const CodecError& error) {
      // A cut at a boundary finds no message; a cut inside one names a place inside it.
      EXPECT_LE(error.offset(), cut) << error.what();
      EXPECT_GE(error.offset(), position) << error.what();
      if (cut == position) {
        EXPECT_EQ(error.offset(), cut);
        EXPECT_EQ(error.reason(), "end of data where a message should start");
      } else {
        EXPECT_NE(error.reason().find("truncated"), std::string::npos) << error.what();
      }
      EXPECT_EQ(position, complete == 0 ? 0 : ends[complete - 1]) << "a failed read moved the position";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SaveFiles, TruncationTest, ::testing::ValuesIn(FixtureNames()),
                         [](const auto& test) { return TestName(test.param); });

}  // namespace
}  // namespace fieldops::testing

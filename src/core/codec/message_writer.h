#pragma once
// Writes one message per call, ids in first-met order.

#include <cstdint>
#include <vector>

#include "core/codec/save_record_codec.h"

namespace fieldops::codec_detail {

void WriteSettingsMessage(std::vector<std::uint8_t>& out, const SettingsValues& settings);
void WriteInt32Message(std::vector<std::uint8_t>& out, std::int32_t value);
void WriteLevelListMessage(std::vector<std::uint8_t>& out, RecordSequence<LevelDetails> levels, ListShape shape);
void WriteWeaponListMessage(std::vector<std::uint8_t>& out, RecordSequence<Weapon> weapons, ListShape shape);

}  // namespace fieldops::codec_detail

/*
 * Joins the public codec class to the message functions: each method passes its arguments straight
 * to one reader or writer call and holds no state. The templates in the header reduce any record
 * range to a RecordSequence first, so the list writers are compiled once and not per container
 * type.
 */
#include "core/codec/save_record_codec.h"

#include "core/codec/message_reader.h"
#include "core/codec/message_writer.h"

namespace fieldops {

std::string_view KindName(SaveRootKind kind) {
  switch (kind) {
    case SaveRootKind::Settings: return "settings";
    case SaveRootKind::Levels: return "levels";
    case SaveRootKind::Weapons: return "weapons";
    case SaveRootKind::Int32: return "int";
  }
  // Reached just for a value outside the enumerators, such as one cast from a number.
  return "";
}

void SaveRecordCodec::Serialize(std::vector<std::uint8_t>& out, const SettingsValues& settings) {
  codec_detail::WriteSettingsMessage(out, settings);
}

void SaveRecordCodec::Serialize(std::vector<std::uint8_t>& out, std::int32_t value) {
  codec_detail::WriteInt32Message(out, value);
}

void SaveRecordCodec::SerializeLevels(std::vector<std::uint8_t>& out,
                                      codec_detail::RecordSequence<LevelDetails> levels, ListShape shape) {
  codec_detail::WriteLevelListMessage(out, levels, shape);
}

void SaveRecordCodec::SerializeWeapons(std::vector<std::uint8_t>& out, codec_detail::RecordSequence<Weapon> weapons,
                                       ListShape shape) {
  codec_detail::WriteWeaponListMessage(out, weapons, shape);
}

SaveRoot SaveRecordCodec::DeserializeAny(std::span<const std::uint8_t> data, std::size_t& position) {
  // With nullopt no root kind is demanded, so the caller learns it from KindOf.
  return codec_detail::ReadMessage(data, position, std::nullopt);
}

SaveRoot SaveRecordCodec::DeserializeRoot(std::span<const std::uint8_t> data, std::size_t& position,
                                          std::optional<SaveRootKind> expected) {
  // Deserialize takes the result apart with std::get for the expected kind, so the reader must
  // refuse other roots.
  return codec_detail::ReadMessage(data, position, expected);
}

}  // namespace fieldops

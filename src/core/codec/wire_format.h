/*
 * Holds the byte values and type names of the .NET binary serialization format as compile-time
 * constants, with no logic of its own. A stream is a run of records, each led by a RecordType
 * byte; where a record describes class members, BinaryType gives a member's kind and PrimitiveType
 * narrows it down for primitives. These numbers and spellings are stored in the save files, so
 * changing one breaks the match with files already written.
 */
#pragma once
// Codes and names of the binary format shared by the reader and the writer.

#include <cstdint>
#include <string_view>

namespace fieldops::nrbf {

// The values jump from 0x11 to 0x15, so a range check alone does not prove that a byte is a listed
// record.
enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0x00,
  ClassWithId = 0x01,
  SystemClassWithMembers = 0x02,
  ClassWithMembers = 0x03,
  SystemClassWithMembersAndTypes = 0x04,
  ClassWithMembersAndTypes = 0x05,
  BinaryObjectString = 0x06,
  BinaryArray = 0x07,
  MemberPrimitiveTyped = 0x08,
  MemberReference = 0x09,
  ObjectNull = 0x0A,
  MessageEnd = 0x0B,
  BinaryLibrary = 0x0C,
  ObjectNullMultiple256 = 0x0D,
  ObjectNullMultiple = 0x0E,
  ArraySinglePrimitive = 0x0F,
  ArraySingleObject = 0x10,
  ArraySingleString = 0x11,
  MethodCall = 0x15,
  MethodReturn = 0x16,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// Starts at 1 and skips 4, so a zero byte matches no enumerator.
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// BinaryArray shapes: the "offset" forms carry lower bounds.
enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

inline constexpr std::string_view kGameLibrary =
    "Assembly-Velmira, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

inline constexpr std::string_view kSettingsClass = "SettingsValues";
inline constexpr std::string_view kLevelClass = "LevelDetails";
inline constexpr std::string_view kWeaponClass = "Weapon";
// The plus sign is how .NET names a nested type, so the record counts as part of Weapon on the
// wire although the C++ struct is declared outside it.
inline constexpr std::string_view kUpgradeClass = "Weapon+WeaponUpgradeSettings";
inline constexpr std::string_view kLevelArrayClass = "LevelDetails[]";
inline constexpr std::string_view kWeaponArrayClass = "Weapon[]";
inline constexpr std::string_view kInt32Class = "System.Int32";
// The assembly text of kGameLibrary is spelled out again in both list names; a change to one must
// be made in all three.
inline constexpr std::string_view kLevelListClass =
    "System.Collections.Generic.List`1[[LevelDetails, Assembly-Velmira, Version=0.0.0.0, "
    "Culture=neutral, PublicKeyToken=null]]";
inline constexpr std::string_view kWeaponListClass =
    "System.Collections.Generic.List`1[[Weapon, Assembly-Velmira, Version=0.0.0.0, "
    "Culture=neutral, PublicKeyToken=null]]";

}  // namespace fieldops::nrbf

#pragma once
// String helpers: truncation and named-placeholder templates ("Level {levelNum:D2}").
//
// ToString replaces every "{member}" or "{member:format}" in the template with the named member
// of the object, read through the object's NamedMembers table (util/named_members.h). A token is
// an opening brace, one or more characters other than a closing brace, and a closing brace; "{}"
// is not a token. Tokens naming no member, and all text between tokens, are copied unchanged.
//
// Conversion of a member's value:
// - absent (empty optional, null text): empty text, with or without a format;
// - no format, or an empty one, or "G": text as is; bool as "true"/"false"; integers in decimal;
//   float and double in the shortest form that reads back to the same value ("0.1", "1e+20");
// - numeric formats, letter in either case, digits optional (0..99, default in brackets):
//     F[2]  fixed-point with that many decimals:                     12.5 F2 -> "12.50"
//     N[2]  the same with group separators:                       1234.5 N1 -> "1,234.5"
//     D[1]  integers only, at least that many digits:                -7 D3 -> "-007"
//   they use the provider's separators. F and N round half away from zero on the exact stored
//   value, like Mathf::RoundToInt (12.5 F0 -> "13"; 2.675 is stored as 2.67499.. so F2 gives
//   "2.67"), and never write a negative zero; integers take them exactly, without going through
//   floating point; "nan" and "inf" are written as such;
// - text and bool ignore numeric formats, as templates do for values that have no number form.
// Any other format, or D on a non-integer, throws std::invalid_argument naming the member and the
// format.
//
// Lengths in Truncate count characters of UTF-8 text (code points), so a cut never splits one.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "util/format_provider.h"
#include "util/named_members.h"

namespace fieldops {

namespace detail {
/// Reads one member by name into `value`; false when the object has no such member.
using MemberReader = bool (*)(const void* object, std::string_view name, MemberValue& value);
std::string FormatNamedMembers(const void* object, MemberReader reader, std::string_view aFormat,
                               const FormatProvider& formatProvider);
/// The conversion of one value described above; exposed for tests and for other templates.
std::string FormatMemberValue(const MemberValue& value, std::optional<std::string_view> format,
                              const FormatProvider& formatProvider, std::string_view memberName);
}  // namespace detail

class StringExtensionMethods {
 public:
  /// `value` when it is empty or at most `maxLength` characters long, otherwise its first
  /// `maxLength` characters. A negative `maxLength` with a non-empty value throws
  /// std::invalid_argument.
  static std::string Truncate(std::string_view value, int maxLength);
  /// The same for text that may be absent: absent stays absent.
  template <class S>
    requires std::is_same_v<S, std::optional<std::string>>
  static S Truncate(const S& value, int maxLength) {
    if (!value.has_value()) return value;
    return Truncate(std::string_view(*value), maxLength);
  }

  template <HasNamedMembers T>
  static std::string ToString(const T& anObject, std::string_view aFormat,
                              const FormatProvider& formatProvider) {
    return detail::FormatNamedMembers(&anObject, &ReadMember<T>, aFormat, formatProvider);
  }
  template <HasNamedMembers T>
  static std::string ToString(const T& anObject, std::string_view aFormat) {
    return ToString(anObject, aFormat, FormatProvider{});
  }

 private:
  template <class T>
  static bool ReadMember(const void* object, std::string_view name, MemberValue& value) {
    const NamedMember<T>* member = FindNamedMember<T>(name);
    if (member == nullptr) return false;
    value = member->read(*static_cast<const T*>(object));
    return true;
  }
};

}  // namespace fieldops

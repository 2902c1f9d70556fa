#pragma once
// Members by name for a language without run-time reflection: a type that wants its members
// reachable by name (for text templates such as StringExtensionMethods::ToString) specialises
// NamedMembers with a table of accessors, in lookup order:
//
//   template <>
//   struct NamedMembers<LevelDetails> {
//     static constexpr std::array members{
//         Named<&LevelDetails::sectionName>("sectionName"),
//         Named<&LevelDetails::levelNum>("levelNum"),
//         NamedMember<LevelDetails>{"levelsLeft", [](const LevelDetails& d) -> MemberValue {
//           return d.totalLevelsInSection - d.totalUnlockedLevels; }},
//     };
//   };
//
// Named<> takes a data member or a const member function without arguments (a property). The
// first entry with a name wins, so list properties before fields that share their name.
//
// A member's value is read into a MemberValue: absent (an empty optional or null text), bool,
// signed or unsigned integer, float, double or text. Other member types are refused at compile
// time; expose them through a lambda that converts them.

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace fieldops {

/// The current value of one member, as text templates see it.
using MemberValue = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double,
                                 std::string>;

template <class T>
struct NamedMember {
  std::string_view name;
  MemberValue (*read)(const T& object);
};

/// Specialise with `static constexpr <range of NamedMember<T>> members`.
template <class T>
struct NamedMembers;

template <class T>
concept HasNamedMembers = requires {
  { NamedMembers<T>::members };
};

namespace detail {

template <class M>
struct MemberPointerClass;
template <class C, class M>
struct MemberPointerClass<M C::*> {
  using type = C;
};

template <class V>
MemberValue ToMemberValue(const V& value) {
  if constexpr (std::is_same_v<V, bool>) {
    return value;
  } else if constexpr (std::is_same_v<V, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
    return static_cast<std::int64_t>(value);
  } else if constexpr (std::is_integral_v<V>) {
    return static_cast<std::uint64_t>(value);
  } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
    return value;
  } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
    return value == nullptr ? MemberValue{} : MemberValue{std::string(value)};
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (requires { value.has_value(); *value; }) {
    return value.has_value() ? ToMemberValue(*value) : MemberValue{};
  } else {
    static_assert(sizeof(V) == 0, "this member type has no text form; read it through a lambda");
  }
}

}  // namespace detail

/// An accessor for a data member or a const, argument-free member function.
template <auto Member>
  requires std::is_member_pointer_v<decltype(Member)>
constexpr auto Named(std::string_view name) {
  using Class = typename detail::MemberPointerClass<decltype(Member)>::type;
  return NamedMember<Class>{name, [](const Class& object) -> MemberValue {
                              return detail::ToMemberValue(std::invoke(Member, object));
                            }};
}

/// The first accessor of T with exactly this name (case-sensitive), or null.
template <HasNamedMembers T>
const NamedMember<T>* FindNamedMember(std::string_view name) {
  for (const NamedMember<T>& member : NamedMembers<T>::members) {
    if (member.name == name) return &member;
  }
  return nullptr;
}

}  // namespace fieldops

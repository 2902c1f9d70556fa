/*
 * Turns runtime values and named-placeholder templates into text, and cuts UTF-8 text by
 * characters. A template is scanned once from left to right: each token's member is read through
 * the supplied reader, and its value goes with the text after the colon to the value formatter.
 * That formatter parses the format first, then picks the conversion by the type the value holds.
 * Integers and floating values take separate routes to plain digits and meet again where the
 * provider's separators are put in. No state is kept between calls, and a bad format leaves by
 * exception, so the caller gets no partial text.
 */
#include "util/string_extension_methods.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <type_traits>

namespace fieldops {

namespace {

// UTF-8 continuation bytes have the top bits 10. In the two bytes C3 A9 of one character, A9
// masked with C0 gives 80 and matches, while the lead byte C3 gives C0 and does not.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// The meaning of precision depends on kind: decimals for Fixed and Grouped, the minimum digit
// count for Digits, and unused for Plain.
struct NumberFormat {
  enum class Kind { Plain, Fixed, Grouped, Digits } kind = Kind::Plain;
  int precision = 0;
};

// Being noreturn lets callers end a switch case with this call, with no return or break after it.
[[noreturn]] void ThrowFormatError(std::string_view format, std::string_view memberName,
                                   std::string_view problem) {
  std::string message = "Format \"";
  message.append(format).append("\" of member \"").append(memberName).append("\" ").append(problem);
  throw std::invalid_argument(message);
}

NumberFormat ParseFormat(std::optional<std::string_view> format, std::string_view memberName) {
  NumberFormat parsed;
  if (!format.has_value() || format->empty()) return parsed;
  const std::string_view text = *format;
  const std::string_view digits = text.substr(1);
  // -1 records that no digits were written, which keeps "F" (default of two decimals) apart from
  // "F0" (none).
  int precision = -1;
  if (!digits.empty()) {
    // The two-digit limit caps precision at 99. RoundedFixed depends on this: it reads one digit
    // past the kept ones, and the shortest expansion it makes has 149 decimals.
    bool allDigits = digits.size() <= 2;
    for (char c : digits) allDigits = allDigits && c >= '0' && c <= '9';
    if (!allDigits) ThrowFormatError(text, memberName, "is not supported");
    precision = 0;
    for (char c : digits) precision = precision * 10 + (c - '0');
  }
  switch (text[0]) {
    case 'G':
    case 'g':
      // G takes no digits at all, so even "G0" is refused.
      if (precision >= 0) ThrowFormatError(text, memberName, "is not supported");
      return parsed;
    case 'F':
    case 'f':
      parsed.kind = NumberFormat::Kind::Fixed;
      parsed.precision = precision < 0 ? 2 : precision;
      return parsed;
    case 'N':
    case 'n':
      parsed.kind = NumberFormat::Kind::Grouped;
      parsed.precision = precision < 0 ? 2 : precision;
      return parsed;
    case 'D':
    case 'd':
      parsed.kind = NumberFormat::Kind::Digits;
      parsed.precision = precision < 0 ? 1 : precision;
      return parsed;
    default:
      ThrowFormatError(text, memberName, "is not supported");
  }
}

/// Integers and the shortest round-trip form of floating values.
template <class V>
std::string ToChars(V value) {
  std::array<char, 32> buffer;
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (ec != std::errc{}) throw std::length_error("number too long to format");
  return std::string(buffer.data(), end);
}

/// Applies the provider's separators to "-1234.50"-shaped text.
std::string Localise(const std::string& plain, bool grouped, const FormatProvider& provider) {
  const std::size_t signLength = (!plain.empty() && plain[0] == '-') ? 1 : 0;
  // Text with no digit after the optional sign has nothing to group and no decimal point to
  // replace.
  if (plain.size() <= signLength || plain[signLength] < '0' || plain[signLength] > '9') {
    return plain;  // nan, inf
  }
  const std::size_t point = plain.find('.');
  const std::size_t integerEnd = point == std::string::npos ? plain.size() : point;
  std::string out(plain, 0, signLength);
  const std::size_t integerDigits = integerEnd - signLength;
  for (std::size_t i = 0; i < integerDigits; ++i) {
    // A separator goes in wherever the number of integer digits still to write is a multiple of
    // three, but not before the first. For 1234567 that is at i = 1 (six left) and i = 4 (three
    // left), giving "1,234,567" with a comma as separator.
    if (grouped && i > 0 && (integerDigits - i) % 3 == 0) out.append(provider.groupSeparator);
    out.push_back(plain[signLength + i]);
  }
  if (point != std::string::npos) {
    out.append(provider.decimalSeparator);
    out.append(plain, point + 1);
  }
  return out;
}

// The sign travels apart from the magnitude so that zero padding lands between the two: -42 with
// D5 pads "42" to "00042" and only then gains its minus.
std::string FormatInteger(bool negative, std::uint64_t magnitude, const NumberFormat& format,
                          const FormatProvider& provider) {
  std::string digits = ToChars(magnitude);
  switch (format.kind) {
    case NumberFormat::Kind::Plain:
      break;
    case NumberFormat::Kind::Digits:
      if (digits.size() < static_cast<std::size_t>(format.precision)) {
        digits.insert(0, static_cast<std::size_t>(format.precision) - digits.size(), '0');
      }
      break;
    case NumberFormat::Kind::Fixed:
    case NumberFormat::Kind::Grouped: {
      std::string plain = negative ? "-" + digits : digits;
      // The decimals of an integer are all zeros, so they are appended as text: 7 with F2 becomes
      // "7.00". With precision 0 no point is written.
      if (format.precision > 0) plain.append(".").append(static_cast<std::size_t>(format.precision), '0');
      return Localise(plain, format.kind == NumberFormat::Kind::Grouped, provider);
    }
  }
  return negative ? "-" + digits : digits;
}

// Fractional digits of the exact decimal expansion of the smallest subnormal: every value of the
// type is written exactly with this many.
template <class F>
constexpr int kExactFractionDigits = std::is_same_v<F, float> ? 149 : 1074;

/// Fixed-point text rounded half away from zero on the exact value (the rule Mathf::RoundToInt
/// follows), without a negative zero.
template <class F>
std::string RoundedFixed(F value, int precision) {
  std::array<char, 1400> buffer;  // 309 integer digits, the point, 1074 fraction digits
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, kExactFractionDigits<F>);
  if (ec != std::errc{}) throw std::length_error("number too long to format");
  const std::string_view exact(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t sign = exact[0] == '-' ? 1 : 0;
  if (exact[sign] < '0' || exact[sign] > '9') return std::string(exact);  // nan, inf
  const std::size_t point = exact.find('.');
  const auto kept = static_cast<std::size_t>(precision);
  // From here on the digits are held without sign or point, so a carry can run from the decimals
  // into the integer part. The point is sure to be found, because fixed notation with a non-zero
  // precision writes one.
  std::string digits(exact.substr(sign, point - sign));
  digits.append(exact.substr(point + 1, kept));
  // The expansion is exact, so the first dropped digit alone tells whether the remainder is at
  // least half. 9.96 with F1 keeps "99" and drops a 6: both nines turn to 0, a 1 goes in front,
  // and "100" is split again as "10.0".
  if (exact[point + 1 + kept] >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  // Checked after rounding, so a small negative value that rounds to nothing loses its sign: -0.04
  // with F1 gives "0.0".
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  std::string out = (sign == 1 && !zero) ? "-" : "";
  // Counted from the end, since a carry may have added an integer digit.
  const std::size_t integerDigits = digits.size() - kept;
  out.append(digits, 0, integerDigits);
  if (kept > 0) out.append(".").append(digits, integerDigits, kept);
  return out;
}

// The Plain form returns before Localise, so it keeps '.' as its point whatever the provider says.
// formatText and memberName serve only the error message.
template <class F>
std::string FormatFloating(F value, const NumberFormat& format, const FormatProvider& provider,
                           std::string_view formatText, std::string_view memberName) {
  switch (format.kind) {
    case NumberFormat::Kind::Plain:
      return ToChars(value);
    case NumberFormat::Kind::Digits:
      ThrowFormatError(formatText, memberName, "needs an integer value");
    case NumberFormat::Kind::Fixed:
    case NumberFormat::Kind::Grouped:
      break;
  }
  return Localise(RoundedFixed(value, format.precision),
                  format.kind == NumberFormat::Kind::Grouped, provider);
}

}  // namespace

std::string StringExtensionMethods::Truncate(std::string_view value, int maxLength) {
  // Tested before the length, so empty text is accepted even with a negative maxLength.
  if (value.empty()) return std::string();
  if (maxLength < 0) throw std::invalid_argument("maxLength cannot be negative");
  // Cut before the start of character number maxLength + 1, if there is one.
  int characters = 0;
  // Only bytes that start a character are counted. For "héllo" and 2, the second byte of "é" is
  // skipped and the cut falls at byte 3, before the first "l". A maxLength of 0 cuts at once.
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (IsUtf8Continuation(value[i])) continue;
    if (characters == maxLength) return std::string(value.substr(0, i));
    ++characters;
  }
  return std::string(value);
}

namespace detail {

std::string FormatMemberValue(const MemberValue& value, std::optional<std::string_view> format,
                              const FormatProvider& formatProvider, std::string_view memberName) {
  // Parsing comes before the value is looked at, so an unsupported format throws even when the
  // member is absent, a bool or text.
  const NumberFormat parsed = ParseFormat(format, memberName);
  const std::string_view formatText = format.value_or(std::string_view());
  struct Visitor {
    const NumberFormat& parsed;
    const FormatProvider& provider;
    std::string_view formatText;
    std::string_view memberName;
    std::string operator()(std::monostate) const { return std::string(); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int64_t i) const {
      const bool negative = i < 0;
      // Two's-complement negation in unsigned arithmetic: defined for the most negative value too.
      const auto bits = static_cast<std::uint64_t>(i);
      return FormatInteger(negative, negative ? 0 - bits : bits, parsed, provider);
    }
    std::string operator()(std::uint64_t u) const { return FormatInteger(false, u, parsed, provider); }
    std::string operator()(float f) const {
      return FormatFloating(f, parsed, provider, formatText, memberName);
    }
    std::string operator()(double d) const {
      return FormatFloating(d, parsed, provider, formatText, memberName);
    }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{parsed, formatProvider, formatText, memberName}, value);
}

// The object's type is erased here: `object` must point to the type that `reader` casts it to.
// With hp = 7, "HP {hp:D3}!" copies "HP ", appends "007", and leaves "!" for the final append.
std::string FormatNamedMembers(const void* object, MemberReader reader, std::string_view aFormat,
                               const FormatProvider& formatProvider) {
  std::string out;
  out.reserve(aFormat.size());
  std::size_t copied = 0;  // aFormat[copied..] has not been written yet
  std::size_t search = 0;
  while (true) {
    const std::size_t open = aFormat.find('{', search);
    if (open == std::string_view::npos || open + 1 >= aFormat.size()) break;
    if (aFormat[open + 1] == '}') {  // "{}" is not a token
      // Only the search moves on; `copied` stays behind, so the braces go out with the next
      // stretch of plain text.
      search = open + 1;
      continue;
    }
    const std::size_t close = aFormat.find('}', open + 1);
    if (close == std::string_view::npos) break;  // no closing brace left: no token can follow
    const std::string_view inner = aFormat.substr(open + 1, close - open - 1);
    // The first colon splits name from format. Without one, substr takes the whole inner text as
    // the name; "{hp:}" has an empty format, which counts as none.
    const std::size_t colon = inner.find(':');
    const std::string_view name = inner.substr(0, colon);
    out.append(aFormat.substr(copied, open - copied));
    MemberValue value;
    if (reader(object, name, value)) {
      const std::optional<std::string_view> format =
          colon == std::string_view::npos ? std::nullopt
                                          : std::optional<std::string_view>(inner.substr(colon + 1));
      out += FormatMemberValue(value, format, formatProvider, name);
    } else {
      out.append(aFormat.substr(open, close - open + 1));
    }
    // Scanning resumes in the template after the token, so braces inside an inserted value are not
    // expanded.
    copied = search = close + 1;
  }
  // Writes what follows the last token, including an opening brace that was never closed.
  out.append(aFormat.substr(copied));
  return out;
}

}  // namespace detail
}  // namespace fieldops

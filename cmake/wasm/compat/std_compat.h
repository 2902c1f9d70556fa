// The standard-library pieces that emscripten 3.1.6's libc++ 13 lacks and the game uses:
// std::bit_cast and floating-point std::to_chars; and its libc lacks syncfs. Included before every source of the
// WebAssembly build (cmake/wasm/toolchain.cmake); the native builds never see it.
//
// The floating-point forms give the same text as libstdc++: the shortest digits that read back
// as the same value (found by printing with more digits until strtof/strtod gives the value
// back), laid out fixed or scientific, whichever is shorter (fixed on a tie), scientific with
// at least two exponent digits; an integer too long for its shortest digits is printed exactly. With a precision they are printf's %f, %e and %g, which musl
// prints exactly.
#pragma once

#if defined(__EMSCRIPTEN__) && defined(__cplusplus)

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif


namespace fieldops_compat {

inline to_chars_result Put(char* first, char* last, const char* text, size_t length) {
  if (static_cast<size_t>(last - first) < length) return {last, errc::value_too_large};
  memcpy(first, text, length);
  return {first + length, errc{}};
}

/// nan, inf and -inf as libstdc++ spells them; false for a finite value.
inline bool NonFinite(double value, char* first, char* last, to_chars_result& result) {
  if (isnan(value)) {
    result = signbit(value) ? Put(first, last, "-nan", 4) : Put(first, last, "nan", 3);
    return true;
  }
  if (isinf(value)) {
    result = value < 0 ? Put(first, last, "-inf", 4) : Put(first, last, "inf", 3);
    return true;
  }
  return false;
}

/// The shortest decimal digits of a finite, non-negative value that read back as it, and the
/// power of ten of the first digit.
template <class F>
void ShortestDigits(F value, char (&digits)[24], int& count, int& exponent) {
  constexpr int kMaxDigits = is_same_v<F, float> ? 9 : 17;
  char text[48];
  for (int precision = 1; precision <= kMaxDigits; ++precision) {
    snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    const F back = is_same_v<F, float> ? static_cast<F>(strtof(text, nullptr)) : static_cast<F>(strtod(text, nullptr));
    if (back == value || precision == kMaxDigits) break;
  }
  count = 0;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits[count++] = *p;
  }
  exponent = atoi(p + 1);
  while (count > 1 && digits[count - 1] == '0') --count;
}

inline size_t FixedLayout(const char* digits, int count, int exponent, char* out) {
  size_t n = 0;
  if (exponent < 0) {
    out[n++] = '0';
    out[n++] = '.';
    for (int i = 0; i < -exponent - 1; ++i) out[n++] = '0';
    for (int i = 0; i < count; ++i) out[n++] = digits[i];
    return n;
  }
  for (int i = 0; i <= exponent || i < count; ++i) {
    if (i == exponent + 1) out[n++] = '.';
    out[n++] = i < count ? digits[i] : '0';
  }
  return n;
}

inline size_t ScientificLayout(const char* digits, int count, int exponent, char* out) {
  size_t n = 0;
  out[n++] = digits[0];
  if (count > 1) {
    out[n++] = '.';
    for (int i = 1; i < count; ++i) out[n++] = digits[i];
  }
  n += static_cast<size_t>(snprintf(out + n, 8, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent));
  return n;
}

template <class F>
to_chars_result Shortest(char* first, char* last, F value, bool fixedOnly) {
  to_chars_result result;
  if (NonFinite(static_cast<double>(value), first, last, result)) return result;
  char text[400];
  size_t n = 0;
  if (signbit(value)) {
    text[n++] = '-';
    value = -value;
  }
  if (value == 0) {
    text[n++] = '0';
    return Put(first, last, text, n);
  }
  char digits[24];
  int count = 0;
  int exponent = 0;
  ShortestDigits(value, digits, count, exponent);
  char fixed[400];
  // Where the shortest digits end before the point, the zeros would misstate an integer
  // value: like libstdc++, fixed notation then prints the value's exact digits.
  const size_t fixedLength = exponent + 1 > count
                                 ? static_cast<size_t>(snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(value)))
                                 : FixedLayout(digits, count, exponent, fixed);
  char scientific[40];
  const size_t scientificLength = ScientificLayout(digits, count, exponent, scientific);
  if (fixedOnly || fixedLength <= scientificLength) {
    memcpy(text + n, fixed, fixedLength);
    n += fixedLength;
  } else {
    memcpy(text + n, scientific, scientificLength);
    n += scientificLength;
  }
  return Put(first, last, text, n);
}

inline to_chars_result Printf(char* first, char* last, double value, chars_format format, int precision) {
  to_chars_result result;
  if (NonFinite(value, first, last, result)) return result;
  const char* pattern = format == chars_format::fixed ? "%.*f" : format == chars_format::scientific ? "%.*e" : "%.*g";
  const int needed = snprintf(nullptr, 0, pattern, precision, value);
  if (needed < 0 || needed >= last - first) return {last, errc::value_too_large};
  // snprintf writes a terminating NUL: print into the caller's buffer only when it has room.
  snprintf(first, static_cast<size_t>(last - first), pattern, precision, value);
  return {first + needed, errc{}};
}

}  // namespace fieldops_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
  return fieldops_compat::Shortest(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return fieldops_compat::Shortest(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return fieldops_compat::Shortest(first, last, value, format == chars_format::fixed);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return fieldops_compat::Shortest(first, last, value, format == chars_format::fixed);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
  return fieldops_compat::Printf(first, last, static_cast<double>(value), format, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  return fieldops_compat::Printf(first, last, value, format, precision);
}

}  // namespace std

#include <unistd.h>

// The file system here lives in memory (the site keeps its saves in IndexedDB itself), so there
// is no device to flush: a commit's one flush of the file system has nothing to wait for.
extern "C" inline int syncfs(int) {
  sync();
  return 0;
}

#endif

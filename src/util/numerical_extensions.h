#pragma once
// Number helpers for tuning curves and randomised gameplay values.

namespace fieldops {

class NumericalExtensions {
 public:
  /// Maps `value` from [valueRangeMin, valueRangeMax] onto [newRangeMin, newRangeMax], in single
  /// precision, without clamping: values outside the source range land outside the target range.
  /// An empty source range (min == max) has no slope; every value then maps to newRangeMin,
  /// the same convention as Mathf::InverseLerp, instead of an infinity or NaN leaking into
  /// positions and timers.
  static float LinearRemap(float value, float valueRangeMin, float valueRangeMax, float newRangeMin,
                           float newRangeMax) {
    const float span = valueRangeMax - valueRangeMin;
    if (span == 0.0f) return newRangeMin;
    return (value - valueRangeMin) / span * (newRangeMax - newRangeMin) + newRangeMin;
  }

  /// -value when an engine random value is strictly below `negativeProbability`, else value.
  /// The negation wraps like two's-complement arithmetic, so the most negative int stays as it is.
  static int WithRandomSign(int value, float negativeProbability);
};

}  // namespace fieldops

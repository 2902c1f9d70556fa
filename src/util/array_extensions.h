#pragma once
// Helpers over arrays (std::array, C arrays, std::vector, spans: any sized random-access range).

#include <cmath>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <utility>

#include "engine/math/random.h"

namespace fieldops {

class ArrayExtensions {
 public:
  /// A uniformly chosen element: index floor(r * length) for an engine random value r in [0, 1],
  /// the last element when r is exactly 1. An empty array throws std::out_of_range before
  /// anything is drawn.
  template <std::ranges::random_access_range Array>
    requires std::ranges::sized_range<Array>
  static decltype(auto) random(Array&& array) {
    const auto length = static_cast<std::size_t>(std::ranges::size(array));
    if (length == 0) throw std::out_of_range("Cannot select a random element from an empty array");
    // In double, so that the product cannot round up to `length` for r just below 1.
    auto index = static_cast<std::size_t>(
        std::floor(static_cast<double>(Random::value()) * static_cast<double>(length)));
    if (index >= length) index = length - 1;
    return std::ranges::begin(array)[static_cast<std::ptrdiff_t>(index)];
  }

  /// How many elements satisfy the predicate, testing each once in index order.
  template <std::ranges::input_range Array, class Predicate>
  static int Count(Array&& array, Predicate countPredicate) {
    int count = 0;
    for (auto&& element : array) {
      if (countPredicate(element)) ++count;
    }
    return count;
  }

  /// Calls `action` on every element in index order.
  template <std::ranges::input_range Array, class Action>
  static void ForEach(Array&& array, Action action) {
    for (auto&& element : array) action(element);
  }
  /// The same as ForEach; kept for arrays of components, where callers read it better.
  template <std::ranges::input_range Array, class Callback>
  static void ForEachComponent(Array&& array, Callback callback) {
    ForEach(std::forward<Array>(array), std::move(callback));
  }
};

}  // namespace fieldops

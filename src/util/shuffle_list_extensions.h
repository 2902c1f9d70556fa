#pragma once
// Random order and random picks for lists (std::vector).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/math/random.h"

namespace fieldops {

class ShuffleListExtensions {
 public:
  /// Puts the list in a uniformly random order (Fisher-Yates) with a generator seeded from the
  /// system clock for this call: shuffles do not disturb the engine's seeded random sequence, so
  /// a seeded run stays reproducible; two calls within one clock tick may give the same order.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    if (list.size() < 2) return;  // nothing to draw
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937 generator(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) ^
                                                      (static_cast<std::uint64_t>(ticks) >> 32)));
    ShuffleWith(list, generator);
  }

  /// The shuffle itself, for any uniform random bit generator.
  template <class T, class Generator>
  static void ShuffleWith(std::vector<T>& list, Generator& generator) {
    std::size_t n = list.size();
    while (n > 1) {
      const std::size_t k = std::uniform_int_distribution<std::size_t>(0, n - 1)(generator);
      --n;
      using std::swap;
      swap(list[k], list[n]);
    }
  }

  /// The element at an engine random index in [0, count). An empty list throws std::out_of_range.
  template <class T>
  static T& RandomItem(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
    return list[RandomIndex(list.size())];
  }
  template <class T>
  static const T& RandomItem(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
    return list[RandomIndex(list.size())];
  }

  /// Removes the element at an engine random index and returns it; later elements move down.
  /// An empty list throws std::out_of_range.
  template <class T>
  static T RemoveRandom(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
    const std::size_t index = RandomIndex(list.size());
    T item = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
  }

 private:
  static std::size_t RandomIndex(std::size_t count) {
    return static_cast<std::size_t>(Random::Range(0, static_cast<int>(count)));
  }
};

}  // namespace fieldops

#pragma once
// ReadOnlyDictionary: a view that lets code hand out a dictionary without handing out the right
// to change it. It holds a reference, not a copy, so later changes made by the owner through the
// wrapped dictionary show through the view. The owner must keep the dictionary alive for as long
// as the view is used; binding a temporary is refused at compile time.
//
// Reads forward to the wrapped dictionary with its own results and errors (a missing key read
// through operator[] throws std::out_of_range, as `at` does). Every write fails with
// NotSupportedError("This dictionary is read-only") and leaves the dictionary untouched.

#include <algorithm>
#include <cstddef>
#include <ranges>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "util/not_supported_error.h"

namespace fieldops {

template <class Key, class Value, class Map = std::unordered_map<Key, Value>>
class ReadOnlyDictionary {
 public:
  using KeyValuePair = std::pair<Key, Value>;
  using const_iterator = typename Map::const_iterator;

  explicit ReadOnlyDictionary(const Map& dictionary) : _dictionary(&dictionary) {}
  ReadOnlyDictionary(Map&&) = delete;

  bool ContainsKey(const Key& key) const { return _dictionary->find(key) != _dictionary->end(); }

  /// The value for `key` in `value` and true; a default value and false when the key is absent.
  bool TryGetValue(const Key& key, Value& value) const {
    auto it = _dictionary->find(key);
    if (it == _dictionary->end()) {
      value = Value{};
      return false;
    }
    value = it->second;
    return true;
  }

  /// Live views over the wrapped dictionary: they see later changes and never copy.
  auto Keys() const { return std::views::keys(*_dictionary); }
  auto Values() const { return std::views::values(*_dictionary); }

  /// Throws std::out_of_range when the key is absent.
  const Value& operator[](const Key& key) const { return _dictionary->at(key); }

  /// Whether the key is present with an equal value.
  bool Contains(const KeyValuePair& pair) const {
    auto it = _dictionary->find(pair.first);
    return it != _dictionary->end() && it->second == pair.second;
  }

  /// Copies every entry, in enumeration order, into `array` from `arrayIndex` on. A negative or
  /// past-the-end index throws std::out_of_range; too little room after it throws
  /// std::invalid_argument. Nothing is written when it throws.
  void CopyTo(std::span<KeyValuePair> array, int arrayIndex) const {
    if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) > array.size()) {
      throw std::out_of_range("Array index is outside the destination array");
    }
    if (array.size() - static_cast<std::size_t>(arrayIndex) < _dictionary->size()) {
      throw std::invalid_argument(
          "Destination array is not long enough to copy all the items in the collection");
    }
    std::ranges::copy(*_dictionary, array.begin() + arrayIndex);
  }

  int Count() const { return static_cast<int>(_dictionary->size()); }
  bool IsReadOnly() const { return true; }

  const_iterator begin() const { return _dictionary->begin(); }
  const_iterator end() const { return _dictionary->end(); }

  // Writes: declared so that code written against a mutable dictionary still compiles against
  // the view, and fails loudly instead of changing what it was given to read.
  [[noreturn]] void Add(const Key&, const Value&) { Refuse(); }
  [[noreturn]] void Add(const KeyValuePair&) { Refuse(); }
  [[noreturn]] bool Remove(const Key&) { Refuse(); }
  [[noreturn]] bool Remove(const KeyValuePair&) { Refuse(); }
  /// The indexer write.
  [[noreturn]] void Set(const Key&, const Value&) { Refuse(); }
  [[noreturn]] void Clear() { Refuse(); }

 private:
  [[noreturn]] static void Refuse() { throw NotSupportedError("This dictionary is read-only"); }

  const Map* _dictionary;
};

}  // namespace fieldops

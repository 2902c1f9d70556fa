#pragma once
// ReusedList: a list that is filled anew every frame without giving back its elements' storage.
// Clear() only resets the count, so the strings and lists inside the entries keep their capacity
// and a frame like the last one fills them without allocating.

#include <cstddef>
#include <vector>

namespace fieldops {

template <class T>
class ReusedList {
 public:
  /// The next entry, as the last frame left it: the caller overwrites every field it uses.
  T& Add() {
    if (count_ == items_.size()) items_.emplace_back();
    return items_[count_++];
  }
  /// Takes back the entry Add just gave (it turned out not to be wanted).
  void DropLast() {
    if (count_ > 0) --count_;
  }
  void Clear() { count_ = 0; }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + count_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + count_; }

 private:
  std::vector<T> items_;
  std::size_t count_ = 0;
};

}  // namespace fieldops

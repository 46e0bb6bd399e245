// NUVRawColl.h
// Collections of integers and of untyped pointers, counted from 1.
#pragma once
#include <cstddef>
#include <vector>

// Wraps a vector of values copied in and out, shifting 1-based positions to its 0-based indexes.
// Pointers held here are not owned: removing them deletes nothing.
template <class T>
class NUVRawColl {
public:
  int Size() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  void Append(T value) { items_.push_back(value); }
  // 1-based.
  T operator[](int position) const { return items_.at(static_cast<std::size_t>(position - 1)); }
  // at() throws std::out_of_range for a bad position; 0 is caught too, since -1 becomes the
  // largest size_t.
  T& operator[](int position) { return items_.at(static_cast<std::size_t>(position - 1)); }
  void Set(int position, T value) { items_.at(static_cast<std::size_t>(position - 1)) = value; }
  int Locate(T value) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i] == value) return static_cast<int>(i) + 1;
    return 0;
  }
  void RemovePosition(int position) {
    // Unlike the accessors, a position outside the list is ignored here.
    if (position >= 1 && position <= Size()) items_.erase(items_.begin() + (position - 1));
  }
  void RemoveAll() { items_.clear(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  std::vector<T> items_;
};

using NUVRawCollint = NUVRawColl<int>;
using NUVRawCollPV = NUVRawColl<void*>;

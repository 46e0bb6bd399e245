// NUVForgettableMap.h
// Process-wide objects found by key that can all be forgotten at once, as at the start of a process,
// while every pointer handed out stays valid: forgotten objects are kept, unused, until the end.
#pragma once
#include <map>
#include <memory>
#include <vector>

template <class Key, class T>
class NUVForgettableMap {
public:
  // The object of key, null when there is none (yet).
  T* Find(const Key& key) const {
    auto it = live_.find(key);
    return it == live_.end() ? nullptr : it->second.get();
  }
  // Keeps object as the one of key; answers it.
  T* Keep(const Key& key, std::unique_ptr<T> object) { return (live_[key] = std::move(object)).get(); }
  // Forgets every object, after drop has been told each one.
  template <class Drop>
  void ForgetAll(Drop&& drop) {
    for (auto& [key, object] : live_) {
      drop(*object);
      retired_.push_back(std::move(object));
    }
    live_.clear();
  }

private:
  std::map<Key, std::unique_ptr<T>> live_;
  std::vector<std::unique_ptr<T>> retired_;
};

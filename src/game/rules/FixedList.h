#pragma once
// A list of at most N values stored in place, so the per-decision lists of the card choice never
// touch the heap. A push beyond N is dropped: hands never exceed 13 cards once input is checked.
#include <array>
#include <cassert>
#include <cstddef>

template <class T, std::size_t N>
class FixedList {
 public:
  void clear() { count = 0; }
  void push_back(const T& v) {
    if (count < N) items[count++] = v;
  }
  // The first n of values (at most N); the whole array is copied, which keeps the copy loop fixed.
  void assign(const std::array<T, N>& values, std::size_t n) {
    items = values;
    count = n < N ? n : N;
  }
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  const T& operator[](std::size_t i) const {
    assert(i < count && "FixedList::operator[]: index past the last value");
    return items[i];
  }
  T& operator[](std::size_t i) {
    assert(i < count && "FixedList::operator[]: index past the last value");
    return items[i];
  }
  const T* begin() const { return items.data(); }
  const T* end() const { return items.data() + count; }
  const T& back() const {
    assert(count > 0 && "FixedList::back(): the list is empty");
    return items[count - 1];
  }

 private:
  std::array<T, N> items;  // only [0, count) is ever read
  std::size_t count = 0;
};

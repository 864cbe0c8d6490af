#pragma once

#include <memory>
#include <vector>

namespace platform {

// The elements of a control array, reached by their 0-based Index. Every
// element knows its own Index, so one handler can serve them all.
template <typename T>
class ControlArray {
 public:
  // Appends an element; its Index must be the next free one.
  T& Add(std::unique_ptr<T> element) {
    elements_.push_back(std::move(element));
    return *elements_.back();
  }
  // Throws std::out_of_range for an Index the array does not have.
  T& operator[](int index) const { return *elements_.at(static_cast<size_t>(index)); }
  int Count() const { return static_cast<int>(elements_.size()); }

  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& e : elements_) f(*e);
  }

 private:
  std::vector<std::unique_ptr<T>> elements_;
};

}  // namespace platform

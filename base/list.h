#pragma once
// A list that remembers whether it was ever set, so that documents can write a list that was
// never given as null and an explicitly empty one as [].

#include <initializer_list>
#include <vector>

namespace vh {

template <class T>
class List {
 public:
  List() = default;  // never set: written as null
  List(std::initializer_list<T> items) : items_(items), set_(true) {}
  explicit List(std::vector<T> items) : items_(std::move(items)), set_(true) {}

  bool isNull() const { return !set_; }
  void setNull() {
    items_.clear();
    set_ = false;
  }

  const std::vector<T>& items() const { return items_; }
  // Mutable access marks the list as set.
  std::vector<T>& mut() {
    set_ = true;
    return items_;
  }
  void push_back(T item) { mut().push_back(std::move(item)); }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& operator[](size_t i) const { return items_[i]; }
  T& operator[](size_t i) { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }

  bool operator==(const List& other) const = default;

 private:
  std::vector<T> items_;
  bool set_ = false;
};

}  // namespace vh

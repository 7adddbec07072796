#pragma once
// A TCP connection's name lookup: how it is asked, and the addresses it gives as both socket
// interfaces link them (POSIX `addrinfo`, Winsock `ADDRINFOW`: each entry points to the next
// through `ai_next`), owned and walked in their order.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "base/error.h"

namespace vh::os {

// Resolves a host and port for a TCP connection: the addresses, or the reason it failed.
template <typename Addresses>
using HostResolverOf =
    std::function<Result<Addresses>(const std::string& host, const std::string& port)>;

// `Info` is the platform's entry type, `Free` releases the whole chain from its first entry.
template <typename Info, typename Free>
class AddressChain {
 public:
  class Iterator {
   public:
    using value_type = Info;
    using difference_type = std::ptrdiff_t;

    explicit Iterator(const Info* at = nullptr) : at_(at) {}
    const Info& operator*() const { return *at_; }
    Iterator& operator++() {
      at_ = at_->ai_next;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const Info* at_;
  };

  explicit AddressChain(Info* first = nullptr) : first_(first) {}
  Iterator begin() const { return Iterator(first_.get()); }
  Iterator end() const { return Iterator(); }

 private:
  std::unique_ptr<Info, Free> first_;
};

}  // namespace vh::os

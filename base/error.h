#pragma once
// Error values: a message with an optional wrapped cause. Operations return Result<T>;
// no exception crosses an operation boundary.

#include <expected>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace vh {

class Error {
 public:
  Error() = default;
  explicit Error(std::string message) : message_(std::move(message)) {}

  // The full text: this error's context followed by ": " and every cause's text.
  const std::string& message() const { return message_; }
  // The wrapped cause, or null when this error is the root.
  const Error* cause() const { return cause_.get(); }
  // The innermost error of the chain.
  const Error& root() const { return cause_ ? cause_->root() : *this; }

  // "context: cause", keeping the cause reachable.
  static Error wrap(std::string_view context, Error cause) {
    Error e(fmt::format("{}: {}", context, cause.message()));
    e.cause_ = std::make_shared<Error>(std::move(cause));
    return e;
  }
  // A message that embeds the cause's text somewhere other than at the end, such as
  // "blocking background step failed: %w (stderr: %s)"; the cause stays reachable.
  static Error withCause(std::string message, Error cause) {
    Error e(std::move(message));
    e.cause_ = std::make_shared<Error>(std::move(cause));
    return e;
  }

  bool operator==(const Error& other) const { return message_ == other.message_; }

 private:
  std::string message_;
  std::shared_ptr<const Error> cause_;
};

template <class T = void>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message) {
  return std::unexpected(Error(std::move(message)));
}
template <class... Args>
std::unexpected<Error> failf(fmt::format_string<Args...> format, Args&&... args) {
  return std::unexpected(Error(fmt::format(format, std::forward<Args>(args)...)));
}
inline std::unexpected<Error> failWrap(std::string_view context, Error cause) {
  return std::unexpected(Error::wrap(context, std::move(cause)));
}

// Error text from errno, as the C library phrases it ("No such file or directory").
Error systemError(int errnum);

}  // namespace vh

template <>
struct fmt::formatter<vh::Error> : fmt::formatter<std::string_view> {
  auto format(const vh::Error& e, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(e.message(), ctx);
  }
};

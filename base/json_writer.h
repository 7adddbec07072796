#pragma once
// Writing JSON text straight from records, by the writing rules of base/json.h: two-space indent
// (or the compact one-line form), "<", ">", "&", U+2028 and U+2029 escaped, invalid UTF-8 written
// as U+FFFD, floats in their shortest form. Records write their keys in their own order; no
// document tree is built on the way.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vh::json {

class Writer {
 public:
  explicit Writer(bool indent = true) : indent_(indent) {}

  void beginObject() { open('{', false); }
  void endObject() { close('}'); }
  void beginArray() { open('[', true); }
  void endArray() { close(']'); }
  // The key of the next value of the open object.
  void key(std::string_view name);

  void string(std::string_view text);
  void integer(int64_t number);
  void unsignedInteger(uint64_t number);
  void number(double number);
  void boolean(bool value);
  void null();

  // Room for a text of about this many bytes, so a long one is not copied as it grows.
  void reserve(size_t bytes) {
    if (out_.size() < bytes) extend(bytes);
  }

  // The text written so far; the writer is empty afterwards.
  std::string take() {
    out_.resize(used_);
    used_ = 0;
    return std::move(out_);
  }

 private:
  struct Frame {
    bool isArray = false;
    bool hasItems = false;
  };
  void open(char bracket, bool isArray);
  void close(char bracket);
  // Separates an array item from the one before it and indents it.
  void beforeValue();
  void separateItem();
  void newline(size_t level);
  void quoted(std::string_view text);
  void append(std::string_view text);

  // Where the next `bytes` bytes go; written bytes are committed by moving used_ past them.
  // Writing into the buffer directly, rather than appending piece by piece, keeps the many small
  // pieces of a document (quotes, separators, indents) from each paying for a capacity check and
  // a library call.
  char* room(size_t bytes) {
    if (out_.size() - used_ < bytes) grow(bytes);
    return out_.data() + used_;
  }
  void grow(size_t bytes);
  void extend(size_t size);
  void commit(const char* end) { used_ = static_cast<size_t>(end - out_.data()); }

  bool indent_;
  std::string out_;  // longer than the text; the first used_ bytes are written
  size_t used_ = 0;
  std::vector<Frame> frames_;
};

}  // namespace vh::json

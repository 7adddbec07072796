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
  void reserve(size_t bytes) { out_.reserve(bytes); }

  // The text written so far; the writer is empty afterwards.
  std::string take() { return std::move(out_); }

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

  bool indent_;
  std::string out_;
  std::vector<Frame> frames_;
};

}  // namespace vh::json

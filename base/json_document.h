#pragma once
// A JSON text read in one pass into flat arrays, for reading stored documents without building a
// tree of separately allocated values. It follows the general parser of base/json.h exactly:
// only the first value is read, a key given twice keeps its first place and its last value, and a
// text it accepts gives the same values. A text it cannot read with certainty (any syntax error, a
// byte-order mark, a number out of the range of a double, nesting deeper than the general
// parser allows) gives nothing, and the caller uses the general parser, which also words the
// error.
//
// Node offers the reading functions of json::Value that the reading rules use, so the rules are
// written once for both (base/json.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace vh::json {

class Document;

class Node {
 public:
  using value_t = Value::value_t;

  Node(const Document& document, uint32_t index) : document_(&document), index_(index) {}

  value_t type() const;
  bool is_null() const { return type() == value_t::null; }
  bool is_boolean() const { return type() == value_t::boolean; }
  bool is_string() const { return type() == value_t::string; }
  bool is_array() const { return type() == value_t::array; }
  bool is_object() const { return type() == value_t::object; }
  bool is_number_unsigned() const { return type() == value_t::number_unsigned; }
  bool is_number_integer() const {
    return type() == value_t::number_integer || type() == value_t::number_unsigned;
  }
  bool is_number() const { return is_number_integer() || type() == value_t::number_float; }

  // Items of an array, members of an object.
  size_t size() const;
  Node operator[](size_t item) const;

  template <class T>
  T get() const;
  // A string's text, in the document.
  std::string_view text() const;

  // The number as the general parser's value writes it (for error messages).
  std::string dump() const;

  class Members;
  // The members of an object in order, as (key, value) pairs.
  Members items() const;

 private:
  const Document* document_;
  uint32_t index_;
};

class Document {
 public:
  static std::optional<Document> parse(std::string_view text);

  Node root() const { return Node(*this, 0); }

 private:
  friend class Node;
  friend class Node::Members;
  friend class DocumentReader;

  // A text: in the source (escape-free strings) or in the decoded-text store.
  struct Text {
    uint32_t offset = 0;
    uint32_t length = 0;
    bool decoded = false;
  };
  struct Entry {
    Value::value_t type = Value::value_t::null;
    // Containers: where their items or members start, and how many there are.
    uint32_t first = 0;
    uint32_t count = 0;
    union {
      bool boolean;
      int64_t integer;
      uint64_t unsignedInteger;
      double floating;
    };
    Text text;  // strings
    Entry() : integer(0) {}
  };
  struct Member {
    Text key;
    uint32_t value;
  };

  std::string_view textOf(const Text& text) const {
    return (text.decoded ? std::string_view(decoded_) : source_).substr(text.offset, text.length);
  }

  std::string_view source_;
  std::string decoded_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> items_;
  std::vector<Member> members_;
};

class Node::Members {
 public:
  class iterator {
   public:
    iterator(const Document& document, uint32_t member) : document_(&document), member_(member) {}
    std::pair<std::string_view, Node> operator*() const {
      const Document::Member& m = document_->members_[member_];
      return {document_->textOf(m.key), Node(*document_, m.value)};
    }
    iterator& operator++() {
      ++member_;
      return *this;
    }
    bool operator!=(const iterator& other) const { return member_ != other.member_; }

   private:
    const Document* document_;
    uint32_t member_;
  };
  Members(const Document& document, uint32_t first, uint32_t count)
      : document_(document), first_(first), count_(count) {}
  iterator begin() const { return iterator(document_, first_); }
  iterator end() const { return iterator(document_, first_ + count_); }

 private:
  const Document& document_;
  uint32_t first_, count_;
};

inline Node::value_t Node::type() const {
  return document_->entries_[index_].type;
}

inline size_t Node::size() const {
  const Document::Entry& e = document_->entries_[index_];
  return is_array() || is_object() ? e.count : (is_null() ? 0 : 1);
}

inline Node Node::operator[](size_t item) const {
  const Document::Entry& e = document_->entries_[index_];
  return Node(*document_, document_->items_[e.first + item]);
}

inline std::string_view Node::text() const {
  return document_->textOf(document_->entries_[index_].text);
}

inline Node::Members Node::items() const {
  const Document::Entry& e = document_->entries_[index_];
  return is_object() ? Members(*document_, e.first, e.count) : Members(*document_, 0, 0);
}

// The node as a tree value, the general parser's form of the same text (for comparing them).
Value toValue(const Node& node);

template <>
std::string Node::get<std::string>() const;
template <>
bool Node::get<bool>() const;
template <>
int64_t Node::get<int64_t>() const;
template <>
uint64_t Node::get<uint64_t>() const;
template <>
double Node::get<double>() const;

}  // namespace vh::json

#pragma once
// A name of the system's own vocabulary written into fixed SQL text, for the few statements whose text is
// built once rather than given the name as a parameter. Only an enum's compile-time names come here, never
// outside input, and a name outside [a-z0-9_] fails to compile, so no quote can reach the text.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/vocabulary.hpp"

namespace tessaly::store {

template <class E>
constexpr bool every_name_plain() {
  for (std::size_t i = 0; i < kNameCount<E>; ++i) {
    for (const char c : to_string(static_cast<E>(i))) {
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
  }
  return true;
}

// The value's name as an SQL string literal: sql_word(TaskStatus::pending) is 'pending'.
template <class E>
std::string sql_word(E value) {
  static_assert(every_name_plain<E>(), "a vocabulary name written into SQL must be a plain word");
  std::string out = "'";
  out += to_string(value);
  out += '\'';
  return out;
}

// The value's name as a bound parameter.
template <class E>
std::string word_value(E value) {
  return std::string(to_string(value));
}

}  // namespace tessaly::store

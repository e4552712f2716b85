#pragma once
// A value the system names on the wire is an enum class whose values run 0, 1, 2, ... with a constexpr
// to_string() beside it, written as a switch without default so that a forgotten value fails to compile
// (-Wswitch is an error), and kNameCount<E> saying how many values there are. from_string<E> reads a wire
// form back; static_assert(names_every_value<E>()) keeps the count and the switch in step.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tessaly {

template <class E>
inline constexpr std::size_t kNameCount = 0;

template <class E>
constexpr bool names_every_value() {
  for (std::size_t i = 0; i < kNameCount<E>; ++i) {
    const std::string_view name = to_string(static_cast<E>(i));
    if (name.empty()) return false;
    for (std::size_t k = 0; k < i; ++k) {
      if (to_string(static_cast<E>(k)) == name) return false;
    }
  }
  return kNameCount<E> > 0 && to_string(static_cast<E>(kNameCount<E>)).empty();
}

template <class E>
constexpr std::optional<E> from_string(std::string_view text) {
  for (std::size_t i = 0; i < kNameCount<E>; ++i) {
    if (to_string(static_cast<E>(i)) == text) return static_cast<E>(i);
  }
  return std::nullopt;
}

// For values read back from storage, which only this service writes.
template <class E>
constexpr E from_string_or(std::string_view text, E fallback) {
  return from_string<E>(text).value_or(fallback);
}

// Every wire form of E in declaration order (the order in which a refusal lists them).
template <class E>
std::vector<std::string_view> names_of() {
  std::vector<std::string_view> out;
  out.reserve(kNameCount<E>);
  for (std::size_t i = 0; i < kNameCount<E>; ++i) out.push_back(to_string(static_cast<E>(i)));
  return out;
}

}  // namespace tessaly

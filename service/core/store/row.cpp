/*
 * Reads the stored values of a Row as the type a caller asks for, converting where the kinds
 * differ instead of failing. Null, and text that is no number, come out as zero or an empty
 * string; the opt_ methods test for null first and then use the plain ones. A column index out of
 * range throws, through cols.at.
 */
#include <string>
#include <type_traits>

#include "store/database.hpp"

namespace tessaly::store {

// A double loses its fraction (2.9 gives 2). Text is read from its leading digits, so "12abc"
// gives 12.
std::int64_t Row::int_at(std::size_t i) const {
  return std::visit(
      [](const auto& v) -> std::int64_t {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int64_t>)
          return v;
        else if constexpr (std::is_same_v<T, double>)
          return static_cast<std::int64_t>(v);
        else if constexpr (std::is_same_v<T, std::string>) {
          // stoll throws both for text without a number and for one too large; either gives 0.
          try {
            return std::stoll(v);
          } catch (...) {
            return 0;
          }
        } else
          return 0;
      },
      cols.at(i));
}

// Unlike int_at, this does not parse text: "1.5" gives 0.0.
double Row::real_at(std::size_t i) const {
  return std::visit(
      [](const auto& v) -> double {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int64_t>)
          return static_cast<double>(v);
        else if constexpr (std::is_same_v<T, double>)
          return v;
        else
          return 0.0;
      },
      cols.at(i));
}

// Doubles are written with six decimals, so 0.5 becomes "0.500000".
std::string Row::text_at(std::size_t i) const {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          return v;
        else if constexpr (std::is_same_v<T, std::int64_t>)
          return std::to_string(v);
        else if constexpr (std::is_same_v<T, double>)
          return std::to_string(v);
        else
          return std::string();
      },
      cols.at(i));
}

// Keeps null apart from empty text, which text_at cannot.
std::optional<std::string> Row::opt_text(std::size_t i) const {
  if (is_null(i)) return std::nullopt;
  return text_at(i);
}

std::optional<std::int64_t> Row::opt_int(std::size_t i) const {
  if (is_null(i)) return std::nullopt;
  return int_at(i);
}

}  // namespace tessaly::store

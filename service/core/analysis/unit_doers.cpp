#include "analysis/unit_doers.hpp"

#include "analysis/names.hpp"

namespace tessaly::analysis {

namespace {
constexpr std::size_t kUnitReach = 24;  // a reply says whom it speaks for before it says what it does
}  // namespace

Span replier_unit(const Doc& doc, Span turn) {
  const std::size_t end = std::min(turn.end, turn.start + kUnitReach);
  for (std::size_t i = turn.start; i + 2 < end; ++i) {
    if (!starts_with_at(doc.text, i, U"我们") && !starts_with_at(doc.text, i, U"咱们")) continue;
    std::size_t p = i + 2;
    while (p < turn.end && is_space(doc.text[p])) ++p;
    if (const std::size_t len = unit_name_length(doc.text, p); len && p + len <= turn.end) return Span{p, p + len};
  }
  return {};
}

}  // namespace tessaly::analysis

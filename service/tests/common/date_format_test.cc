// Dates and instants as the answers write them, at the edges of each field and outside four-digit years.
#include <gtest/gtest.h>

#include "common/date.hpp"

namespace tessaly {
namespace {

TEST(DateFormat, InstantsAtTheEdges) {
  struct Case {
    std::int64_t ms;
    const char* text;
  };
  const Case cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
      {1766188800123, "2025-12-20T00:00:00.123Z"},
      {951782400000 - 1, "2000-02-28T23:59:59.999Z"},
      {951782400000 + 86400000, "2000-03-01T00:00:00.000Z"},  // across a leap day
      {253402300799999, "9999-12-31T23:59:59.999Z"},
      {253402300800000, "10000-01-01T00:00:00.000Z"},
      {-62135596800000, "0001-01-01T00:00:00.000Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_iso_millis(c.ms), c.text) << c.ms;
}

TEST(DateFormat, DatesKeepTheirWidths) {
  using namespace std::chrono;
  EXPECT_EQ(format_iso_date(Date{year{5}, month{1}, day{9}}), "0005-01-09");
  EXPECT_EQ(format_iso_date(Date{year{2026}, month{12}, day{31}}), "2026-12-31");
  EXPECT_EQ(format_iso_date(Date{year{12345}, month{6}, day{7}}), "12345-06-07");
  EXPECT_EQ(format_iso_date(Date{year{-1}, month{6}, day{7}}), "-001-06-07");
}

}  // namespace
}  // namespace tessaly

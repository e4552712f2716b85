// Evidence spans are whole-text code-point offsets whose quote is exactly that slice; range analysis finds
// only what lies in the range and keeps the speaker of the turn it starts in.
#include <gtest/gtest.h>

#include <string>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

// Emoji and a character outside the BMP before the task, so byte and UTF-16 offsets would both be wrong.
const std::string kMinutes =
    "😀 周会记录 𠀋\n"
    "张伟：上周的事情都结束了。我来整理会议纪要，周五前发给大家。\n"
    "李娜：好的👍 我负责联系客户，明天确认需求。\n"
    "\n"
    "待办：\n"
    "- 王芳：预订下周的会议室\n";

std::int64_t offset_of(const std::string& text, const std::string& needle) {
  const std::size_t byte = text.find(needle);
  EXPECT_NE(byte, std::string::npos) << needle;
  return static_cast<std::int64_t>(utf8::length(std::string_view(text).substr(0, byte)));
}

TEST(Evidence, QuotesAreTheSlicesTheyName) {
  const Analysis a = make_rule_analyzer()->analyze(kMinutes, day("2026-03-11"));
  ASSERT_EQ(a.tasks.size(), 3u);
  EXPECT_EQ(a.tasks[0].evidence_quote, "我来整理会议纪要，周五前发给大家");
  EXPECT_EQ(a.tasks[0].evidence_start, offset_of(kMinutes, "我来整理"));
  EXPECT_EQ(a.tasks[1].evidence_quote, "我负责联系客户，明天确认需求");
  EXPECT_EQ(a.tasks[1].evidence_start, offset_of(kMinutes, "我负责联系"));
  EXPECT_EQ(a.tasks[2].evidence_quote, "预订下周的会议室");
  EXPECT_EQ(a.tasks[2].assignee_name, std::optional<std::string>("王芳"));
  expect_invariants(kMinutes, a);
}

TEST(Range, FindsOnlyWhatTheRangeHoldsWithWholeTextOffsets) {
  const auto analyzer = make_rule_analyzer();
  const std::int64_t start = offset_of(kMinutes, "李娜：");
  const std::int64_t end = offset_of(kMinutes, "\n\n待办");
  const auto tasks = analyzer->analyze_range(kMinutes, start, end, day("2026-03-11"));
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].assignee_name, std::optional<std::string>("李娜"));
  EXPECT_EQ(tasks[0].evidence_start, offset_of(kMinutes, "我负责联系"));
  EXPECT_EQ(tasks[0].evidence_quote, slice(kMinutes, tasks[0].evidence_start, tasks[0].evidence_end));
}

TEST(Range, StartingInsideATurnKeepsItsSpeaker) {
  // The selection begins after "张伟：", yet "我来" is still 张伟.
  const auto analyzer = make_rule_analyzer();
  const std::int64_t start = offset_of(kMinutes, "我来整理");
  const auto tasks = analyzer->analyze_range(kMinutes, start, start + 8, day("2026-03-11"));
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].assignee_name, std::optional<std::string>("张伟"));
  EXPECT_EQ(tasks[0].evidence_quote, "我来整理会议纪要");
  EXPECT_EQ(tasks[0].evidence_start, start);
  EXPECT_LE(tasks[0].evidence_end, start + 8);
}

TEST(Range, ARangeWithoutTasksOrOutOfOrderGivesNothing) {
  const auto analyzer = make_rule_analyzer();
  const std::int64_t end = offset_of(kMinutes, "我来");
  EXPECT_TRUE(analyzer->analyze_range(kMinutes, 0, end, day("2026-03-11")).empty());
  EXPECT_TRUE(analyzer->analyze_range(kMinutes, 10, 10, day("2026-03-11")).empty());
  EXPECT_TRUE(analyzer->analyze_range(kMinutes, 20, 5, day("2026-03-11")).empty());
  // The whole text as a range finds what analyze finds.
  const auto length = static_cast<std::int64_t>(utf8::length(kMinutes));
  EXPECT_EQ(analyzer->analyze_range(kMinutes, 0, length, day("2026-03-11")).size(),
            analyzer->analyze(kMinutes, day("2026-03-11")).tasks.size());
}

}  // namespace
}  // namespace tessaly::analysis::test

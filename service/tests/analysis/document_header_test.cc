// A meeting's title line and the header lines under it (date, chair, scribe) are labels, never tasks; the work
// below them still is.
#include <gtest/gtest.h>

#include <string>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

TEST(DocumentHeader, TitleAndHeaderLinesAreNoTasks) {
  const char* const cases[] = {
      "仓储部6月安全检查会 行动跟踪表\n更新日期：6月9日（周二）\n\n- 田芳：周五前完成消防器材点检",
      "Fleet Ops Review – Tuesday 9 June 2026\nChair: Dana Holt\n\nActions:\n- Sam to service van 3 by Friday.",
      "城南店 店长周会 跟进表（6月9日）\n更新：6月9日  汇总：行政部 田芳\n\n- 田芳：周五前完成消防器材点检",
  };
  const auto analyzer = make_rule_analyzer();
  for (const char* minutes : cases) {
    SCOPED_TRACE(minutes);
    const Analysis a = analyzer->analyze(minutes, day("2026-06-09"));
    expect_invariants(minutes, a);
    ASSERT_EQ(a.tasks.size(), 1u) << a.tasks.front().evidence_quote;
    EXPECT_TRUE(a.tasks[0].evidence_quote.find("周五") != std::string::npos ||
                a.tasks[0].evidence_quote.find("Friday") != std::string::npos)
        << a.tasks[0].evidence_quote;
  }
}

}  // namespace
}  // namespace tessaly::analysis::test

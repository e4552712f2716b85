// Work said by its form whatever the verb ("把…交了", "讲一次", "X to …", "I'll …"), and a condition on the
// doer's time that makes work low-key rather than hypothetical.
#include "analysis/task_shapes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_test_util.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis::test {
namespace {

Doc doc_of(const char* text) { return make_doc(utf8::decode(text).value()); }

TEST(TaskShapes, ReadsTheFormOfWorkAndNotItsLookalikes) {
  struct Case {
    const char* text;
    bool disposal, measured, to_verb, will_verb;
  };
  const std::vector<Case> table = {
      {"我明天去一趟税务局 把申报材料交了", true, true, false, false},
      {"各组下班前把工位清干净", true, false, false, false},
      {"这把钥匙先放前台", false, false, false, false},  // a measure word
      {"质量这块你要把关", false, false, false, false},  // a word of its own
      {"尹工 周五给新人讲一次安全规程", false, true, false, false},
      {"我先列个清单", false, true, false, false},
      {"这一次的抽检结果还可以", false, false, false, false},  // which time, not how much
      {"一下子来了三十个人", false, false, false, false},
      {"这个问题有个前提", false, false, false, false},  // 个 after a determiner or 有
      {"Dana to book the minibus by Friday.", false, false, true, false},
      {"Priya asked Tom to recruit two more drivers.", false, false, true, false},
      {"The review moved to Friday.", false, false, false, false},
      {"Delays due to the weather were reported.", false, false, false, false},
      {"I'll ring the depot this afternoon", false, false, false, true},
      {"Omar will also chase the invoice", false, false, false, true},
      {"Mike will be out on Monday", false, false, false, false},
      {"It'll take a week", false, false, false, false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.text);
    const Doc doc = doc_of(c.text);
    const TaskShapes s = read_shapes(doc, Span{0, doc.text.size()});
    EXPECT_EQ(s.disposal, c.disposal);
    EXPECT_EQ(s.measured, c.measured);
    EXPECT_EQ(s.to_verb, c.to_verb);
    EXPECT_EQ(s.will_verb, c.will_verb);
  }
}

TEST(TaskShapes, TellsALowKeyConditionFromAHypotheticalOne) {
  const std::vector<std::pair<const char*, bool>> table = {
      {"Graham to fix it if he gets a chance", true},
      {"if anyone's got a spare moment the store room needs a tidy", true},
      {"she can sort the archive whenever she has time", true},
      {"if Noor has time before Friday", true},
      {"tidy the wiki if time permits", true},
      {"有空的话把旧海报撕一下", true},
      {"bump the rollout if the numbers hold", false},
      {"if the room is free we meet there", false},  // a thing, not a doer
      {"这周实在没有时间", false},
      {"会议室有空调", false},
  };
  for (const auto& [text, low_key] : table) {
    SCOPED_TRACE(text);
    const Doc doc = doc_of(text);
    EXPECT_EQ(low_key_condition(doc, Span{0, doc.text.size()}), low_key);
  }
}

TEST(TaskShapes, WorkWithAConditionOnTheDoersTimeIsALowTask) {
  const std::vector<const char*> table = {
      "1. Budget approved.\n2. Graham to fix the hinge on the noticeboard if he gets a chance.",
      "1. Budget approved.\n2. Mr Lund will look at new signs for the car park if he has time.",
  };
  const auto analyzer = make_rule_analyzer();
  for (const char* minutes : table) {
    SCOPED_TRACE(minutes);
    const Analysis a = analyzer->analyze(minutes, day("2026-05-06"));
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(a.tasks[0].priority, domain::TaskPriority::low);
    expect_invariants(minutes, a);
  }
}

}  // namespace
}  // namespace tessaly::analysis::test

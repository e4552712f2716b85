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
  const std::vector<std::pair<const char*, bool>> asks = {
      {"could you also fact-check the menu before it goes out?", true},
      {"Ravi 你能不能带一下新来的实习生", true},
      {"can you hear me now?", false},
      {"你可以的", false},
  };
  for (const auto& [text, asks_you] : asks) {
    SCOPED_TRACE(text);
    const Doc doc = doc_of(text);
    EXPECT_EQ(read_shapes(doc, Span{0, doc.text.size()}).asks_you, asks_you);
  }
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
  const std::vector<std::pair<const char*, bool>> polite = {
      {"Nadia if you could put together the rota by Friday that would be great", true},
      {"if you can send the figures over", true},
      {"if you could be there early", false},
      {"if the weather holds we paint on Monday", false},
  };
  for (const auto& [text, is_polite] : polite) {
    SCOPED_TRACE(text);
    const Doc doc = doc_of(text);
    EXPECT_EQ(polite_if(doc, Span{0, doc.text.size()}), is_polite);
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

TEST(TaskShapes, ATurnAskingOneAndTakingOnAnotherHoldsTwoTasks) {
  using domain::TaskPriority;
  struct Task {
    const char* quote;
    const char* owner;  // nullptr: not checked
    TaskPriority priority;
  };
  struct Case {
    const char* minutes;
    std::vector<Task> tasks;
  };
  const std::vector<Case> table = {
      // asked of one, then the speaker's own part after its object
      {"发言人1 00:01:00\n小周你周三前把报价单发给客户 物流那边我亲自去催\n发言人2 00:01:10\n好的",
       {{"小周你周三前把报价单发给客户", "小周", TaskPriority::medium},
        {"物流那边我亲自去催", "发言人1", TaskPriority::medium}}},
      // work added in its own time is no remark on the task before
      {"1. 孟涛补充接口的回归用例，有时间的话顺便把部署脚本也更新一下。\n2. 预算已批。",
       {{"孟涛补充接口的回归用例", "孟涛", TaskPriority::medium},
        {"有时间的话顺便把部署脚本也更新一下", nullptr, TaskPriority::low}}},
      // the same speaker going on is one task, and a thing sent to the speaker is no part of theirs
      {"发言人1 00:01:00\n小周你把报价单整理好 先发我看",
       {{"小周你把报价单整理好 先发我看", "小周", TaskPriority::medium}}},
  };
  const auto analyzer = make_rule_analyzer();
  for (const Case& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-03-02"));
    ASSERT_EQ(a.tasks.size(), c.tasks.size());
    for (std::size_t i = 0; i < c.tasks.size(); ++i) {
      EXPECT_NE(a.tasks[i].evidence_quote.find(c.tasks[i].quote), std::string::npos) << a.tasks[i].evidence_quote;
      if (c.tasks[i].owner) {
        EXPECT_EQ(a.tasks[i].assignee_name.value_or(""), c.tasks[i].owner);
      }
      EXPECT_EQ(a.tasks[i].priority, c.tasks[i].priority);
    }
    expect_invariants(c.minutes, a);
  }
}

TEST(TaskShapes, WorkSetForAGroupIsATaskWithoutOwner) {
  const std::vector<std::pair<const char*, const char*>> table = {
      {"Speaker 1 00:00:10\nok that is all from me everyone please update the rota before standup tomorrow",
       "2026-03-03"},
      {"1. 预算已批。\n2. 各位家长请在本周五前把回执交给班主任。", "2026-03-06"},
  };
  const auto analyzer = make_rule_analyzer();
  for (const auto& [minutes, due] : table) {
    SCOPED_TRACE(minutes);
    const Analysis a = analyzer->analyze(minutes, day("2026-03-02"));
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_FALSE(a.tasks[0].assignee_name.has_value());
    EXPECT_EQ(a.tasks[0].due_date, day(due));
    expect_invariants(minutes, a);
  }
}

}  // namespace
}  // namespace tessaly::analysis::test

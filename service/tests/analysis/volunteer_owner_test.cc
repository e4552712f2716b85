// Work put to nobody in particular ("谁顺便…") is owned by the one who takes it on, however the answer opens;
// a unit named as the doer ("质检室今天…", "钢筋班…") or spoken for in the answer ("我们后勤部…") owns its work,
// while rooms and shifts own nothing.
#include <gtest/gtest.h>

#include "analysis/names.hpp"
#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

TEST(Volunteers, WhoeverTakesAnOpenCallOwnsIt) {
  expect_last_owners({
      {"发言人1 00:00:01\n开始吧\n发言人2 00:00:05\n茶水间的杯子 有空的话谁顺便去买一下\n发言人3 00:00:09\n"
       "我中午出去 我去买",
       "发言人3"},
      {"发言人1 00:00:01\n开始吧\n发言人2 00:00:05\n有时间的话 谁把前台的宣传单换一下\n发言人4 00:00:09\n我来吧",
       "发言人4"},
      {"[09:01] 侯佳：周五前谁方便把样品寄给客户\n[09:03] 龙小燕：我来寄", "龙小燕"},
  });
}

TEST(Volunteers, AnUnansweredCallStaysATaskOfNobody) {
  const auto analyzer = make_rule_analyzer();
  const char* chat = "[09:01] 侯佳：有空的话谁顺手把旧海报撕一下，不急\n[09:05] 龙小燕：另外客户的合同已经签回来了";
  const Analysis a = analyzer->analyze(chat, day("2026-03-11"));
  ASSERT_FALSE(a.tasks.empty());
  EXPECT_EQ(a.tasks.front().assignee_name, std::nullopt);
  EXPECT_EQ(a.tasks.front().priority, domain::TaskPriority::low);
}

TEST(UnitOwners, AUnitNamedAsTheDoerOwnsTheWork) {
  expect_last_owners({
      {"发言人1 00:00:01\n那就这样 质检室明天开始复测 周四之前把报告给到生产部\n发言人2 00:00:09\n好 没问题", "质检室"},
      {"发言人1 00:00:01\n这个是隐患 钢筋班今天下班前必须处理掉\n发言人3 00:00:06\n好的 明白", "钢筋班"},
      {"发言人1 00:00:01\n这个要复训 财务部统一安排一下 月底前都要考完\n发言人4 00:00:06\n好的 我这周就联系培训机构",
       "财务部"},
      {"3. 周强提出更换两台旧叉车，宋总表示同意，由车队先做预算，下周五前报上来。", "车队"},
  });
}

TEST(UnitOwners, AReplyThatSpeaksForItsUnitGivesItTheWork) {
  expect_last_owners({
      {"发言人1 00:00:01\n大门口的横幅 有空的话顺便换一下 不急\n发言人2 00:00:06\n行 这个我们后勤部回头顺手换一下",
       "后勤部"},
      {"罗建华 00:00:01\n大厅要安排值守 办公室排一下下个月的值班表 月底前发到各科室\n邓晓辉 00:00:08\n"
       "主任 值班表这个 我们办公室 明天开始排 月底没问题",
       "办公室"},
  });
  // Only its own words: the answer by a person is still theirs.
  expect_last_owners(
      {{"发言人1 00:00:01\n大门口的横幅 有空的话顺便换一下 不急\n发言人2 00:00:06\n行 我回头顺手换一下", "发言人2"}});
}

// "要求各部门…，本部由曹蕾汇总": the one a later 由 names does the work here, and 汇 is no part of her name.
TEST(Assignments, ALaterYouNamesTheDoerAfterAGroupIsAsked) {
  expect_last_owners({
      {"出席：主任段志远、行政助理江蕾\n1. 管委会要求各部门月底前提交统计表，本部由江蕾汇总，20日前交段主任审核。",
       "江蕾"},
      {"1. 管委会要求各部门6月底前提交上半年案件统计表。", std::nullopt},
  });
  // Of two people mentioned, the one spoken to is asked.
  expect_last_owners({
      {"10:34 运营部-姜婧：@双流店-龚丽 市场部说今天寄出 @市场部-小卢 你确认一下单号发群里\n10:41 市场部-小卢：好的 "
       "中午前发",
       "小卢"},
  });
  // "让小邵配合": the one asked to help owns nothing; the one who leads does.
  expect_last_owners({
      {"发言人1 00:00:01\n韩经理你这边牵头 把进场的计划排出来 后天给我 劳务那边让小邵配合一下", "韩经理"},
      {"发言人1 00:00:01\n进场的计划后天之前排出来 让小邵的人配合一下 江工负责", "江工"},
  });
}

TEST(UnitOwners, RoomsShiftsAndDaysAreNoUnits) {
  struct Case {
    const char* text;
    std::size_t length;  // of the unit's name at the start; 0: none
  };
  const Case cases[] = {
      {"调度室今天", 3}, {"化验室明天", 3}, {"木工班负责", 3}, {"教研室排课", 3}, {"会议室订好", 0},
      {"休息室打扫", 0}, {"今天加班做", 0}, {"周末值班表", 0}, {"小班中班", 0},   {"周三质监站来", 0},
      {"们工程部", 0},   {"到染色车间", 0}, {"班主任", 0},     {"工程部回头", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::u32string text = utf8::decode(c.text).value();
    EXPECT_EQ(unit_name_length(text, 0), c.length);
  }
}

TEST(FalseNames, ASurnameThatEndsAWordStartsNoName) {
  struct Case {
    const char* text;
    std::size_t at;
    std::size_t length;  // of the name read there; 0: none
  };
  const Case cases[] = {
      {"下周开始整理", 1, 0}, {"主任杜慧负责", 1, 0}, {"主任杜慧负责", 2, 2}, {"几何专题", 1, 0},
      {"行李转盘的", 1, 0},   {"高温天气", 0, 0},     {"何静负责", 0, 2},
  };
  const NameBook none;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::u32string text = utf8::decode(c.text).value();
    EXPECT_EQ(name_at(text, c.at, none), c.length);
  }
  // Nor does the roster take "周换服" for the 小周 who speaks.
  expect_last_owners({
      {"小周 00:00:01\n他们说下周换服务器\n店长 00:00:09\n小周你把新来的实习生带一下\n小周 00:00:15\n好的", "小周"},
      {"出席：教务处主任何立新、实验中心主任杜慧\n1. 实验中心杜慧主任负责在月底前更新机房的系统", "杜慧"},
  });
}

}  // namespace
}  // namespace tessaly::analysis::test

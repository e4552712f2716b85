// Titles read as to-dos: verb first, the object behind it, no stray pronouns, particles, owner or date words;
// a topic handed over and then worked on reads "topic：work". Only words of the clause are used.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

struct Case {
  const char* minutes;
  const char* title;
  std::optional<std::string> owner;
};

TEST(TitleOrder, ObjectBeforeTheVerbMovesBehindIt) {
  const std::vector<Case> table = {
      {"张伟：会议纪要我来发。", "发会议纪要", "张伟"},
      {"张伟：这个bug我看一下。", "看一下bug", "张伟"},
      {"李娜：登录页的改版我来负责。", "负责登录页的改版", "李娜"},
      {"张伟：王强，支付回调的bug你尽快修复。", "修复支付回调的bug", "王强"},
      {"王强：接口文档我这边下周三前整理出来。", "整理接口文档", "王强"},
      {"张伟：积分规则我来补充。", "补充积分规则", "张伟"},
      {"李娜：错误码我也补上。", "补上错误码", "李娜"},
      {"王强：线上告警我来负责梳理。", "梳理线上告警", "王强"},
      {"张伟：上线前的检查清单我来准备。", "准备上线前的检查清单", "张伟"},
      {"李娜：其他问题我来处理。", "处理其他问题", "李娜"},
      {"张伟：评审会我来组织。", "组织评审会", "张伟"},
      {"李娜：张伟，竞品分析你来做一下。", "做一下竞品分析", "张伟"},
      {"交互稿请小陈本周内更新一下。", "更新交互稿", "小陈"},
      {"张伟：代码评审的规范，赵敏牵头整理一下。", "整理代码评审的规范", "赵敏"},
      {"需要把接口文档整理一下。", "整理接口文档", std::nullopt},
      {"这件事交给王小明跟进。", "跟进这件事", "王小明"},
      {"赵敏：好，合同我明天跟法务确认。", "跟法务确认合同", "赵敏"},
      {"李娜：@王强 支付对账的脚本下周一前跑一下。", "跑一下支付对账的脚本", "王强"},
      {"张伟：那个，新人培训由李娜牵头。", "牵头新人培训", "李娜"},
      // A verb with more after it keeps its place; a 把 that was said stays.
      {"李娜：张伟，明天把报告发给客户。", "把报告发给客户", "张伟"},
      {"李娜：数据我来迁移到新库。", "数据迁移到新库", "李娜"},
      {"不急，张伟有空整理一下文档。", "整理一下文档", "张伟"},
      // A group inside the title names nobody.
      {"下次迭代大家每天下班前更新任务状态。", "下次迭代每天更新任务状态", std::nullopt},
      // English keeps its order.
      {"Tom: I will follow up with the vendor by next Tuesday.", "Follow up with the vendor", "Tom"},
  };
  const auto analyzer = make_rule_analyzer();
  for (const Case& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-12-18"));
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(a.tasks[0].title, c.title);
    EXPECT_EQ(a.tasks[0].assignee_name, c.owner);
    expect_invariants(c.minutes, a);
  }
}

TEST(TitleOrder, ATopicHandedOverReadsTopicThenWork) {
  struct Fold {
    const char* minutes;
    const char* title;
    const char* due;
  };
  const std::vector<Fold> table = {
      {"李娜：登录页的改版我来负责，周五前提交设计稿。", "登录页的改版：提交设计稿", "2026-12-18"},
      {"张伟：性能测试交给赵敏，月底前输出报告，不急。", "性能测试：输出报告", "2026-12-31"},
      {"王强：接口设计由我负责，周四前出一版初稿。", "接口设计：出一版初稿", "2026-12-24"},
      {"张伟负责前端，周五前完成联调。", "前端：完成联调", "2026-12-18"},
      // Work named in the handing-over clause itself is the title; a later action only adds its date.
      {"数据看板由陈静负责对接，月底上线。", "对接数据看板", "2026-12-31"},
      {"张伟：王强，支付回调的bug你尽快修复，明天上线。", "修复支付回调的bug", "2026-12-19"},
      // A later clause without an object of its own does not make a topic of the first.
      {"张伟负责前端，周五前完成。", "负责前端", "2026-12-18"},
  };
  const auto analyzer = make_rule_analyzer();
  for (const Fold& f : table) {
    SCOPED_TRACE(f.minutes);
    const Analysis a = analyzer->analyze(f.minutes, day("2026-12-18"));
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(a.tasks[0].title, f.title);
    ASSERT_TRUE(a.tasks[0].due_date.has_value());
    EXPECT_EQ(format_iso_date(*a.tasks[0].due_date), f.due);
    expect_invariants(f.minutes, a);
  }
}

}  // namespace
}  // namespace tessaly::analysis::test

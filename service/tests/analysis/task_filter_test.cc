// Which sentences are tasks at all, how urgent they are and how sure the analyser is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

TEST(TaskFilter, WhatIsNotATask) {
  const std::vector<const char*> table = {
      // done
      "李娜：登录页的改版已经上线了。",
      "张伟：接口文档我提交了。",
      "王芳：支付回调已修复。",
      "Mary: I already sent the notes to the client.",
      "Tom: The review of the API spec is finished.",
      // questions
      "陈静：测试环境要不要升级？",
      "张伟：你能负责一下这个吗",
      "是否需要安排一次评审",
      "Alex: Can you send the deck?",
      // opinions
      "王小明：我觉得张伟应该负责这个模块。",
      "Alex: I think we should update the docs.",
      // hypotheticals
      "如果客户同意，张伟负责上线。",
      "要是来不及，就请李娜帮忙测试。",
      "If the budget is approved, Tom will book the venue.",
      // cancelled
      "张伟：这个需求取消了，不用做了。",
      "李娜：不需要再整理文档了。",
      "Tom: The offsite is cancelled, no need to book rooms.",
      // promises without work, titles, decisions
      "Mike will be out next week.",
      "我来说两句。",
      "张伟：你来说说看法。",
      "Weekly sync — March 11",
      "Decision: we go with vendor B.",
      "张伟：暂定4月10日发布，具体等评审完再说。",
      // meeting-flow talk
      "张伟：大家好，今天主要过一下发布计划。",
      "张伟：今天主要讨论会员中心的需求。",
      "张伟：我们先对一下排期。",
      "张伟：首先我们来看一下上周的数据。",
      "Anna: Let's go over the action items from last week.",
      "Anna: Today we'll discuss the roadmap.",
      // nouns that hold a verb of work, beside a date
      "赵敏：测试环境周五维护。",
      "张伟：上线计划下周一定。",
      "研发站会 12月18日",
      // reports with a result before 了
      "王强：昨天把订单导出的接口写完了。",
      // a ticked box, and plain statements
      "- [x] 更新周报模板",
      "张伟下周请假。",
      "测试环境很慢。",
      "The release will be delayed.",
      "",
      "   \n\t\n",
  };
  expect_no_tasks(table, day("2026-03-11"));
}

TEST(TaskFilter, ADoneClauseDoesNotHideTheNextOwnersTask) {
  const Analysis a = make_rule_analyzer()->analyze("张伟已经完成了接口，李娜负责测试。", day("2026-03-11"));
  ASSERT_EQ(a.tasks.size(), 1u);
  EXPECT_EQ(a.tasks[0].assignee_name, std::optional<std::string>("李娜"));
}

TEST(TaskFilter, MeetingFlowTalkDropsOnlyItsOwnClause) {
  struct Case {
    const char* minutes;
    std::vector<std::string> titles;
  };
  const std::vector<Case> table = {
      {"张伟：好，我们开始吧。", {}},
      {"张伟：今天先讨论一下，李娜负责整理结论。", {"整理结论"}},
      {"张伟：我们开始迁移数据库，周五前完成。", {"开始迁移数据库"}},
      {"张伟：我们先把接口文档整理一下。", {"整理接口文档"}},
      {"Anna: Let's go over the numbers. Ben will send the deck by Friday.", {"Send the deck"}},
  };
  const auto analyzer = make_rule_analyzer();
  for (const Case& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-12-18"));
    std::vector<std::string> titles;
    for (const TaskCandidate& t : a.tasks) titles.push_back(t.title);
    EXPECT_EQ(titles, c.titles);
  }
}

TEST(TaskFilter, PriorityWords) {
  struct Case {
    const char* minutes;
    const char* priority;
    const char* title;
  };
  const std::vector<Case> table = {
      {"张伟：紧急，今天修复支付问题。", "high", "修复支付问题"},
      {"李娜负责尽快上线新版本。", "high", "上线新版本"},
      {"请王芳马上联系客户。", "high", "联系客户"},
      {"P0：张伟负责修复崩溃。", "high", "修复崩溃"},
      {"Tom will fix the crash ASAP.", "high", "Fix the crash"},
      {"Urgent: Mary to call the vendor.", "high", "Call the vendor"},
      {"不急，张伟有空整理一下文档。", "low", "整理一下文档"},
      {"李娜：我顺便更新一下README。", "low", "更新一下README"},
      {"P3 李娜负责优化日志。", "low", "优化日志"},
      {"Alex will clean up the wiki when you have time.", "low", "Clean up the wiki"},
      {"张伟负责整理文档。", "medium", "整理文档"},
  };
  const auto analyzer = make_rule_analyzer();
  for (const Case& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-03-11"));
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(to_string(a.tasks[0].priority), c.priority);
    EXPECT_EQ(a.tasks[0].title, c.title);
  }
}

double confidence_of(const char* minutes) {
  const Analysis a = make_rule_analyzer()->analyze(minutes, day("2026-03-11"));
  EXPECT_EQ(a.tasks.size(), 1u) << minutes;
  return a.tasks.empty() ? -1 : a.tasks[0].confidence;
}

TEST(TaskFilter, ConfidenceFollowsTheEvidence) {
  // Owner, date and a strong cue: sure.
  for (const char* sure :
       {"张伟负责周五前提交报告。", "李娜：我来在明天之前整理纪要。", "Tom will send the report by Friday."}) {
    EXPECT_GE(confidence_of(sure), 0.8) << sure;
  }
  // Hedged: unsure, however much else is said. A hedged promise with a day is still a task; a bare hedge may be
  // a proposal nobody took on, which is no task at all.
  for (const char* hedged : {"李娜：我尽量明天提交报告。", "Maybe Tom will look into the flaky tests by Friday."}) {
    EXPECT_LT(confidence_of(hedged), 0.5) << hedged;
  }
  for (const char* hedged : {"张伟可能需要看看日志。", "我们考虑一下重构登录模块"}) {
    const Analysis a = make_rule_analyzer()->analyze(hedged, day("2026-03-11"));
    ASSERT_LE(a.tasks.size(), 1u) << hedged;
    for (const TaskCandidate& t : a.tasks) EXPECT_LT(t.confidence, 0.5) << hedged;
  }
  // Each piece of evidence adds: request alone < verb with owner < verb with owner and date.
  const double request_only = confidence_of("需要再讨论一下预算。");
  const double with_owner = confidence_of("张伟负责整理预算。");
  const double with_date = confidence_of("张伟负责明天整理预算。");
  EXPECT_LT(request_only, with_owner);
  EXPECT_LT(with_owner, with_date);
}

}  // namespace
}  // namespace tessaly::analysis::test

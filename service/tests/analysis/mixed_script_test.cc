// English inside Chinese lines: English nicknames and mixed-script names own tasks, English terms are no
// names, English verbs said with 一下 are work.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/mixed_script.hpp"
#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

TEST(MixedScript, OwnersNamedAcrossScripts) {
  const std::vector<OwnerCase> table = {
      {"组长：Jenny 谭 下周一前把 API 文档补齐。", "Jenny 谭"},
      {"组长：Leo 周五前把测试报告发出来。", "Leo"},  // 周 opens 周五, not a surname
      {"组长：阿May 你周五前把 KV 定稿。", "阿May"},
      {"阿May：下周一的评审会我来组织。", "阿May"},
      {"组长：运营让阿K 这周四前把截图整理一份。", "阿K"},
      {"组长：Dr 尹 你们这周四前出一个检测结论。", "Dr 尹"},
      {"组长：Ken，结构那边要看，能不能这周内出一版 report？", "Ken"},
      {"组长：Vincent 那个 disk 告警 你周三之前调一下。", "Vincent"},
      {"组长：SEO 标签你重新梳理一下，下周三前。", std::nullopt},  // a term, not a given name
      {"组长：有空的话 Ansel 顺手把网关日志的采样率调整一下，nice to have。", "Ansel"},
      {"Jason：QA 组这周内把回归用例过一遍。", "QA 组"},
      {"行动项\n- 供应商 TAM：两周内提供配置建议", "供应商 TAM"},
      {"| 事项 | DRI | ETA |\n|---|---|---|\n| 官网文案更新 | Ivy | 月底 |", "Ivy"},
      {"主管：@Coco Coco 有空的时候顺便把评论回一下", "Coco"},
      // After an @mention, the speaker's own 我 takes the work; a 我 that is told or hands it on does not.
      {"Jenny：@小周 staging 的测试数据我周五前补齐。", "Jenny"},
      {"蒋建华：@熊涛 验收约好了周五前告诉我", "熊涛"},
      {"老彭：@小蔡 单号我私发你了，周五前查一下", "小蔡"},
      // Spoken without marks, English words before 的 or 我 are the matter of the clause, not a clause of their own.
      {"老宋：release notes 我今天下班前写好发群里", "老宋"},
      {"阿杰：banner 的话我来跟供应商对接 17号之前搞定", "阿杰"},
      // Chat headers and mentions give the person on either side of the post.
      {"阿Fay-礼宾 16:45\n我来整理大堂的宣传架 晚班交接前弄好", "阿Fay"},
      {"客房-Kiko 09:30\n我来整理房间清单 十点前发群里", "Kiko"},
      {"Doris(前厅经理) 09:31\n@阿Fay-礼宾 下午帮我把这段通知发给领队", "阿Fay"},
      // The full name said once names the nickname later.
      {"1. 日志归档脚本加重试 — Owner: Tina 邝\nTina：我顺便把告警阈值也调一下，不急。", "Tina 邝"},
  };
  const auto analyzer = make_rule_analyzer();
  for (const OwnerCase& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-04-21"));
    expect_invariants(c.minutes, a);
    ASSERT_FALSE(a.tasks.empty());
    for (const TaskCandidate& t : a.tasks) EXPECT_EQ(t.assignee_name, c.owner) << t.title;
  }
}

TEST(MixedScript, EnglishVerbsSaidTheChineseWay) {
  struct Case {
    const char* minutes;
    domain::TaskPriority priority;
  };
  const std::vector<Case> table = {
      {"组长：小宋 跟 vendor sync 一下，P0。", domain::TaskPriority::high},
      {"组长：小宋 把 slides 过一遍。", domain::TaskPriority::medium},
      {"组长：小宋 把周报 check 一下，nice to have。", domain::TaskPriority::low},
      {"组长：小宋 证书你 ASAP 续一下。", domain::TaskPriority::high},
  };
  const auto analyzer = make_rule_analyzer();
  for (const Case& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-04-21"));
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(a.tasks[0].assignee_name, std::optional<std::string>("小宋"));
    EXPECT_EQ(a.tasks[0].priority, c.priority);
  }
  // Reporting and going over the agenda are no work to do.
  expect_no_tasks({"组长：我先 report 一下 上个月的投诉一共十二单", "组长：我们今天过一下这周的项目"},
                  day("2026-04-21"));
}

TEST(MixedScript, EnglishCuesAndTimesInChineseLines) {
  struct Case {
    const char* minutes;
    domain::TaskPriority priority;
    std::optional<std::string> due;
  };
  const std::vector<Case> table = {
      {"组长：小宋 把周报整理一下，优先级 high。", domain::TaskPriority::high, std::nullopt},
      {"组长：小宋 把周报整理一下，priority：低。", domain::TaskPriority::low, std::nullopt},
      {"组长：小宋 把周报整理一下，优先级 medium。", domain::TaskPriority::medium, std::nullopt},
      {"组长：小宋 周五 EOD 前把周报整理一下。", domain::TaskPriority::medium, "2026-04-24"},  // Friday's end
      {"组长：小宋 EOD 前把周报整理一下，不急 low priority。", domain::TaskPriority::low, "2026-04-21"},
  };
  const auto analyzer = make_rule_analyzer();
  for (const Case& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-04-21"));
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(a.tasks[0].priority, c.priority);
    EXPECT_EQ(a.tasks[0].due_date ? std::optional<std::string>(format_iso_date(*a.tasks[0].due_date)) : std::nullopt,
              c.due);
  }
}

TEST(MixedScript, NameShapes) {
  struct Case {
    const char* text;
    std::size_t at;
    std::size_t length;
  };
  const std::vector<Case> table = {
      {"Jenny 谭：", 0, 7}, {"Leo 欧阳 你", 0, 6}, {"让阿K 这周", 1, 2},     {"Miss 孔，", 0, 6},
      {"Leo 周五前", 0, 0}, {"QA 郝宇", 0, 0},     {"PM 夏：", 0, 0},        {"Ok 王", 0, 0},
      {"Mr Price", 0, 0},   {"iPhone 王", 0, 0},   {"阿Kelvinson123", 0, 0},
  };
  for (const Case& c : table) {
    const std::u32string text = utf8::decode(c.text).value();
    EXPECT_EQ(mixed_name_length(text, c.at), c.length) << c.text;
  }
  EXPECT_EQ(name_before_post_length(U"阿Fay-礼宾"), 4u);
  EXPECT_EQ(name_before_post_length(U"Stefan-销售"), 6u);
  EXPECT_EQ(name_before_post_length(U"客房-Kiko"), 0u);
  EXPECT_EQ(name_before_post_length(U"Amy-小满"), 0u);  // a person on both sides: the Chinese name is the one
  EXPECT_EQ(name_before_post_length(U"IT-阿斌"), 0u);
}

TEST(MixedScript, TermsAndVerbs) {
  struct Case {
    const char* text;
    std::size_t at;
    bool term;         // continues_latin_term at `at`
    std::size_t verb;  // verb_before_once_length at 0
  };
  const std::vector<Case> table = {
      {"SEO 标签", 4, true, 0},     {"B站", 1, true, 0},     {"ok 珊珊", 3, false, 0}, {"sync 一下", 0, false, 7},
      {"check一遍", 0, false, 7},   {"对一下", 0, false, 3}, {"过一遍", 0, false, 3},  {"过一下", 0, false, 0},
      {"report 一下", 0, false, 0}, {"说一下", 0, false, 0},
  };
  for (const Case& c : table) {
    const std::u32string text = utf8::decode(c.text).value();
    EXPECT_EQ(continues_latin_term(text, 0, c.at), c.term) << c.text;
    EXPECT_EQ(verb_before_once_length(text, 0), c.verb) << c.text;
  }
  EXPECT_TRUE(english_given_name(U"Kelvin"));
  EXPECT_FALSE(english_given_name(U"KELVIN"));
  EXPECT_FALSE(english_given_name(U"Redis"));
  EXPECT_FALSE(english_given_name(U"Will"));
}

}  // namespace
}  // namespace tessaly::analysis::test

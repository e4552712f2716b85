// Reading a whole meeting: the roster names owners in full, turns agreed together are one task, kinds of
// text that look like tasks are none, control characters never reach a title or owner, and a range re-parse
// agrees with a parse.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

TEST(MeetingRules, RosterAndOwnerPatterns) {
  const std::vector<OwnerCase> table = {
      {"参会人员：孟凡宇、何子涵\n\n小孟你把合同整理一下，周五前发我。", "孟凡宇"},
      {"出席：孟凡宇、何子涵\n\n何老师明天提交报价单。", "何子涵"},
      {"请胡雅琴老师周四前整理学生名单。", "胡雅琴"},
      {"邹经理负责联系供应商。", "邹经理"},
      {"邓超你盯一下发货，明天给我。", "邓超"},
      {"要求郭峰本周内提交整改报告。", "郭峰"},
      {"王总让蒋琳负责起草合同。", "蒋琳"},
      {"由设备科负责检修二号线。", "设备科"},
      {"@所有人 明天下班前提交周报", std::nullopt},
      {"M. Ortiz will review the budget by Friday.", "M. Ortiz"},
      {"| 事项 | 负责人 | 截止 |\n|---|---|---|\n| 整理纪要 | 吕婷 | 周五 |", "吕婷"},
      {"今天 住院总是邱俊 DBA 是老纪\n\n住院总这边周四前把会诊记录整理好。", "邱俊"},
      {"出席：马晓东、刘洋\n\n马店长周六前把备货计划发我。", "马晓东"},
      {"出席：马晓东、马丽\n\n马店长周六前把备货计划发我。", "马店长"},
      // A surname shared by three: its forms name nobody, the given names still name each one.
      {"出席：马晓东、马丽华、马超群\n\n小马周六前把备货计划发我。", "小马"},
      {"出席：马晓东、马丽华、马超群\n\n超群周六前把备货计划发我。", "马超群"},
      {"参会：主管 罗文、专员 小韦（韦佳）\n\n小韦周五前完成社保测算。", "韦佳"},
      {"Present: Dr Nkechi Adeyemi, Mr Owen Price\n\nNkechi will check the rota by Friday.", "Nkechi Adeyemi"},
      {"so we have Daniel Hughes from treasury today\nDaniel will send the forecast by Friday.", "Daniel Hughes"},
      {"Warehouse Operations Review\nDaniel will send the forecast by Friday.", "Daniel"},
  };
  expect_last_owners(table);
}

// The one spoken to or handed the work, wherever the sentence names them; departments as written; names
// with surnames that words share, 阿/大 forms, English honorifics, initials and owner fields.
TEST(MeetingRules, OwnersNamedInsideTheTalk) {
  const std::vector<OwnerCase> table = {
      // Spoken to after a topic, a unit or a filler; "交给我" then hands the result back to the speaker.
      {"发言人1 00:00:05\n报销 的 事 那个 柴主任 你 这边 周五 之前 整理 一下", "柴主任"},
      {"发言人1 00:00:05\n采购部 那个 苗经理 你 下周 把 报价 发 过来", "苗经理"},
      {"发言人1 00:00:05\n巡检 记录 小严 你 周四 之前 交 给 我", "小严"},
      {"发言人1 00:00:05\n可以 这个 你 来 弄 吧 小芦 周五 之前 发 出来", "小芦"},
      {"发言人1 00:00:05\nthanks Ravi um Kate the export job keeps failing please fix it today", "Kate"},
      // A given name alone just before 你; a time word or a connector there names nobody.
      {"发言人1 00:00:05\n迁移 的 事 珊珊 你 负责 周五 之前 整理 好", "珊珊"},
      {"发言人1 00:00:05\n然后 明天 你 把 报告 整理 一下", std::nullopt},
      {"发言人1 00:00:05\nKenji 那你先跟物流约好车 周五前把货安排出去", "Kenji"},
      {"Ms Okafor from the supplier will send the revised prices by Friday.", "Ms Okafor"},
      {"麻烦沙丽会后把对账单发给各位。", "沙丽"},
      // A stand-up plan said with no subject is the speaker's; in a line nobody says it names no one.
      {"庞悦：昨天把列表页改完了，今天开始做导出功能，周四提测。", "庞悦"},
      {"今天开始做导出功能，周四提测。", std::nullopt},
      // Relayed requests name the one asked, in full when the meeting knows them.
      {"邢主任要求小鞠明天之前把排班表交上来。", "小鞠"},
      {"出席：邢立军、鞠晓燕\n\n邢主任要求小鞠明天之前把排班表交上来。", "鞠晓燕"},
      {"由查建新负责年度盘点，月底前完成。", "查建新"},
      {"蔺海波牵头梳理告警规则，月底前完成，运维组配合。", "蔺海波"},
      // Departments and units stay as written.
      {"由区图书馆负责暑期阅读活动的排期。", "区图书馆"},
      {"局长要求办公室明天印发会议通知。", "办公室"},
      {"安全组本周内把演练方案发出来。", "安全组"},
      {"IT部：周五前完成离职账号清理", "IT部"},
      // Labels and names the surname tables alone would miss.
      {"瞿敏：周五前把投诉清单整理出来。\n于立强：明天把二号机的皮带换掉。", "于立强"},
      {"阿坤 有空顺便把仓库整理一下，不急", "阿坤"},
      // An English name no one introduced, before what only people do; a thing named that way is no owner.
      {"Joey有空的话顺便把样品整理一下，不急", "Joey"},
      {"Marco 帮忙把展台的灯换一下", "Marco"},
      {"Orion 的压测报告周五前更新一下", std::nullopt},
      {"大刘：我来跟司机联系，明天给结果", "大刘"},
      // English: a surname keeps its honorific, a known person is named in full, initials and owner fields.
      {"Ms Okafor will send the seating plan by Friday.", "Ms Okafor"},
      {"Present: Dr Hannah Cole, Ravi Shah\n\nDr Cole will circulate the minutes by Monday.", "Hannah Cole"},
      {"Attendees: J. Moreno (JM), Ravi Shah\n\nJM to update the certificate list by Friday.", "J. Moreno"},
      {"Attendees: Ana Lopez, Ravi Shah\n\nUpdate the domain list. Owner: Ana. Due: Friday", "Ana Lopez"},
      {"Attendees: Ravi Shah, Ana Lopez\n\nGareth - update the valve register today.", "Gareth"},
      {"Present: Paddy Moran (Treasurer), Ana Lopez\n\nThe Treasurer will prepare the budget by Friday.",
       "Paddy Moran"},
      // Mixed names and posts in attendee lists; a later 你 hands the work on past a third person.
      {"参会：Ray 吴、HR Jenny\n\nMike 让 Ray 整理审计报告，周五前提交。", "Ray 吴"},
      {"参会：Ray 吴、HR Jenny\n\nRay：整理审计报告，周五前提交\nJenny：更新新员工材料，下周五前发给各部门", "Jenny"},
      {"发言人1 00:00:01\n下周 客户 要 来 龙律师 要 见 小乔 你 负责 订 会议室 周三 之前 订好", "小乔"},
  };
  expect_last_owners(table);
}

// A generic label reads as the person the meeting shows it to be; a label shown to be two people, or a unit
// addressed, stays as said.
TEST(MeetingRules, SpeakerLabelsNamedByTheMeeting) {
  const std::vector<OwnerCase> table = {
      {"发言人1 00:00:01\n小谭 你明天把报价单发给客户\n发言人2 00:00:09\n好的 谭思远 明白\n发言人2 00:00:15\n"
       "我这边顺便把合同模板也更新一下",
       "谭思远"},
      {"发言人1 00:00:01\n严工 你那边周四之前把图纸改完\n发言人3 00:00:08\n行 我来弄\n发言人3 00:00:20\n"
       "我明天把材料清单也核一遍",
       "严工"},
      {"Speaker 1 00:00:01\nok Nadia where are we on the invoices\nSpeaker 2 00:00:06\n"
       "I'll send the invoices to the client tomorrow",
       "Nadia"},
      {"Speaker 1 00:00:01\nBen, can you check the logs?\nSpeaker 2 00:00:05\nsure\n"
       "Speaker 1 00:00:09\nLena, can you draft the notes?\nSpeaker 2 00:00:14\nsure\n"
       "Speaker 2 00:00:20\nI'll update the roadmap tomorrow",
       "Speaker 2"},
      {"发言人1 00:00:01\n采购部 你们周四之前把备货量汇总一下\n发言人3 00:00:08\n好的\n发言人3 00:00:20\n"
       "我明天去仓库盘点一下",
       "发言人3"},
      {"发言人1 00:00:01\n欢迎新同事\n发言人2 00:00:05\n大家好 我是柏青 以后采购找我\n发言人2 00:00:12\n"
       "我明天把供应商名单整理一下",
       "柏青"},
      {"Speaker 1 00:00:01\nhi this is Marta from finance\nSpeaker 1 00:00:05\nI'll close the ledger by Friday",
       "Marta"},
      {"Speaker 1 00:00:01\nIrene 那个告警阈值 你周三之前调一下\nSpeaker 2 00:00:07\nok\nSpeaker 2 00:00:10\n"
       "我明天把值班表也更新一下",
       "Irene"},
      {"参会：钱振东钱工\n\n发言人1 00:00:01\n钱工你把振动数据整理一下，明天发我", "钱振东"},
      {"今天质量部的孟凡宇也过来了\n\n小孟你把8D报告周四前发给客户。", "孟凡宇"},
      // Titles and posts before names ("护士长芦海燕", "VP 邱振宇", "应付房志强") name those people.
      {"今天护士长芦海燕也在\n\n护士长这周四之前把排班表发给我。", "芦海燕"},
      {"参会：VP 邱振宇、PM 夏雯\n\n发言人1 00:00:01\n振宇 你 月底 之前 把 模型 更新 一下", "邱振宇"},
      {"参会：出纳龚丽、应付房志强\n\n房工周四前把发票核对完。", "房志强"},
      // The one a relayed request names takes it on under a generic label.
      {"发言人1 00:00:01\n院长让蒋晓红周五之前把预算报上来\n发言人2 00:00:08\n好的 我这边今天就开始弄\n"
       "发言人2 00:00:20\n有空的话我把去年的数据也整理一份 不急",
       "蒋晓红"},
      // A reply that names the asker ("好的柏律"), or a turn that opens by speaking to them ("韦老师 我这边…"),
      // names the asker's label.
      {"参会：合伙人柏文涛、律师助理卓雅\n\n发言人1 00:00:01\n小卓你来负责质证意见 下周三之前交\n"
       "发言人2 00:00:08\n好的柏律 下周三之前交\n发言人1 00:00:20\n另外我来整理庭审提纲 周五之前发大家",
       "柏文涛"},
      {"发言人1 00:00:01\n今天先看实验进度\n发言人2 00:00:06\n韦老师 我这边 样本 都 测完了\n发言人1 00:00:12\n"
       "嗯 好\n发言人1 00:00:20\n我自己这周四前把 审稿意见 回复掉",
       "韦老师"},
      {"发言人1 00:00:01\n值班 表 的 事 滕老师 你 负责 排 一下 月底 之前 交 给 我\n发言人2 00:00:08\n好 我 来 排\n"
       "发言人2 00:00:15\n我 顺便 把 假期 安排 也 整理 一下",
       "滕老师"},
      {"发言人3 00:00:01\n大家好 我是小黎 今天我来记录\n发言人3 00:00:08\n我来整理库存表 周五之前发给大家", "小黎"},
      // A chat names people after their store or post.
      {"[09:00] 店长 Momo：你今天下午把脚本改好发我看\n[09:02] 主播-甜甜：好的\n[09:10] "
       "主播-甜甜：我今晚把直播间布置一下",
       "甜甜"},
      // English speech: the one thanked spoke last; a name before "i" is the one answered, before "can you"
      // the one who answers.
      {"Speaker 1 00:00:01\nthe renewals are due soon\nSpeaker 2 00:00:05\ni can do it\nSpeaker 1 00:00:08\n"
       "great thanks Aisha\nSpeaker 2 00:00:12\ni will update the consent forms by friday",
       "Aisha"},
      {"Speaker 1 00:00:01\nthe renewals are due soon\nSpeaker 2 00:00:05\ni can do the renewal Claire i did it "
       "before\n"
       "Speaker 1 00:00:09\ni will email the centre manager today",
       "Claire"},
      {"Speaker 1 00:00:01\nok so Jonas can you get me a draft by friday\nSpeaker 2 00:00:05\nfriday is fine\n"
       "Speaker 2 00:00:09\ni will also send the slides tomorrow",
       "Jonas"},
      {"Speaker 1 00:00:01\nthe van is booked\nSpeaker 3 00:00:04\nI'll load it tonight\nSpeaker 1 00:00:08\n"
       "cheers Rowan\nSpeaker 3 00:00:10\nI'll also return the keys on monday",
       "Rowan"},
      // A name said after 我是 or thanked in Chinese, a name that closes a question, a name before 那你.
      {"发言人2 00:00:01\n后台这边我是 Nolan 我说一下\n发言人2 00:00:06\n我明天把日志清理掉", "Nolan"},
      {"参会：采购覃一鸣\n\n发言人1 00:00:01\n展架谁来订\n发言人3 00:00:04\n我来订吧 周三前订好\n"
       "发言人1 00:00:08\n好 小覃辛苦\n发言人3 00:00:10\n我顺便把海报也印一下",
       "覃一鸣"},
      {"发言人1 00:00:01\n场地定了 然后物料那块呢 Selina\n发言人4 00:00:05\n物料还在做\n"
       "发言人4 00:00:09\n我周五前把样品寄过来",
       "Selina"},
      {"发言人1 00:00:01\n嗯 可以 雨萱 那你周四前把海报改完", "雨萱"},
      // A name after a statement is what it speaks of, not who answers.
      {"发言人1 00:00:01\n今天先看 Orion\n发言人2 00:00:05\n好\n发言人2 00:00:09\n我明天把报告发出来", "发言人2"},
      {"发言人1 00:00:01\n这周主要看 QA\n发言人2 00:00:05\n好\n发言人2 00:00:09\n我明天把用例补齐", "发言人2"},
  };
  expect_last_owners(table);
}

TEST(MeetingRules, EnglishPatterns) {
  struct Case {
    const char* minutes;
    std::optional<std::string> owner;
    std::optional<std::string> due;
  };
  const std::vector<Case> table = {
      {"Ana, can you send the deck by Friday?", "Ana", "2026-03-13"},
      {"Priya: @Jonas can you update the guide by Wednesday?", "Jonas", "2026-03-11"},
      {"R. Mendes to prepare the forecast by the end of the month.", "R. Mendes", "2026-03-31"},
      {"Dr Kwame Boateng will audit the summaries before end of April.", "Kwame Boateng", "2026-04-30"},
      {"Data team to estimate the effort within two weeks.", "Data team", "2026-03-25"},
      {"Action: pharmacy to review the stock list.", "pharmacy", std::nullopt},
      {"Helen will ask the legal team to review the template.", "the legal team", std::nullopt},
      {"If anyone has time, clean up the stale flags, low priority.", std::nullopt, std::nullopt},
  };
  const auto analyzer = make_rule_analyzer();
  for (const Case& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-03-11"));
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(a.tasks[0].assignee_name, c.owner);
    EXPECT_EQ(a.tasks[0].due_date ? std::optional<std::string>(format_iso_date(*a.tasks[0].due_date)) : std::nullopt,
              c.due);
  }
}

TEST(MeetingRules, CuesAndDaysSaidAroundTheTask) {
  struct Case {
    const char* minutes;
    const char* priority;
    std::optional<std::string> due;
  };
  const std::vector<Case> table = {
      // Said after the task in the same turn.
      {"Tom: Ana, can you share the battlecard? Next Monday at the latest, it's urgent.", "high", "2026-03-16"},
      // Said by the one who takes it on.
      {"张伟：李娜，合同周五前发法务。\n李娜：好的，这个今晚前务必处理掉。", "high", "2026-03-11"},
      // Said with pauses inside the words of a spoken transcript.
      {"发言人1 00:00:05\n小柏 你 今天 把 这 三份 补齐 这个 不能 再拖 了", "high", "2026-03-11"},
      // A routine has no one day.
      {"张伟：小李每周五下班前汇总一次周报。", "medium", std::nullopt},
  };
  const auto analyzer = make_rule_analyzer();
  for (const Case& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-03-11"));
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(to_string(a.tasks[0].priority), c.priority);
    EXPECT_EQ(a.tasks[0].due_date ? std::optional<std::string>(format_iso_date(*a.tasks[0].due_date)) : std::nullopt,
              c.due);
    expect_invariants(c.minutes, a);
  }
}

TEST(MeetingRules, AgreementOverTurnsIsOneTask) {
  const std::string minutes =
      "张伟：吕婷，招标文件周二前能发我吗？\n"
      "吕婷：周二来不及，周四行吗\n"
      "张伟：可以\n";
  const Analysis a = make_rule_analyzer()->analyze(minutes, day("2026-03-09"));
  ASSERT_EQ(a.tasks.size(), 1u);
  EXPECT_EQ(a.tasks[0].assignee_name, std::optional<std::string>("吕婷"));
  ASSERT_TRUE(a.tasks[0].due_date);
  EXPECT_EQ(format_iso_date(*a.tasks[0].due_date), "2026-03-12");
  EXPECT_NE(a.tasks[0].evidence_quote.find("周四"), std::string::npos);  // the evidence spans the turns
  expect_invariants(minutes, a);

  // The settling reply's urgency applies; its acceptance is no second task.
  const std::string settled = "张伟：李娜，支付的bug今晚前处理一下。\n李娜：好的，马上弄。\n";
  const Analysis b = make_rule_analyzer()->analyze(settled, day("2026-03-09"));
  ASSERT_EQ(b.tasks.size(), 1u);
  EXPECT_EQ(b.tasks[0].priority, domain::TaskPriority::high);

  // The next speaker hands out work of their own: a second task, and the first keeps its own day.
  const std::string two =
      "张伟：性能测试交给赵敏，月底前输出报告。\n"
      "李娜：陈静负责整理会议纪要，下周一发给大家。\n";
  const Analysis c = make_rule_analyzer()->analyze(two, day("2026-12-18"));
  ASSERT_EQ(c.tasks.size(), 2u);
  EXPECT_EQ(c.tasks[0].assignee_name, std::optional<std::string>("赵敏"));
  ASSERT_TRUE(c.tasks[0].due_date);
  EXPECT_EQ(format_iso_date(*c.tasks[0].due_date), "2026-12-31");
  EXPECT_EQ(c.tasks[1].assignee_name, std::optional<std::string>("陈静"));
  expect_invariants(two, c);

  // A request to nobody by name, handed on by the reply that agrees with it: one task, of the one handed it.
  const std::string handed =
      "发言人2 00:00:05\n二号 仓库 的 门锁 坏 了 必须 今天 修好\n发言人1 00:00:12\n对 这个 后勤科 马上 去 修\n";
  const Analysis d = make_rule_analyzer()->analyze(handed, day("2026-03-09"));
  ASSERT_EQ(d.tasks.size(), 1u);
  EXPECT_EQ(d.tasks[0].assignee_name, std::optional<std::string>("后勤科"));
  EXPECT_NE(d.tasks[0].evidence_quote.find("马上"), std::string::npos);
  expect_invariants(handed, d);
}

TEST(MeetingRules, AVolunteerOrAnAcceptanceAndTheAskersCloseAreOneTask) {
  struct Case {
    const char* minutes;
    std::size_t tasks;
    const char* owner;               // of the first task
    std::optional<std::string> due;  // of the first task
  };
  const std::vector<Case> table = {
      // "I can" both accepts and volunteers
      {"Speaker 1 00:00:10\nok the badge printer for the front desk who can take that\nSpeaker 3 00:00:20\nI can take "
       "it",
       1, "Speaker 3", std::nullopt},
      // "who's picking up …" calls for a volunteer; the day asked holds when the answer only gives a time
      {"[10:00] Lena: who's picking up the visitor tour for the auditors tomorrow?\n[10:02] Omar: I'll do it, 9am at "
       "reception",
       1, "Omar", "2026-12-04"},
      // the asker's close sets the volunteer's day
      {"Nina 00:01:00\n年底聚餐 嗯 谁来订一下餐厅\n冯宇 00:01:10\n我来吧 我认识老板\nNina 00:01:20\n好 那冯宇你 "
       "12月20号之前定下来",
       1, "冯宇", "2026-12-20"},
      // the one asked accepts and says how they take it on
      {"彭慧 00:00:30\n图书到了以后 分拣和贴标签需要人手 一帆你那边能不能招十个志愿者\n贺一帆 00:00:45\n"
       "可以 我在公众号发个招募 那个 这周五之前发出去",
       1, "贺一帆", "2026-12-04"},
      // urging the volunteer on ("不能再拖了") is the same work, and its day is the one agreed
      {"[10:00] 张姐：门禁坏了，谁能去催一下物业？\n[10:02] 老王：我来吧，不过物业说这周很忙\n[10:03] "
       "张姐：那就抓紧催，最晚10号要修好，不能再拖了",
       1, "老王", "2026-12-10"},
      // a close that hands over more work on the way is a second task
      {"Nina 00:01:00\n年底聚餐 嗯 谁来订一下餐厅\n冯宇 00:01:10\n我来吧 我认识老板\nNina 00:01:20\n好 冯宇 "
       "有空的话顺便把通讯录也更新一下 不急",
       2, "冯宇", "2026-12-31"},
  };
  const auto analyzer = make_rule_analyzer();
  for (const Case& c : table) {
    SCOPED_TRACE(c.minutes);
    const Analysis a = analyzer->analyze(c.minutes, day("2026-12-03"));
    expect_invariants(c.minutes, a);
    ASSERT_EQ(a.tasks.size(), c.tasks);
    EXPECT_EQ(a.tasks[0].assignee_name, std::optional<std::string>(c.owner));
    EXPECT_EQ(a.tasks[0].due_date ? std::optional<std::string>(format_iso_date(*a.tasks[0].due_date)) : std::nullopt,
              c.due);
  }
}

TEST(MeetingRules, TextsThatAreNoTasks) {
  const std::vector<const char*> table = {
      "出席：张伟、李娜、王芳",       "Present: Ana Lima, Tom Baker",
      "本次会议没有需要跟进的事项。", "No action items this week.",
      "从下月起值班表改为两班倒。",   "报销一律走新流程。",
      "要不我们考虑一下换个供应商。", "这事先不列为行动项，等领导回来再说。",
      "今天只讨论，不定分工。",       "## 项目进展",
      "| 事项 | 负责人 | 截止 |",     "三月份的报销还有四十多笔没有提交。",
  };
  expect_no_tasks(table, day("2026-03-11"));
}

TEST(MeetingRules, LowKeyTasksAndDeadlines) {
  const Analysis a = make_rule_analyzer()->analyze("有时间的话顺手把打印机驱动也更新一下。", day("2026-03-11"));
  ASSERT_EQ(a.tasks.size(), 1u);
  EXPECT_EQ(a.tasks[0].priority, domain::TaskPriority::low);
  const Analysis b = make_rule_analyzer()->analyze("李娜：我明天开始整理，周三交初稿。", day("2026-03-09"));
  ASSERT_EQ(b.tasks.size(), 1u);
  ASSERT_TRUE(b.tasks[0].due_date);
  EXPECT_EQ(format_iso_date(*b.tasks[0].due_date), "2026-03-11");
}

TEST(MeetingRules, ControlCharactersNeverReachTitlesOrOwners) {
  const std::string nul(1, '\0');
  // C0, DEL and C1 (U+0085, written C2 85).
  const std::string minutes =
      "张" + nul + "伟：我来整理\x01会议纪要，明天提交。\n@王\x7f芳 周五前更新排期\n陈\u0085静：我来跟进接口\u0085文档";
  const Analysis a = make_rule_analyzer()->analyze(minutes, day("2026-03-11"));
  ASSERT_GE(a.tasks.size(), 3u);
  for (const TaskCandidate& t : a.tasks) {
    for (const std::string* s : {&t.title, t.assignee_name ? &*t.assignee_name : &t.title}) {
      for (unsigned char c : *s) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << *s;
      EXPECT_EQ(s->find("\u0085"), std::string::npos) << *s;
    }
  }
  expect_invariants(minutes, a);  // offsets still count every code point, controls included
}

TEST(MeetingRules, RangeOverTheWholeTextAgreesWithAParse) {
  const std::string minutes =
      "参会人员：孟凡宇、吕婷\n\n"
      "张伟：吕婷，招标文件周二前能发我吗？\n"
      "吕婷：周二来不及，周四行吗\n"
      "张伟：可以。小孟你把合同整理一下，周五前发我，比较急。\n"
      "孟凡宇：收到\n";
  const auto analyzer = make_rule_analyzer();
  const auto length = static_cast<std::int64_t>(utf8::length(minutes));
  const Analysis a = analyzer->analyze(minutes, day("2026-03-09"));
  const auto range = analyzer->analyze_range(minutes, 0, length, day("2026-03-09"));
  ASSERT_EQ(range.size(), a.tasks.size());
  for (std::size_t i = 0; i < range.size(); ++i) {
    EXPECT_EQ(range[i].title, a.tasks[i].title);
    EXPECT_EQ(range[i].assignee_name, a.tasks[i].assignee_name);
    EXPECT_EQ(range[i].due_date, a.tasks[i].due_date);
    EXPECT_EQ(range[i].priority, a.tasks[i].priority);
    EXPECT_EQ(range[i].evidence_start, a.tasks[i].evidence_start);
    EXPECT_EQ(range[i].evidence_end, a.tasks[i].evidence_end);
  }
}

}  // namespace
}  // namespace tessaly::analysis::test

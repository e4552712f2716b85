// A generic label named by how the others call its speaker: a post said alone to open a turn ("行长 …")
// names the one who answers, unless the meeting already gave that label a name; a doubled given name with a
// title ("婷婷老师") is someone to speak to.
#include <gtest/gtest.h>

#include "analysis/roster.hpp"
#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

TEST(AddressedSpeakers, APostSaidToOpenATurnNamesTheOneWhoAnswers) {
  expect_last_owners({
      {"发言人2 00:00:01\n行长 那个 新系统下个月上线 培训通知已经发了\n发言人1 00:00:06\n嗯 知道了\n"
       "发言人1 00:00:10\n这个我来问一下总部 周三之前给你们答复",
       "行长"},
      {"发言人5 00:00:01\n理事长 我问一下 今年的集市 大家都在问\n发言人1 00:00:06\n嗯 定在下个月\n发言人1 00:00:12\n"
       "这个我来问一下镇上 周五之前给大家答复",
       "理事长"},
      // Named already ("好的柏律"), the label keeps its name.
      {"参会：合伙人柏文涛、律师助理卓雅\n\n发言人1 00:00:01\n小卓你来负责质证意见 下周三之前交\n"
       "发言人2 00:00:08\n好的柏律 下周三之前交\n发言人2 00:00:15\n律师 我再说一下证据的事\n"
       "发言人1 00:00:20\n另外我来整理庭审提纲 周五之前发大家",
       "柏文涛"},
  });
}

TEST(AddressedSpeakers, ADoubledGivenNameWithATitleIsSpokenTo) {
  expect_last_owners({
      {"发言人1 00:00:01\n汇报演出的事 婷婷老师 你来牵头 下周五之前给我一个节目单\n发言人3 00:00:08\n行 没问题",
       "婷婷老师"},
  });
}

// "今天我跟一下…": a plan said in the first person after a time word is the speaker's, not the next one's.
TEST(AddressedSpeakers, ANicknameHandedTheFloorSpeaksNext) {
  expect_last_owners({
      {"主持：刘雯\n刘雯：好，每人一两分钟。晓峰先来。\n晓峰：昨天那条视频已经发了，播放量过了十万。今天我跟一下暴雨的"
       "后续，"
       "下午三点前出稿。\n刘雯：好。佳佳？",
       "晓峰"},
  });
}

// "【区域】邵敏 09:40：…": a chat that writes the time between the name and the colon.
TEST(AddressedSpeakers, AChatLabelWithTheTimeBeforeTheColonIsASpeaker) {
  const auto analyzer = make_rule_analyzer();
  const char* chat =
      "【区域】邵敏 09:40：@【江北店】大刘 你们3号厅的灯泡 明天安排人换一下\n【江北店】大刘 09:45：好的 明天上午换";
  const Analysis a = analyzer->analyze(chat, day("2026-03-11"));
  ASSERT_EQ(a.segments.size(), 2u);
  EXPECT_EQ(a.segments[0].speaker, "邵敏");
  EXPECT_EQ(a.segments[1].speaker, "大刘");
  ASSERT_FALSE(a.tasks.empty());
  EXPECT_EQ(a.tasks.front().assignee_name, "大刘");
  expect_invariants(chat, a);
}

TEST(AddressedSpeakers, LabelsLetteredInsteadOfNumberedAreGeneric) {
  expect_last_owners({
      {"发言人A 00:00:01\n年级出一个模板 小贝你电脑弄得好 你来做 周五前发给大家\n发言人E 00:00:08\n好的 那我周四发",
       "小贝"},
      {"Speaker A 00:00:01\nok Nadia can you send the invoices\nSpeaker B 00:00:05\nsure\nSpeaker B 00:00:09\n"
       "I'll update the ledger tomorrow",
       "Nadia"},
  });
  struct Case {
    const char* label;
    bool generic;
  };
  const Case cases[] = {{"发言人E", true}, {"说话人B", true}, {"Speaker C", true}, {"阿K", false}, {"小周", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(is_generic_label(utf8::decode(c.label).value()), c.generic);
  }
}

}  // namespace
}  // namespace tessaly::analysis::test

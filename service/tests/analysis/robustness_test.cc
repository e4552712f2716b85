// Inputs that must not crash and must keep the offsets' invariants: nothing, only white space, control
// characters, emoji and astral characters, lone speakers and colons, and one megabyte without a line break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

// No row says which tasks to expect, or whether there are any. Each text only has to come through
// both entry points, with offsets that still point at the words quoted.
TEST(Robustness, OddInputsKeepTheInvariants) {
  std::string controls;
  // Runs from 1 to 31, so the string has 31 characters and no NUL. Tab, line feed and carriage
  // return are among them, which means the rows built from it also contain line breaks.
  for (char c = 1; c < 32; ++c) controls += c;
  const std::vector<std::string> table = {
      "",
      " ",
      "\n\n\n",
      "\t \r\n \u3000\n",
      controls,
      controls + "张伟：" + controls + "我来处理" + controls,
      "😀😀😀\n\n𠀋𠀋𠀋：𠀋",
      "张伟：",
      "张伟：\n李娜：\n：\n:\n：：：：\n:::",
      "[00:00:00]\n[99:99:99] x\n00:00\n[00:01",
      "1.\n-\n•\n（1）\n- [x]\n- [ ]",
      "待办：\n待办：\nTODO:\nAction items:",
      "由负责，请，交给，@，@@@，负责人：",
      "我来我来我来我来，周五前周五前，下下下下周一",
      std::string(3000, '@') + "张伟负责" + std::string(3000, ','),
      "3.15.16.17/18/19 2026-13-45 2026-02-30 99月99日 0号 32号",
      // Labels too short to hold a post and a name, and dashes with nothing around them.
      "甲：明天整理纪要\nA: send it\n员：整理\n - ：整理\n@ - 小：整理\n| a | - |\n|---|---|\n| 整理 | - |",
  };
  const auto analyzer = make_rule_analyzer();
  for (const std::string& text : table) {
    // Keeps the row of thousands of repeated signs out of the failure message. The cut counts
    // bytes, so it may fall inside a character; only the message is affected.
    SCOPED_TRACE(text.substr(0, 60));
    const Analysis a = analyzer->analyze(text, day("2026-03-11"));
    expect_invariants(text, a);
    // Offsets count code points, not bytes: "😀" is four bytes but moves an offset by one. The byte
    // size would put the end of the range past the text.
    const auto length = static_cast<std::int64_t>(utf8::length(text));
    for (const TaskCandidate& t : analyzer->analyze_range(text, 0, length, day("2026-03-11"))) {
      EXPECT_EQ(t.evidence_quote, slice(text, t.evidence_start, t.evidence_end));
    }
  }
}

TEST(Robustness, AMegabyteWithoutALineBreak) {
  std::string text;
  // One piece is 80 bytes but 43 code points. The loop stops after 13108 copies, at 1048640 bytes
  // and 563644 code points, so the last segment must end at 563643.
  const std::string piece = "张伟负责整理文档，李娜明天提交报告 and Tom will review it 😀 ";
  while (text.size() < (1u << 20)) text += piece;
  const Analysis a = make_rule_analyzer()->analyze(text, day("2026-03-11"));
  EXPECT_GT(a.segments.size(), 100u);  // cut into bounded pieces
  EXPECT_FALSE(a.tasks.empty());
  EXPECT_EQ(a.segments.back().end_offset, static_cast<std::int64_t>(utf8::length(text)) - 1);  // trailing space
}

TEST(Robustness, NothingToDoGivesNoTask) {
  std::string repeated;
  while (repeated.size() < (1u << 20)) repeated += "——。。。！！？？……\n";
  const std::vector<std::string> table = {
      "。，、；：？！……——（）【】《》“”‘’",
      "!!! ??? ... --- *** ### ||| ,,, ;;;",
      "10:00\n10:30-11:00\n[00:00:05]\n00:01:12 00:02:40\n14:00—15:30",
      "明天 周五 3月15日 下周一 月底 EOD next Tuesday 2026-12-25",
      "Ωμέγα Привет مرحبا שלום こんにちは 안녕하세요 ไทย",
      repeated,
  };
  const auto analyzer = make_rule_analyzer();
  for (const std::string& text : table) {
    SCOPED_TRACE(text.substr(0, 60));
    const Analysis a = analyzer->analyze(text, day("2026-03-11"));
    // The message after << is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(a.tasks.empty()) << a.tasks.front().title;
    if (text.size() < 4096) expect_invariants(text, a);  // the helper slices per segment: small texts only
  }
}

TEST(Robustness, AMegabyteOfOneRepeatedTaskLine) {
  std::string text;
  // 张伟 speaks and 李娜 is asked, so a task owned by the speaker would be wrong on any of the
  // repeated lines.
  const std::string line = "张伟：李娜，周五前把合同发给法务，比较急。\n";
  while (text.size() < (1u << 20)) text += line;
  const Analysis a = make_rule_analyzer()->analyze(text, day("2026-03-11"));
  // Without this the loop below would pass on an empty result. The number of tasks is left open.
  ASSERT_FALSE(a.tasks.empty());
  // Decoded once for all tasks, so checking a quote costs its own length and not another pass over
  // the megabyte.
  const std::u32string u = utf8::decode(text).value();
  for (const TaskCandidate& t : a.tasks) {
    EXPECT_EQ(t.assignee_name, std::optional<std::string>("李娜"));
    // These two bounds come before the substr: a start past the end would wrap to a huge length in
    // the unsigned cast, and one past the text would make substr throw.
    ASSERT_LT(t.evidence_start, t.evidence_end);
    ASSERT_LE(t.evidence_end, static_cast<std::int64_t>(u.size()));
    EXPECT_EQ(t.evidence_quote,
              utf8::encode(std::u32string_view(u).substr(static_cast<std::size_t>(t.evidence_start),
                                                         static_cast<std::size_t>(t.evidence_end - t.evidence_start))));
  }
}

TEST(Robustness, InvalidUtf8GivesNothingRatherThanACrash) {
  // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8. The words before them are well formed,
  // yet the whole text must give no segment.
  const std::string bad = "张伟：我来\xff\xfe处理";
  const auto analyzer = make_rule_analyzer();
  EXPECT_TRUE(analyzer->analyze(bad, day("2026-03-11")).segments.empty());
  // The range covers only "张伟：", which ends before the bad bytes, and the result must still be
  // empty.
  EXPECT_TRUE(analyzer->analyze_range(bad, 0, 3, day("2026-03-11")).empty());
}

}  // namespace
}  // namespace tessaly::analysis::test

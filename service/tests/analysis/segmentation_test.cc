// Segments: speaker turns with and without time stamps, paragraphs, list items, long paragraphs, and
// offsets counted in code points (emoji and characters outside the BMP included).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

// Runs the rule analyzer on small texts and checks how it cuts them into segments, who speaks in
// each and when. A table pairs an input with the segments it must give, in order, and one looping
// test slices the input by the returned offsets to compare text, speaker and start time. Three
// further tests cover what the table doesn't state in numbers: raw offsets, the length of pieces
// cut from a long turn, and text with no sentence end.
struct Expected {
  std::string text;  // the segment's text
  // Empty means that no speaker may be reported: an empty optional equals only another empty one,
  // so a wrongly found name fails the comparison.
  std::optional<std::string> speaker;
  // Milliseconds from the stamp in the text: "00:03:12" is 3 * 60 + 12 = 192 s, so 192000, while
  // the two-part "(01:02)" reads as minutes and seconds, 62000.
  std::optional<std::int64_t> start_ms;
};

struct Case {
  const char* name;
  std::string input;
  // In the order they stand in the input, since the test compares them index by index.
  std::vector<Expected> segments;
};

// Some rows need the whole text before a speaker can be settled: "阿杰" opens two turns and is the
// speaker of both, the first included, while "晓明" opens one and stays without a speaker.
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"full-width and ASCII colons",
       "张伟：我们开始吧。\n李娜: 好的。\nTom: sounds good\n主持人：下一个议题",
       {{"张伟：我们开始吧。", "张伟", {}},
        {"李娜: 好的。", "李娜", {}},
        {"Tom: sounds good", "Tom", {}},
        {"主持人：下一个议题", "主持人", {}}}},
      {"time stamps in brackets and bare",
       "[00:03:12] 李娜：接口改好了\n00:04:05 张伟：收到\n(01:02) 王芳：补充一点\n[00:05:00] 没有署名的一句",
       {{"[00:03:12] 李娜：接口改好了", "李娜", 192000},
        {"00:04:05 张伟：收到", "张伟", 245000},
        {"(01:02) 王芳：补充一点", "王芳", 62000},
        {"[00:05:00] 没有署名的一句", {}, 300000}}},
      {"speaker and stamp on their own line, words below",
       "张伟 00:01:23\n大家好，我们开始。\n今天讨论上线计划。\n\n李娜 00:02:10\n我先说一下进度。",
       {{"张伟 00:01:23\n大家好，我们开始。\n今天讨论上线计划。", "张伟", 83000},
        {"李娜 00:02:10\n我先说一下进度。", "李娜", 130000}}},
      {"a role in brackets after the name",
       "张伟（产品）：我来写需求文档。\nTom (PM): I'll draft the brief.",
       {{"张伟（产品）：我来写需求文档。", "张伟", {}}, {"Tom (PM): I'll draft the brief.", "Tom", {}}}},
      {"a colon after a non-name is not a turn",
       "注意：明天开会\n时间：10:30\n结论如下：按计划推进",
       {{"注意：明天开会", {}, {}}, {"时间：10:30", {}, {}}, {"结论如下：按计划推进", {}, {}}}},
      {"blank-line paragraphs join their lines and drop surrounding space",
       "  第一段第一行\n第一段第二行  \n\n\n   第二段\n",
       {{"第一段第一行\n第一段第二行", {}, {}}, {"第二段", {}, {}}}},
      {"one statement per line; a line cut mid-sentence goes on",
       "会议决定：砍掉积分功能。\n小王负责发设计稿。\n老李明天演示\n\nThe notes were hard-wrapped at\nseventy columns "
       "by the mail client.",
       {{"会议决定：砍掉积分功能。", {}, {}},
        {"小王负责发设计稿。", {}, {}},
        {"老李明天演示", {}, {}},
        {"The notes were hard-wrapped at\nseventy columns by the mail client.", {}, {}}}},
      {"later statements of a turn keep its speaker",
       "张伟：第一件事说完了。\n第二件事是上线。",
       {{"张伟：第一件事说完了。", "张伟", {}}, {"第二件事是上线。", "张伟", {}}}},
      {"list items of every kind",
       "1. 第一项\n2、第二项\n（3）第三项\n- 第四项\n* 第五项\n• 第六项\n\n3.15前交材料",
       {{"1. 第一项", {}, {}},
        {"2、第二项", {}, {}},
        {"（3）第三项", {}, {}},
        {"- 第四项", {}, {}},
        {"* 第五项", {}, {}},
        {"• 第六项", {}, {}},
        {"3.15前交材料", {}, {}}}},
      {"list items under a turn keep its speaker",
       "张伟：三件事\n1. 整理纪要\n2. 发邮件",
       {{"张伟：三件事", "张伟", {}}, {"1. 整理纪要", "张伟", {}}, {"2. 发邮件", "张伟", {}}}},
      {"a rare-surname nickname counts once it opens several turns",
       "阿杰：我先说\n晓明：好\n阿杰：那就这样",
       {{"阿杰：我先说", "阿杰", {}}, {"晓明：好", {}, {}}, {"阿杰：那就这样", "阿杰", {}}}},
      {"emoji and characters outside the BMP count as one code point",
       "😀张伟：𠀋𠀋好的👍\n\n𝒜 李娜：收到",
       {{"😀张伟：𠀋𠀋好的👍", {}, {}}, {"𝒜 李娜：收到", {}, {}}}},
      {"CRLF line ends",
       "张伟：第一句\r\n李娜：第二句\r\n",
       {{"张伟：第一句", "张伟", {}}, {"李娜：第二句", "李娜", {}}}},
  };
  return table;
}

TEST(Segmentation, TableOfMinutes) {
  const auto analyzer = make_rule_analyzer();
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Analysis a = analyzer->analyze(c.input, day("2026-03-11"));
    // Stops the test on a mismatch, since the loop below indexes both lists with one counter and
    // would read past the shorter one.
    ASSERT_EQ(a.segments.size(), c.segments.size());
    for (std::size_t i = 0; i < c.segments.size(); ++i) {
      const SegmentSpan& s = a.segments[i];
      // The expected text is a piece of the input itself, so line breaks inside a segment stay and
      // trimmed space shows as moved offsets.
      EXPECT_EQ(slice(c.input, s.start_offset, s.end_offset), c.segments[i].text) << i;
      EXPECT_EQ(s.speaker, c.segments[i].speaker) << i;
      EXPECT_EQ(s.start_ms, c.segments[i].start_ms) << i;
    }
    expect_invariants(c.input, a);
  }
}

TEST(Segmentation, OffsetsCountCodePointsNotBytes) {
  const std::string text = "👍👍\n\n张伟：好";  // two astral characters, two line breaks
  const Analysis a = make_rule_analyzer()->analyze(text, day("2026-03-11"));
  ASSERT_EQ(a.segments.size(), 2u);
  EXPECT_EQ(a.segments[0].start_offset, 0);
  EXPECT_EQ(a.segments[0].end_offset, 2);
  // The emoji take 0 and 1 and the line breaks 2 and 3, so the turn starts at 4 and its four
  // characters end at 8; counted in bytes it would start at 10.
  EXPECT_EQ(a.segments[1].start_offset, 4);
  EXPECT_EQ(a.segments[1].end_offset, 8);
}

TEST(Segmentation, LongParagraphSplitsAtSentenceEnds) {
  std::string sentence = "这是一段很长的发言内容，用来检查长段落会不会在句末被切开。";  // 29 code points
  std::string text = "张伟：";
  // Gives 3 + 20 * 29 = 583 code points in one turn.
  for (int i = 0; i < 20; ++i) text += sentence;
  const Analysis a = make_rule_analyzer()->analyze(text, day("2026-03-11"));
  // At 229 code points or fewer a piece, 583 can't fit in two.
  ASSERT_GT(a.segments.size(), 2u);
  for (const SegmentSpan& s : a.segments) {
    // The name stands only at the start of the text, so later pieces must carry it over.
    EXPECT_EQ(s.speaker, std::optional<std::string>("张伟"));
    // A piece may run past 200 by up to one sentence to reach its end.
    EXPECT_LE(s.end_offset - s.start_offset, 200 + 29);
    const std::string piece = slice(text, s.start_offset, s.end_offset);
    // "。" takes three bytes in UTF-8, and substr counts bytes, unlike the offsets.
    EXPECT_EQ(piece.substr(piece.size() - 3), "。");  // every piece ends a sentence
  }
  EXPECT_EQ(a.segments.front().start_offset, 0);
  EXPECT_EQ(a.segments.back().end_offset, static_cast<std::int64_t>(utf8::length(text)));
  expect_invariants(text, a);
}

TEST(Segmentation, RunOnTextWithoutPunctuationIsCutAnyway) {
  const std::string text(5000, 'a');
  const Analysis a = make_rule_analyzer()->analyze(text, day("2026-03-11"));
  ASSERT_EQ(a.segments.size(), 5u);
  // The last cut reaches the end of the text, so no tail is lost.
  EXPECT_EQ(a.segments.back().end_offset, 5000);
  expect_invariants(text, a);
}

}  // namespace
}  // namespace tessaly::analysis::test

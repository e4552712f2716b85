/*
 * Tables of inputs and expected results check case folding, title normalisation and the building
 * of LIKE patterns, with Chinese, Greek, Cyrillic and full-width text beside ASCII.
 */
#include "domain/text_keys.hpp"

#include <gtest/gtest.h>

namespace tessaly::domain {
namespace {

TEST(FoldCase, FoldsLettersBeyondAscii) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Report ABC", "report abc"}, {"ÄÖÜ Straße", "äöü straße"},     {"ΑΒΓ Жук", "αβγ жук"},
      {"ＡＢＣ", "ａｂｃ"},         {"整理会议纪要", "整理会议纪要"}, {"100%_done", "100%_done"},
  };
  for (const auto& c : cases) EXPECT_EQ(fold_case(c.in), c.out) << c.in;
}

TEST(NormaliseTitle, IgnoresCaseSpacesPunctuationAndWidth) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"整理会议纪要", "整理会议纪要。", true}, {"整理 会议纪要", "整理会议纪要", true},
      {"提交 Q3 报告", "提交ｑ３报告！", true}, {"Send the report", "send the report.", true},
      {"《方案》评审", "方案评审", true},       {"整理会议纪要", "整理会议记录", false},
      {"提交Q3报告", "提交Q4报告", false},
  };
  // The two keys are compared with each other, not with a fixed text, so the form of a key may
  // change as long as equal titles still meet.
  for (const auto& c : cases) {
    EXPECT_EQ(normalise_title(c.a) == normalise_title(c.b), c.same) << c.a << " / " << c.b;
  }
}

TEST(LikeContainsPattern, EscapesWildcards) {
  // Without the C++ escapes, a%b_c\d becomes %a\%b\_c\\d%: the outer percent signs stay wildcards.
  EXPECT_EQ(like_contains_pattern("a%b_c\\d"), "%a\\%b\\_c\\\\d%");
  EXPECT_EQ(like_contains_pattern("会议"), "%会议%");
}

}  // namespace
}  // namespace tessaly::domain

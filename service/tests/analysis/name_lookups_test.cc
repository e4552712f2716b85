// The look-ups asked at nearly every position of a meeting, which take shortcuts to stay cheap: honorifics
// by their first word, the characters a name may start with, English "and" splitting clauses only after a cue,
// and the roster's memory of what each name resolves to, which a new name must refresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/clauses.hpp"
#include "analysis/names.hpp"
#include "analysis/roster.hpp"
#include "analysis/segmenter.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis::test {
namespace {

std::u32string u(const char* s) { return utf8::decode(s).value(); }

TEST(NameLookups, EnglishHonorifics) {
  struct Case {
    const char* text;
    std::size_t length;
  };
  const std::vector<Case> table = {
      {"Mr Price", 3},   {"mrs. doherty", 5}, {"Ms. Rivera", 4},    {"Miss Tan", 5},
      {"DR Firth", 3},   {"Prof. Osei", 6},   {"Sister Grace", 7},  {"nurse Ada", 6},
      {"Mr", 0},         {"Mrs", 0},          {"Mister Price", 0},  {"Mrx Price", 0},
      {"Drew Carey", 0}, {"Ms.Rivera", 0},    {"Sisterly love", 0}, {"", 0},
      {"张伟", 0},       {" Mr Price", 0},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(english_honorific_length(u(c.text)), c.length);
  }
}

TEST(NameLookups, FirstCharactersOfNames) {
  for (const char* c : {"张", "欧", "司", "上", "诸", "东", "皇", "尉", "公", "慕", "令"}) {
    EXPECT_TRUE(may_start_name(u(c)[0])) << c;
  }
  for (const char* c : {"的", "我", "a", "Z", "1", "，"}) EXPECT_FALSE(may_start_name(u(c)[0])) << c;
  EXPECT_FALSE(may_start_name(U'\U0001F600'));
}

TEST(NameLookups, EnglishAndSplitsOnlyAfterACue) {
  struct Case {
    const char* sentence;
    std::vector<std::string> clauses;
  };
  const std::vector<Case> table = {
      {"Tom will fix the login and Mary will test it", {"Tom will fix the login", "Mary will test it"}},
      // No cue before "and": one clause.
      {"the login and Mary will test it", {"the login and Mary will test it"}},
      // The cue before the first split counts for that clause only.
      {"Tom will fix the login and Mary will test it and the docs",
       {"Tom will fix the login", "Mary will test it and the docs"}},
      {"fix the login and Mary will test it and Alex will deploy",
       {"fix the login", "Mary will test it", "Alex will deploy"}},
      // A doubled "and" right after a split still reads the cue before it.
      {"Tom will fix it and and Mary will test it", {"Tom will fix it", "Mary will test it"}},
      // A comma starts a clause with no cue of its own.
      {"Tom will fix it, the login and Mary will test it", {"Tom will fix it,", "the login and Mary will test it"}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.sentence);
    const Doc doc = make_doc(u(c.sentence));
    NameBook names;
    for (const char* n : {"Tom", "Mary", "Alex"}) names.add(u(n));
    std::vector<std::string> got;
    for (const Span& s : split_clauses(doc, Span{0, doc.text.size()}, names)) {
      got.push_back(utf8::encode(std::u32string_view(doc.text).substr(s.start, s.size())));
    }
    EXPECT_EQ(got, c.clauses);
  }
}

TEST(NameLookups, ResolvedNamesFollowTheRoster) {
  Roster roster;
  EXPECT_EQ(utf8::encode(roster.resolve(U"小王")), "小王");
  roster.add(U"王芳");
  EXPECT_EQ(utf8::encode(roster.resolve(U"小王")), "王芳");
  EXPECT_EQ(utf8::encode(roster.resolve(U"小王")), "王芳");
  roster.add(U"王强");  // two people share the short form now: it stays as said
  EXPECT_EQ(utf8::encode(roster.resolve(U"小王")), "小王");
  roster.name_speaker(U"发言人1", U"王强");
  EXPECT_EQ(utf8::encode(roster.resolve(U"发言人1")), "王强");
  roster.add_role(U"前端", U"李娜");
  EXPECT_EQ(utf8::encode(roster.resolve(U"前端")), "李娜");
}

}  // namespace
}  // namespace tessaly::analysis::test

// Parents go by their child's name ("一诺妈妈"): such a form is someone who can own work, as an attendee, a
// chat label or the one a request is put to, and "@陈浩然" in a class chat is said to 陈浩然's parent.
#include <gtest/gtest.h>

#include "analysis/parent_forms.hpp"
#include "analysis_test_util.hpp"

namespace tessaly::analysis::test {
namespace {

TEST(ParentOwners, AParentNamedByTheChildOwnsTheWork) {
  expect_last_owners({
      {"参加：班主任黄老师；家委会：果果妈妈、安安爸爸\n1. 由果果妈妈把报名表汇总好交给黄老师。", "果果妈妈"},
      {"参加：班主任黄老师；家委会：果果妈妈、安安爸爸\n1. 黄老师请安安爸爸有时间的话帮忙联系一下场地。", "安安爸爸"},
      {"[12:30] 高老师：@林子轩 子轩妈妈，周五前帮忙带几张照片过来\n[12:45] 林子轩妈妈：没问题", "林子轩妈妈"},
  });
}

TEST(ParentOwners, OnlyAChildsNameMakesAParentForm) {
  struct Case {
    const char* name;
    bool parent;
  };
  const Case cases[] = {
      {"一诺妈妈", true},    {"陈浩然爸爸", true}, {"浩然奶奶", true}, {"我妈妈", false},
      {"你们的爸爸", false}, {"妈妈", false},      {"一诺", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parent_form(utf8::decode(c.name).value()), c.parent);
  }
}

}  // namespace
}  // namespace tessaly::analysis::test

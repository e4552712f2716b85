// Owners as English says them: a plan said in the present is the speaker's.
#include <gtest/gtest.h>

#include "analysis/english_owners.hpp"
#include "analysis_test_util.hpp"

namespace tessaly::analysis {
namespace {

TEST(EnglishOwners, PlanSaidInThePresent) {
  const struct {
    std::u32string_view lower;
    std::size_t length;
  } table[] = {
      {U"i'm rewriting the export job", 13},
      {U"i am drafting the memo", 13},
      {U"im booking the van", 10},
      {U"i'm wondering if we should", 0},
      {U"i'm waiting on legal", 0},
      {U"i'm sure it works", 0},
      {U"i'm going to call them", 0},  // read by the first-person words
      {U"hi'm booking", 0},
  };
  for (const auto& c : table) {
    EXPECT_EQ(first_person_plan_length(c.lower, 0, c.lower.size()), c.length) << utf8::encode(std::u32string(c.lower));
  }
}

TEST(EnglishOwners, StandUpPlansAreTheSpeakers) {
  test::expect_last_owners({
      {"Stand-up, Tuesday\nPresent: Mina, Joe\nJoe: yesterday I closed the billing bug.\n"
       "Mina: today I'm rewriting the export job, should have a PR up by Thursday",
       "Mina"},
      {"Stand-up, Tuesday\nPresent: Mina, Joe\nMina: I'm starting the onboarding flow tomorrow and will send the "
       "designs by Friday.",
       "Mina"},
  });
}

}  // namespace
}  // namespace tessaly::analysis

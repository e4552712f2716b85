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

// An item's person or post owns it through a low-key aside, alone among lines nobody speaks, or as the post
// on duty; a request said in a conversation stays with whoever takes it on.
TEST(EnglishOwners, ItemOwnersThroughAsidesAndPosts) {
  test::expect_last_owners({
      {"Actions\n1. Nell to book the hall by Friday.\n2. Omar, if time allows, to repaint the fire doors.", "Omar"},
      {"Actions\n1. Nell to book the hall by Friday.\n2. Omar, when you get a chance, will sort the key safe.", "Omar"},
      {"3. Premises\nThe boiler was serviced in May.\nOmar: time permitting, label the stopcocks.\n4. AOB\nNone.",
       "Omar"},
      {"Actions\n- Network on-call to add an alert on the backup job before Thursday", "Network on-call"},
      {"Actions\n- The roofing crew will clear the gutters by Friday", "roofing crew"},
      {"Dana: send me the floor plan by Friday\nTom: ok will do", "Tom"},
  });
}

// Who wants the work done is not who does it; where someone is, said after the name, leaves them the subject.
TEST(EnglishOwners, WantingAndWhereaboutsAroundTheName) {
  test::expect_last_owners({
      {"Speaker 1 00:00:01\nok Ms Quill will want the seating plan in writing so Omar please draw it up and send it "
       "to me by Friday\nSpeaker 2 00:00:09\nwill do",
       "Omar"},
      {"Speaker 1 00:00:01\nthe insurer called and Mr Devlin there will send the revised quote by Friday", "Mr Devlin"},
      {"Actions\n- Nell will want to check the seating plan against the fire rules by Friday.", "Nell"},
      // Asking to be told is no promise of one's own.
      {"Present: Omar Haddad, Nell Price\n\nNell: Omar could you check the boiler pressure and let me know by "
       "Friday?\nOmar: yes I can do that",
       "Omar Haddad"},
  });
}

// A short form that starts one attendee's given name is that attendee; a given name said in full wins, and a
// start shared by two stays as said.
TEST(EnglishOwners, StartOfAGivenNameNamesItsOwner) {
  test::expect_last_owners({
      {"Present: Beatriz Moreno, Nadia Karim\n\nActions\n- Bea to check the dispensing SOPs by Friday.",
       "Beatriz Moreno"},
      {"Present: Dan Brown, Daniela Cruz\n\nActions\n- Dan to send the slides by Friday.", "Dan Brown"},
      {"Present: Dan Brown, Daniela Cruz\n\nActions\n- Dani to send the slides by Friday.", "Daniela Cruz"},
      {"Present: Daniela Cruz, Danielle Roy\n\nActions\n- Dani to send the slides by Friday.", "Dani"},
  });
}

// A Chinese surname spelled in English is the one attendee with that surname; two with it keep it as said.
TEST(EnglishOwners, SpelledSurnameNamesTheChineseColleague) {
  test::expect_last_owners({
      {"参会：王浩、Mark\n\nMark: Wang can you send the lookahead schedule by Friday?", "王浩"},
      {"参会：王浩、汪洋、Mark\n\nMark: Wang can you send the lookahead schedule by Friday?", "Wang"},
      {"参会：刘敏、Mark\n\nMark: Wang can you send the lookahead schedule by Friday?", "Wang"},
  });
}

TEST(EnglishOwners, AReplyThatTakesUpWhatWasSaid) {
  const struct {
    std::u32string_view lower;
    bool back;
  } table[] = {
      {U"i'll have a go at it if i get time", true},
      {U"i can do that tomorrow", true},
      {U"我来吧 我来吧", true},
      {U"这个我下午顺手弄一下 放心好了", true},
      {U"i'll ring the school about the christmas hamper drive on friday", false},
      {U"with the new starters i'll book the induction room", false},
  };
  for (const auto& c : table) {
    EXPECT_EQ(refers_back(c.lower, Span{0, c.lower.size()}), c.back) << utf8::encode(std::u32string(c.lower));
  }
}

// An open call answered by a volunteer's promise is one task, the volunteer's, whatever hedge the promise has.
TEST(EnglishOwners, TheVolunteerOwnsAnOpenCall) {
  const auto analyzer = make_rule_analyzer();
  for (const char* reply : {"I'll have a go at it if I get time", "i can do that tomorrow"}) {
    const std::string minutes =
        std::string("Speaker 1 00:00:01\nlet's wrap up\nSpeaker 1 00:00:05\nok and if anyone ") +
        "gets a chance could somebody sort out the lost property box\nSpeaker 2 00:00:11\n" + reply;
    SCOPED_TRACE(minutes);
    const Analysis a = analyzer->analyze(minutes, test::day("2026-03-11"));
    test::expect_invariants(minutes, a);
    ASSERT_EQ(a.tasks.size(), 1u);
    EXPECT_EQ(a.tasks[0].assignee_name, "Speaker 2");
    EXPECT_NE(a.tasks[0].evidence_quote.find(reply), std::string::npos);
  }
}

}  // namespace
}  // namespace tessaly::analysis

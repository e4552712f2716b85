// Generic speaker labels named by what English turns say to each other.
#include <gtest/gtest.h>

#include "analysis/english_speakers.hpp"
#include "analysis_test_util.hpp"

namespace tessaly::analysis {
namespace {

using test::expect_last_owners;
using test::OwnerCase;

// Lets one table style serve all three name readers, which share this signature. The words are
// decoded first because a Span counts code points, not bytes, and the span covers the whole text.
// An empty result means the reader found no name.
std::string read(std::u32string (*reader)(const Doc&, Span), std::string_view words) {
  const Doc doc = make_doc(utf8::decode(words).value());
  return utf8::encode(reader(doc, Span{0, doc.text.size()}));
}

// The name can stand in mid-sentence without punctuation, so the words around it must show that it
// is addressed. Titles and initials stay part of the name, as in "Nurse Okoro" and "K. Brennan".
TEST(EnglishSpeakers, NameSpokenTo) {
  const struct {
    const char* words;
    const char* name;
  } table[] = {
      {"ok so Priya can you swap the posters", "Priya"},
      {"Sue one thing from HR before we finish", "Sue"},
      {"the pump is leaking again this is urgent Omar get the fitter in today", "Omar"},
      {"and on the tills as well Wendy the card reader keeps dropping out", "Wendy"},
      {"right Nurse Okoro can you restock the trolley", "Nurse Okoro"},
      {"that's a safety issue K. Brennan can you call the landlord", "K. Brennan"},
      {"sponsor segment Tom where are we with the script", "Tom"},
      // A name talked about, not spoken to.
      {"we should ask Priya where the keys are", ""},
      {"the report from Marek the auditor came in", ""},
      {"Helen asked Tom to chase the agent", ""},
      {"Mr Haldane will want the plan in writing", ""},
      {"the QA team can you believe it", ""},
  };
  for (const auto& c : table) EXPECT_EQ(read(english_name_spoken_to, c.words), c.name) << c.words;
}

// One sentence can hold both kinds of name: "morning Leona it's Dev from stores" gives Leona as
// the one greeted and Dev as the speaker's own, so the two readers must not take each other's.
TEST(EnglishSpeakers, GreetedAndOwnNames) {
  EXPECT_EQ(read(english_name_greeted, "morning Leona it's Dev from stores"), "Leona");
  EXPECT_EQ(read(english_name_greeted, "ok thanks Sam"), "Sam");
  // A greeting to the whole group names nobody.
  EXPECT_EQ(read(english_name_greeted, "thanks everyone"), "");
  EXPECT_EQ(read(english_name_greeted, "the Okafor contract came back"), "");
  // The title goes once the given name is known; with a surname alone it stays.
  EXPECT_EQ(read(english_own_name, "morning all I'm Dr Hana Loy for anyone new"), "Hana Loy");
  EXPECT_EQ(read(english_own_name, "hi it's Dr Mensah from pharmacy"), "Dr Mensah");
  EXPECT_EQ(read(english_own_name, "morning Leona it's Dev from stores"), "Dev");
  EXPECT_EQ(read(english_own_name, "I'm not sure this is ready"), "");
}

// Every text ends in a first-person promise, so the owner can only come from the speaker's label.
// In the first case Speaker 1 calls on Omar and Speaker 2 answers, which makes Speaker 2's later
// promise Omar's. A label can also be named by a greeting from the next speaker, or by its own
// introduction in an earlier turn.
TEST(EnglishSpeakers, LabelsOwnAsNamed) {
  const std::vector<OwnerCase> table = {
      {"Speaker 1 00:00:01\nthe pump is leaking again this is urgent Omar get the fitter in today\n"
       "Speaker 2 00:00:08\nyep on it\nSpeaker 2 00:00:20\nI'll send the fitter's report tonight",
       "Omar"},
      {"Speaker 1 00:00:01\nlet's start\nSpeaker 2 00:00:04\nmorning Leona it's Dev from stores\n"
       "Speaker 1 00:00:09\nI'll send the stock list by Friday",
       "Leona"},
      {"Speaker 1 00:00:01\nright Nurse Okoro can you restock the trolley by Friday\nSpeaker 2 00:00:06\nyes\n"
       "Speaker 2 00:00:12\nI'll also check the oxygen cylinders tomorrow",
       "Nurse Okoro"},
      {"Speaker 1 00:00:01\nmorning all I'm Dr Hana Loy for anyone new\nSpeaker 1 00:00:06\n"
       "I'll send the rota by Friday",
       "Hana Loy"},
      // Spoken to as two people: the label stays as said.
      {"Speaker 1 00:00:01\nok Omar can you check the pump\nSpeaker 2 00:00:05\nsure\n"
       "Speaker 1 00:00:09\nok Lena can you check the valves\nSpeaker 2 00:00:14\nsure\n"
       "Speaker 2 00:00:20\nI'll update the log tomorrow",
       "Speaker 2"},
  };
  expect_last_owners(table);
}

}  // namespace
}  // namespace tessaly::analysis

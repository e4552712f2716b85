// Re-parsing a range (candidates only), adopting a candidate, and the full re-parse with its preview.
#include "common/utf8.hpp"
#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

// Exercises what can follow a first parse: proposing candidates for a range, adopting one as a
// task, and replacing the automatic tasks of a whole meeting. Candidates are answers only; a task
// appears when a candidate is posted to the meeting's /tasks path. The full re-parse has a preview
// whose counts must match what the confirmed call then does. Tasks whose origin has become
// "manual", by adoption, confirmation or editing, are the ones it keeps. Offsets throughout are
// code points with an exclusive end.
class ParseReview : public DomainTest {};

// Cuts by code point so that the result lines up with the API's offsets: for "李四：我", 0 and 2 give
// "李四", which is six bytes. The text must be valid UTF-8, since the decode result is dereferenced
// unchecked, and start must not exceed its length or substr throws.
std::string slice(const std::string& text, std::int64_t start, std::int64_t end) {
  auto cps = *utf8::decode(text);
  return utf8::encode(std::u32string_view(cps).substr(start, end - start));
}

TEST_F(ParseReview, RangeAnswersCandidatesWithExactQuotesAndChangesNothing) {
  auto id = parsed_meeting();
  const auto tasks_before = meeting_tasks(id);
  const auto length = static_cast<std::int64_t>(utf8::length(kMinutes));
  auto reply = server().post(
      path(id, "/reparse"),
      json::object{{"text", kMinutes}, {"start_offset", 0}, {"end_offset", length}, {"base_date", "2026-12-20"}},
      token_);
  ASSERT_EQ(reply.status, 200) << reply.body;
  auto candidates = reply.json().at("items").as_array();
  ASSERT_FALSE(candidates.empty());
  for (const auto& c : candidates) {
    const auto start = c.at("evidence_start_offset").as_int64();
    const auto end = c.at("evidence_end_offset").as_int64();
    // The quote must be the very text between the two offsets, with no trimming or normalising, or
    // a client could not highlight it.
    EXPECT_EQ(c.at("evidence_quote"), json::value(slice(kMinutes, start, end)));
    for (auto key : {"title", "description", "assignee_name", "due_date", "priority", "confidence"})
      EXPECT_TRUE(c.as_object().contains(key)) << key;
  }
  EXPECT_EQ(meeting_tasks(id), tasks_before);
}

TEST_F(ParseReview, RangeOffsetsAreChecked) {
  auto id = parsed_meeting();
  const auto length = static_cast<std::int64_t>(utf8::length(kMinutes));
  struct Case {
    // JSON values rather than integers, so that a case can also send a string, a null or a
    // fraction.
    json::value start, end;
  };
  // The rows are a negative start, an empty span, a reversed span, an end one past the text, and
  // three wrong types. An end equal to the length is valid, as the test above shows, so length + 1
  // is the nearest refused value.
  const Case cases[] = {{-1, 5}, {5, 5}, {6, 5}, {0, length + 1}, {"0", 5}, {0, nullptr}, {1.5, 5}};
  for (const auto& c : cases) {
    auto reply =
        server().post(path(id, "/reparse"),
                      json::object{{"text", kMinutes}, {"start_offset", c.start}, {"end_offset", c.end}}, token_);
    EXPECT_EQ(reply.status, 422) << json::serialize(c.start) << ".." << json::serialize(c.end) << reply.body;
  }
}

TEST_F(ParseReview, AdoptingCreatesAProofreadTaskWithEvidenceAndHistory) {
  auto id = parsed_meeting();
  auto segments = items(path(id, "/segments"));
  ASSERT_FALSE(segments.empty());
  // The evidence is placed on the first three code points of the first segment, so both the
  // segment it must be linked to and its place in the task list are known beforehand.
  const auto seg_start = segments[0].at("start_offset").as_int64();
  json::object body{{"text", kMinutes},
                    {"title", "准备演示环境"},
                    {"description", nullptr},
                    {"assignee_name", "李四"},
                    {"due_date", nullptr},
                    {"due_granularity", "unknown"},
                    {"priority", "high"},
                    {"confidence", 0.8},
                    {"evidence_quote", slice(kMinutes, seg_start, seg_start + 3)},
                    {"evidence_start_offset", seg_start},
                    {"evidence_end_offset", seg_start + 3}};
  auto reply = server().post(path(id, "/tasks"), body, token_);
  ASSERT_EQ(reply.status, 201) << reply.body;
  auto task = reply.json().as_object();
  EXPECT_EQ(task.at("source"), "meeting");
  // Adoption counts as a person's decision: the task belongs to the meeting by source, but its
  // origin differs from that of freshly parsed tasks, which is never "manual".
  EXPECT_EQ(task.at("origin"), "manual");
  EXPECT_EQ(task.at("evidence_count"), 1);
  EXPECT_EQ(task.at("priority"), "high");
  auto own = items(task_path(task.at("id").as_int64(), "/evidence"));
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].at("segment_id"), segments[0].at("id"));
  EXPECT_EQ(own[0].at("start_offset"), seg_start);

  auto history = server().get(path(id, "/history"), token_).json();
  // The adoption is the single entry, so the parse that created the other tasks wrote no history.
  ASSERT_EQ(history.at("total"), 1);
  EXPECT_EQ(history.at("items").at(0).at("action"), "create");
  EXPECT_EQ(history.at("items").at(0).at("task_title"), "准备演示环境");

  // Tasks come in the order of their evidence in the text.
  auto listed = meeting_tasks(id);
  EXPECT_EQ(listed.front().at("id"), task.at("id"));  // its evidence starts the first segment
}

TEST_F(ParseReview, AdoptionRefusesEvidenceOutsideTheText) {
  const auto parsed = parsed_meeting();
  const auto draft = create_meeting();
  const auto length = static_cast<std::int64_t>(utf8::length(kMinutes));
  struct Case {
    std::int64_t meeting;
    std::string text;
    std::int64_t start, end;
    int status;
  };
  // The first row is the control: the same body with a good span is accepted, so the refusals come
  // from the span, the text or the meeting. Its quote has two code points for a span of three, so
  // the quote is not held against the text here.
  const Case cases[] = {
      {parsed, kMinutes, 0, 3, 201},
      {parsed, kMinutes, length - 2, length + 5, 422},  // runs past the end of the text
      {parsed, kMinutes, 5, 5, 422},                    // empty span
      {parsed, kMinutes, 9, 3, 422},
      {parsed, "", 100000, 100004, 422},  // no text on the device: the segments still bound it
      {draft, kMinutes, 0, 3, 422},       // nothing parsed yet, so no segment holds it
  };
  int n = 0;
  for (const auto& c : cases) {
    // Counted anew for each case, because the accepted first case has already added a task to the
    // parsed meeting.
    const auto before = meeting_tasks(c.meeting).size();
    json::object body{{"text", c.text},
                      {"title", "采纳的候选 " + std::to_string(++n)},
                      {"priority", "medium"},
                      {"due_granularity", "unknown"},
                      {"evidence_quote", "任意"},
                      {"evidence_start_offset", c.start},
                      {"evidence_end_offset", c.end}};
    auto reply = server().post(path(c.meeting, "/tasks"), body, token_);
    EXPECT_EQ(reply.status, c.status) << c.start << ".." << c.end << ": " << reply.body;
    if (c.status == 201) {
      EXPECT_EQ(reply.json().at("evidence_count"), 1);
    } else {
      EXPECT_EQ(error_code(reply), "validation_error");
      EXPECT_EQ(meeting_tasks(c.meeting).size(), before) << "a refused adoption left a task";
    }
  }
}

TEST_F(ParseReview, PreviewCountsAndFullReparseDoesExactlyThat) {
  auto id = parsed_meeting();
  auto tasks = meeting_tasks(id);
  // One task gets confirmed and another edited, so at least two are needed.
  ASSERT_GE(tasks.size(), 2u);
  const auto confirmed = tasks[0].at("id").as_int64();
  ASSERT_EQ(server().post(task_path(confirmed, "/confirm"), json::object{}, token_).status, 200);
  const auto edited = tasks[1].at("id").as_int64();
  ASSERT_EQ(server().patch(task_path(edited), json::object{{"assignee_name", "钱七"}}, token_).status, 200);
  // Read before the re-parse, to compare the evidence of a kept task with its state afterwards.
  const auto kept_evidence = items(task_path(confirmed, "/evidence"));

  auto preview = server().post(path(id, "/reparse-all/preview"), json::object{}, token_);
  ASSERT_EQ(preview.status, 200) << preview.body;
  auto p = preview.json().as_object();
  // The confirmed and the edited task are kept. With five tasks, three would be deleted and two
  // kept.
  const auto pending_auto = static_cast<std::int64_t>(tasks.size()) - 2;
  EXPECT_EQ(p.at("to_delete"), pending_auto);
  EXPECT_EQ(p.at("to_keep_manual"), 2);
  EXPECT_EQ(p.at("logs_to_delete"), 4);  // each change: its field and the origin becoming "manual"

  // Nothing but a JSON true may start the deletion; the string "yes" is refused as well. The
  // unchanged task count below shows that the refused calls removed nothing.
  for (json::value confirm : {json::value(false), json::value(nullptr), json::value("yes")}) {
    auto refused =
        server().post(path(id, "/reparse-all"),
                      json::object{{"text", kMinutes}, {"base_date", "2026-12-20"}, {"confirm", confirm}}, token_);
    EXPECT_EQ(refused.status, 422) << json::serialize(confirm);
  }
  EXPECT_EQ(meeting_tasks(id).size(), tasks.size());

  auto reply = server().post(path(id, "/reparse-all"),
                             json::object{{"text", kMinutes}, {"base_date", "2026-12-20"}, {"confirm", true}}, token_);
  ASSERT_EQ(reply.status, 200) << reply.body;
  auto r = reply.json().as_object();
  EXPECT_EQ(r.at("removed"), pending_auto);
  EXPECT_EQ(r.at("added"), pending_auto);  // the same text gives back what was removed, not the kept ones
  // With five tasks, three are removed and three added, so the count returns to five. Adding five
  // would mean that the kept tasks were proposed again beside themselves.
  EXPECT_EQ(r.at("task_count").as_int64(), static_cast<std::int64_t>(meeting_tasks(id).size()));
  // The change log is emptied for the kept tasks too, which is why the undo at the end of this
  // test finds nothing to revert and answers 409.
  EXPECT_EQ(server().get(path(id, "/history"), token_).json().at("total"), 0);
  auto moved = items(task_path(confirmed, "/evidence"));
  ASSERT_EQ(moved.size(), 1u);
  auto ev = moved[0];
  EXPECT_EQ(ev.at("start_offset"), kept_evidence[0].at("start_offset"));
  auto segments = items(path(id, "/segments"));
  bool known_segment = false;
  // Kept evidence must point to a segment that exists after the re-parse; a link to a replaced one
  // would dangle.
  for (const auto& s : segments) known_segment = known_segment || s.at("id") == ev.at("segment_id");
  EXPECT_TRUE(known_segment);
  EXPECT_EQ(server().post(task_path(edited, "/undo"), json::object{}, token_).status, 409);
}

TEST_F(ParseReview, FullReparseChecksTheDigestToo) {
  auto id = parsed_meeting();
  // Confirmation is given, so the differing text is what causes the refusal.
  auto reply = server().post(path(id, "/reparse-all"), json::object{{"text", "别的文字"}, {"confirm", true}}, token_);
  EXPECT_EQ(reply.status, 422);
  EXPECT_EQ(error_code(reply), "text_mismatch");
}

}  // namespace
}  // namespace tessaly::testing

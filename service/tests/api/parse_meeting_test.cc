// Parsing a meeting: segments as offsets, tasks with evidence in the segment holding them, no task twice,
// and the digest check of text meetings.
#include <set>
#include <thread>

#include "common/utf8.hpp"
#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

// Drives the parse call of the meeting API over HTTP and reads the stored result back through the
// list calls. Each test creates a meeting, posts a text to its /parse path and compares the
// answered task_count, segments, tasks and evidence with one another. The meeting has to exist
// first, and its text is sent again with the parse, which is why a changed text can be refused.
// Refusal tests also read the meeting afterwards, since a 422 must leave it in "draft".
class ParseMeeting : public DomainTest {};

TEST_F(ParseMeeting, StoresSegmentsTasksAndEvidence) {
  auto id = create_meeting();
  auto reply = server().post(path(id, "/parse"), json::object{{"text", kMinutes}, {"base_date", "2026-12-20"}}, token_);
  ASSERT_EQ(reply.status, 200) << reply.body;
  const auto added = reply.json().at("task_count").as_int64();
  EXPECT_GT(added, 0);

  auto segments = items(path(id, "/segments"));
  ASSERT_FALSE(segments.empty());
  // Offsets count code points, not bytes. The byte size of a Chinese text is about three times
  // larger and would let wrong end offsets pass.
  const auto length = static_cast<std::int64_t>(utf8::length(kMinutes));
  std::int64_t previous_end = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const auto& s = segments[i].as_object();
    EXPECT_EQ(s.at("seq").as_int64(), static_cast<std::int64_t>(i + 1));
    EXPECT_FALSE(s.contains("text"));
    // Segments may touch or leave gaps, but must not overlap: after one ending at 12, the next may
    // start at 12 or later, not at 11.
    EXPECT_GE(s.at("start_offset").as_int64(), previous_end);
    EXPECT_LT(s.at("start_offset").as_int64(), s.at("end_offset").as_int64());
    EXPECT_LE(s.at("end_offset").as_int64(), length);
    previous_end = s.at("end_offset").as_int64();
  }

  auto tasks = meeting_tasks(id);
  // The answered count has to equal what was stored, so a parse cannot report tasks it failed to
  // save.
  ASSERT_EQ(static_cast<std::int64_t>(tasks.size()), added);
  auto evidence = items(path(id, "/evidence"));
  std::int64_t previous_start = -1;
  for (const auto& tv : tasks) {
    const auto& t = tv.as_object();
    EXPECT_EQ(t.at("source"), "meeting");
    EXPECT_EQ(t.at("status"), "pending");
    EXPECT_NE(t.at("origin"), "manual");
    EXPECT_EQ(t.at("meeting_title"), "周会");
    EXPECT_EQ(t.at("evidence_count"), 1);
    auto own = items(task_path(t.at("id").as_int64(), "/evidence"));
    ASSERT_EQ(own.size(), 1u);
    const auto start = own[0].at("start_offset").as_int64();
    EXPECT_GE(start, previous_start);  // tasks come in the order of their evidence
    previous_start = start;
    bool in_segment = false;
    // Evidence names its segment by id, and its start must lie in that segment's half-open range.
    // If no id matches, the flag stays false and the check below fails too.
    for (const auto& s : segments) {
      if (s.at("id") == own[0].at("segment_id")) {
        in_segment = s.at("start_offset").as_int64() <= start && start < s.at("end_offset").as_int64();
      }
    }
    EXPECT_TRUE(in_segment) << json::serialize(own[0]);
  }
  // Each task was shown to own one evidence row, so equal sizes mean the meeting holds no stray
  // rows.
  EXPECT_EQ(evidence.size(), tasks.size());
}

TEST_F(ParseMeeting, ParsingAgainAddsNothingAndKeepsSegments) {
  auto id = parsed_meeting();
  auto segments = items(path(id, "/segments"));
  auto tasks = meeting_tasks(id);
  auto reply = server().post(path(id, "/parse"), json::object{{"text", kMinutes}, {"base_date", nullptr}}, token_);
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.json().at("task_count"), 0);
  // Whole JSON rows are compared, ids included, so deleting and recreating identical segments
  // would fail here.
  EXPECT_EQ(items(path(id, "/segments")), segments);
  EXPECT_EQ(meeting_tasks(id), tasks);
}

TEST_F(ParseMeeting, DuplicateTitlesAreNotAdded) {
  // The same commitment twice: the analyzer proposes it twice, the meeting gets it once.
  const std::string text = "李四：我负责在周五前完成接口文档。\n李四：我负责在周五前完成接口文档！\n";
  auto id = create_meeting(text);
  // A range re-parse answers candidates without storing them. It proves that both lines are
  // proposed, so the single task below comes from dropping the duplicate and not from an analyzer
  // that found one.
  auto range = server().post(
      path(id, "/reparse"),
      json::object{{"text", text}, {"start_offset", 0}, {"end_offset", static_cast<std::int64_t>(utf8::length(text))}},
      token_);
  ASSERT_EQ(range.status, 200) << range.body;
  ASSERT_EQ(range.json().at("items").as_array().size(), 2u);
  auto reply = server().post(path(id, "/parse"), json::object{{"text", text}}, token_);
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.json().at("task_count"), 1);
  ASSERT_EQ(meeting_tasks(id).size(), 1u);
  EXPECT_EQ(meeting_tasks(id)[0].at("evidence_count"), 1);
}

TEST_F(ParseMeeting, ConcurrentParsesAddEachTaskOnce) {
  auto id = create_meeting();
  // -1 marks a request that did not answer 200, which the check after the join reports. Each
  // thread writes its own element and the vector is not resized meanwhile, so no lock is needed.
  std::vector<std::int64_t> added(3, -1);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < added.size(); ++i) {
    // The index is captured by value because the loop changes it while earlier threads still run.
    threads.emplace_back([&, i] {
      auto reply = server().post(path(id, "/parse"), json::object{{"text", kMinutes}}, token_);
      if (reply.status == 200) added[i] = reply.json().at("task_count").as_int64();
    });
  }
  for (auto& t : threads) t.join();
  std::int64_t sum = 0;
  for (auto n : added) {
    EXPECT_GE(n, 0);
    sum += n;
  }
  auto tasks = meeting_tasks(id);
  // Which request adds the tasks is left open. Answers of 4, 0 and 0 require four stored tasks; 4,
  // 4 and 0 with four stored would mean one task was counted twice.
  EXPECT_EQ(static_cast<std::int64_t>(tasks.size()), sum);
  std::set<std::string> titles;
  for (const auto& t : tasks) EXPECT_TRUE(titles.insert(std::string(t.at("title").as_string())).second);
  auto segments = items(path(id, "/segments"));
  // Racing parses must not number or count segments twice: the meeting's counter, the last seq and
  // the list size all have to agree.
  EXPECT_EQ(server().get(path(id), token_).json().at("segment_count").as_int64(),
            static_cast<std::int64_t>(segments.size()));
  EXPECT_EQ(segments.back().at("seq").as_int64(), static_cast<std::int64_t>(segments.size()));
}

TEST_F(ParseMeeting, TextMeetingRefusesAnotherText) {
  auto id = create_meeting();
  auto reply = server().post(path(id, "/parse"), json::object{{"text", kMinutes + "多一句。"}}, token_);
  EXPECT_EQ(reply.status, 422);
  EXPECT_EQ(error_code(reply), "text_mismatch");
  EXPECT_EQ(server().get(path(id), token_).json().at("status"), "draft");
  EXPECT_TRUE(meeting_tasks(id).empty());
}

TEST_F(ParseMeeting, AudioMeetingAndEmptyDigestTakeAnyText) {
  // Sixty-four letters b only have the shape of a digest, so a 200 for the audio meeting shows
  // that its text is not compared with it.
  for (auto [kind, digest] : {std::pair{"audio", std::string(64, 'b')}, std::pair{"text", std::string()}}) {
    auto created = server().post("/api/meetings",
                                 json::object{{"title", "录音"},
                                              {"meeting_date", nullptr},
                                              {"source_kind", kind},
                                              {"raw_sha256", digest},
                                              {"raw_chars", 0},
                                              {"segment_count", 0}},
                                 token_);
    ASSERT_EQ(created.status, 201);
    auto id = created.json().at("id").as_int64();
    auto reply = server().post(path(id, "/parse"), json::object{{"text", kMinutes}}, token_);
    EXPECT_EQ(reply.status, 200) << kind << " " << reply.body;
    EXPECT_EQ(server().get(path(id), token_).json().at("status") != "draft", true);
  }
}

TEST_F(ParseMeeting, RefusesEmptyOrMissingText) {
  auto id = create_meeting();
  // The last body has a good text, so month 13 alone must cause its refusal. All bodies go to one
  // meeting, and the final status check covers them together.
  for (json::object body : {json::object{}, json::object{{"text", ""}}, json::object{{"text", 7}},
                            json::object{{"text", kMinutes}, {"base_date", "2026-13-01"}}}) {
    auto reply = server().post(path(id, "/parse"), body, token_);
    EXPECT_EQ(reply.status, 422) << json::serialize(body) << reply.body;
  }
  EXPECT_EQ(server().get(path(id), token_).json().at("status"), "draft");
}

}  // namespace
}  // namespace tessaly::testing

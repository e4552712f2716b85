// Creating, listing, reading and deleting meetings, with the record's fields exactly as answered.
#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

// The tests follow a meeting record from creation through listing, parsing and review to its
// removal, comparing what one call answers with what later calls show. Because every test has a
// fresh account, lists and totals can be checked for exact sizes. The tests with tasks parse the
// shared minutes first, since a newly created meeting has none.
class MeetingsCrud : public DomainTest {};

TEST_F(MeetingsCrud, CreateAnswersTheMeetingRecord) {
  // Only the form matters at creation, as no text is sent along: 64 lowercase hex digits.
  const std::string digest(64, 'a');
  auto reply = server().post("/api/meetings",
                             json::object{{"title", "  产品评审  "},
                                          {"meeting_date", "2026-12-01"},
                                          {"source_kind", "audio"},
                                          {"raw_sha256", digest},
                                          {"raw_chars", 21},
                                          {"segment_count", 1}},
                             token_);
  ASSERT_EQ(reply.status, 201) << reply.body;
  auto m = reply.json().as_object();
  EXPECT_GT(m.at("id").as_int64(), 0);
  // The surrounding spaces are trimmed before the title is stored.
  EXPECT_EQ(m.at("title"), "产品评审");
  EXPECT_EQ(m.at("status"), "draft");
  EXPECT_EQ(m.at("meeting_date"), "2026-12-01");
  EXPECT_EQ(m.at("segment_count"), 1);  // declared until the first parse
  EXPECT_EQ(m.at("task_count"), 0);
  EXPECT_EQ(m.at("raw_sha256"), json::value(digest));
  EXPECT_EQ(m.at("source_kind"), "audio");

  auto again = server().get(path(m.at("id").as_int64()), token_);
  ASSERT_EQ(again.status, 200);
  // The whole record is compared, so creating and reading must agree on every field, including
  // those not checked above.
  EXPECT_EQ(again.json(), reply.json());
}

TEST_F(MeetingsCrud, DateMayBeNullOrEmptyAndDigestEmpty) {
  // Both ways of giving no date are stored as null, whereas an empty digest stays an empty string.
  for (json::value date : {json::value(nullptr), json::value("")}) {
    auto reply = server().post("/api/meetings",
                               json::object{{"title", "录音"},
                                            {"meeting_date", date},
                                            {"source_kind", "text"},
                                            {"raw_sha256", ""},
                                            {"raw_chars", 0},
                                            {"segment_count", 0}},
                               token_);
    ASSERT_EQ(reply.status, 201) << reply.body;
    EXPECT_TRUE(reply.json().at("meeting_date").is_null());
    EXPECT_EQ(reply.json().at("raw_sha256"), "");
  }
}

TEST_F(MeetingsCrud, CreateRefusesBadFields) {
  // Each case below replaces one field of this body, so a refusal can be traced to that field.
  const json::object good{{"title", "周会"},       {"meeting_date", "2026-12-01"},
                          {"source_kind", "text"}, {"raw_sha256", ""},
                          {"raw_chars", 3},        {"segment_count", 1}};
  struct Case {
    const char* field;
    json::value value;
  };
  // Several values are wrong in just one respect: three spaces are empty once trimmed, 2026-02-30
  // has the right shape but is no real day, the capital A digest has the right length, and "3" is
  // a number sent as text, which is not converted.
  const Case cases[] = {
      {"title", ""},
      {"title", "   "},
      {"title", json::value(std::string(101, 'x'))},
      {"title", nullptr},
      {"title", 5},
      {"meeting_date", "2026-02-30"},
      {"meeting_date", "2026/12/01"},
      {"source_kind", "video"},
      {"raw_sha256", json::value(std::string(64, 'A'))},
      {"raw_sha256", "abc"},
      {"raw_chars", -1},
      {"raw_chars", "3"},
      {"segment_count", -1},
  };
  for (const auto& c : cases) {
    json::object body = good;
    // The key already exists in the copy, so this overwrites it, and the next case starts again
    // from the unchanged original.
    body[c.field] = c.value;
    auto reply = server().post("/api/meetings", body, token_);
    EXPECT_EQ(reply.status, 422) << c.field << "=" << json::serialize(c.value) << " " << reply.body;
    EXPECT_EQ(error_code(reply), "validation_error");
    // The answer must name the field, so that the caller can tell which one was refused.
    EXPECT_NE(reply.body.find(c.field), std::string::npos) << reply.body;
  }
  // No refused request left a meeting behind.
  EXPECT_TRUE(items("/api/meetings").empty());
}

TEST_F(MeetingsCrud, ListIsNewestFirstWithLimitAndOffset) {
  std::vector<std::int64_t> ids;
  // Created one after the other, so ids runs from oldest to newest, the reverse of the listing.
  for (int i = 0; i < 3; ++i) ids.push_back(create_meeting(kMinutes, "会议" + std::to_string(i)));
  auto all = items("/api/meetings");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].at("id"), ids[2]);
  EXPECT_EQ(all[2].at("id"), ids[0]);
  // Newest first the order is ids[2], ids[1], ids[0]; skipping one and taking one leaves ids[1].
  auto page = items("/api/meetings?limit=1&offset=1");
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].at("id"), ids[1]);
  EXPECT_EQ(server().get("/api/meetings?limit=-1", token_).status, 422);
}

TEST_F(MeetingsCrud, DeleteRemovesTheMeetingAndEverythingOfIt) {
  auto id = parsed_meeting();
  auto tasks = meeting_tasks(id);
  ASSERT_FALSE(tasks.empty());
  const auto task_id = tasks[0].at("id").as_int64();
  // A confirmed task survives a full re-parse, so the test confirms one to show that deletion
  // takes it all the same.
  ASSERT_EQ(server().post(task_path(task_id, "/confirm"), json::object{}, token_).status, 200);

  auto reply = server().del(path(id), token_);
  // Any 2xx status will do here.
  EXPECT_EQ(reply.status / 100, 2);
  for (auto target : {path(id), path(id, "/tasks"), path(id, "/segments"), path(id, "/history")}) {
    EXPECT_EQ(server().get(target, token_).status, 404) << target;
  }
  // The task is asked for by its own path too, since a task left without its meeting would not
  // show in the calls above.
  EXPECT_EQ(server().get(task_path(task_id, "/evidence"), token_).status, 404);
  EXPECT_EQ(server().get("/api/tasks", token_).json().at("total"), 0);
  // Deleting again is answered as an unknown meeting, not as a repeated success.
  EXPECT_EQ(server().del(path(id), token_).status, 404);
}

TEST_F(MeetingsCrud, StatusFollowsParseAndReview) {
  auto id = create_meeting();
  EXPECT_EQ(server().get(path(id), token_).json().at("status"), "draft");
  // Sent without base_date, which the parse does not require.
  ASSERT_EQ(server().post(path(id, "/parse"), json::object{{"text", kMinutes}}, token_).status, 200);
  auto meeting = server().get(path(id), token_).json();
  EXPECT_EQ(meeting.at("status"), "parsed");
  // The count declared at creation, 1, has given way to the number of segments the parse really
  // made.
  EXPECT_EQ(meeting.at("segment_count").as_int64(), static_cast<std::int64_t>(items(path(id, "/segments")).size()));
  auto tasks = meeting_tasks(id);
  ASSERT_FALSE(tasks.empty());
  EXPECT_EQ(meeting.at("task_count").as_int64(), static_cast<std::int64_t>(tasks.size()));
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    // Even positions are confirmed and odd ones rejected, so the final status shows that both
    // decisions count as review.
    auto action = i % 2 ? "/reject" : "/confirm";
    ASSERT_EQ(server().post(task_path(tasks[i].at("id").as_int64(), action), json::object{}, token_).status, 200);
  }
  // The meeting becomes "reviewed" once no task is left pending.
  EXPECT_EQ(server().get(path(id), token_).json().at("status"), "reviewed");
}

}  // namespace
}  // namespace tessaly::testing

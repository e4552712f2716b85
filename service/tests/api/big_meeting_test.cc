// A big meeting parsed, re-parsed whole and deleted by one account while another account keeps writing. The
// big writes go in short steps, so the other account's writes get in between them rather than waiting for the
// end; and what the steps leave behind is whole: kept tasks keep their evidence, on segments that are shown.
#include <atomic>
#include <thread>

#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

constexpr int kLines = 1200;

std::string big_text() {
  std::string text;
  for (int i = 0; i < kLines; ++i)
    text += "张伟：请王强" + std::to_string(i) + "明天修复问题" + std::to_string(i) + "。\n";
  return text;
}

class BigMeeting : public DomainTest {};

TEST_F(BigMeeting, OtherAccountsKeepWritingWhileItIsRewrittenAndDeleted) {
  const std::string text = big_text();
  const auto meeting = create_meeting(text);
  const std::string other = new_account();

  std::atomic<bool> stop{false};
  struct StopOnExit {
    std::atomic<bool>& stop;
    ~StopOnExit() { stop = true; }
  };
  // Whether the re-parse is under way: while it runs, the first account's task total drops as its pending
  // tasks go and climbs back as the new ones come, so a total below kLines shows it half done. A write that
  // starts and ends with the total half done got in between the re-parse's steps instead of waiting for its
  // end; one transaction for the whole re-parse would never show such a total.
  std::atomic<bool> reparsing{false};
  const auto half_done = [&] {
    auto reply = server().get("/api/tasks?limit=1", token_);
    return reply.status == 200 && reply.json().at("total").as_int64() < kLines;
  };
  std::vector<int> failures;
  int writes = 0, writes_inside_reparse = 0;
  // Joined on every way out, a failed assertion included.
  std::jthread writer([&] {
    while (!stop) {
      const bool began_inside = reparsing && half_done();
      auto reply = server().post("/api/tasks", json::object{{"title", "另一个账号 " + std::to_string(writes)}}, other);
      ++writes;
      if (reply.status != 201) failures.push_back(reply.status);
      if (reply.status == 201 && began_inside && reparsing && half_done()) ++writes_inside_reparse;
      std::this_thread::sleep_for(5ms);
    }
  });
  StopOnExit stop_on_exit{stop};  // destroyed before the writer is joined

  auto parsed =
      server().post(path(meeting, "/parse"), json::object{{"text", text}, {"base_date", "2026-12-20"}}, token_);
  ASSERT_EQ(parsed.status, 200) << parsed.body;
  EXPECT_EQ(parsed.json().at("task_count"), kLines);
  // A proofread task stays through the full re-parse; its evidence moves to the new segments.
  const auto kept = meeting_tasks(meeting).at(7).at("id").as_int64();
  ASSERT_EQ(server().post(task_path(kept, "/confirm"), json::object{}, token_).status, 200);

  reparsing = true;
  auto again = server().post(path(meeting, "/reparse-all"),
                             json::object{{"text", text}, {"base_date", "2026-12-20"}, {"confirm", true}}, token_);
  reparsing = false;
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(again.json().at("removed"), kLines - 1);
  EXPECT_EQ(again.json().at("added"), kLines - 1);
  EXPECT_EQ(again.json().at("task_count"), kLines);
  auto segments = items(path(meeting, "/segments"));
  EXPECT_EQ(segments.size(), static_cast<std::size_t>(kLines));
  EXPECT_EQ(server().get(path(meeting), token_).json().at("segment_count"), kLines);
  auto evidence = items(task_path(kept, "/evidence"));
  ASSERT_EQ(evidence.size(), 1u);
  EXPECT_TRUE(std::any_of(segments.begin(), segments.end(),
                          [&](const json::value& s) { return s.at("id") == evidence[0].at("segment_id"); }));

  EXPECT_EQ(server().del(path(meeting), token_).status, 204);
  EXPECT_EQ(server().get(path(meeting), token_).status, 404);
  EXPECT_EQ(server().get("/api/tasks?limit=1", token_).json().at("total"), 0);
  stop = true;
  writer.join();

  EXPECT_TRUE(failures.empty()) << failures.size() << " writes of the other account failed, first " << failures[0];
  EXPECT_GT(writes_inside_reparse, 0) << "no write of the other account finished while the re-parse was half done";
  EXPECT_GT(writes, 10);
  EXPECT_EQ(server().get("/api/tasks?limit=1", other).json().at("total"), writes);
}

TEST_F(BigMeeting, TextOverTheLimitIsRefused) {
  const std::string text(2'000'001, 'a');
  const auto meeting = create_meeting(text);
  auto reply = server().post(path(meeting, "/parse"), json::object{{"text", text}}, token_);
  EXPECT_EQ(reply.status, 422) << reply.body.substr(0, 200);
  EXPECT_EQ(error_code(reply), "validation_error");
  EXPECT_EQ(server().get(path(meeting), token_).json().at("status"), "draft");
}

}  // namespace
}  // namespace tessaly::testing

// Two parses of one meeting whose steps interleave, on a real database of either dialect: the parse that
// finishes last may have read its segments before the other one replaced them, and its evidence must still
// land on the segments now shown, never on ones about to be dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "domain/parse_writer.hpp"
#include "domain/segment_store.hpp"
#include "store/database.hpp"
#include "test_database.hpp"

namespace tessaly::domain {
namespace {

using store::Connection;
using tessaly::testing::TestDatabase;

class ParseInterleaving : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.failure().empty()) << target_.failure();
    if (!target_.available()) GTEST_SKIP() << "TESSALY_TEST_POSTGRES_URL is not set";
    auto opened = store::open_database(target_.url());
    ASSERT_TRUE(opened) << opened.error().message;
    db_ = std::move(*opened);
    run("INSERT INTO users (id, email, password_hash, created_at) VALUES ($1, 'u@example.com', 'x', 0)", {kUser});
    run("INSERT INTO meetings (id, user_id, title, source_kind, raw_sha256, raw_chars, declared_segments, "
        "created_at) VALUES ($1, $2, 't', 'text', 'sha', 0, 1, 0)",
        {kMeeting, kUser});
  }

  void run(const std::string& sql, const store::Params& params) {
    auto st = db_->transact([&](Connection& c) -> Status {
      auto r = c.execute(sql, params);
      if (!r) return r.take_error();
      return ok_status();
    });
    ASSERT_TRUE(st) << sql << ": " << st.error().message;
  }

  template <class T, class F>
  T read(F&& fn) {
    T out{};
    EXPECT_TRUE(db_->read([&](Connection& c) -> Status {
      auto r = fn(c);
      if (!r) return r.take_error();
      out = std::move(*r);
      return ok_status();
    }));
    return out;
  }

  static constexpr std::int64_t kUser = 1, kMeeting = 7;
  TestDatabase target_{GetParam()};
  std::unique_ptr<store::Database> db_;
};

INSTANTIATE_TEST_SUITE_P(Dialects, ParseInterleaving, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

analysis::TaskCandidate candidate(std::string title, std::int64_t start, std::int64_t end) {
  analysis::TaskCandidate c;
  c.title = std::move(title);
  c.evidence_start = start;
  c.evidence_end = end;
  return c;
}

TEST_P(ParseInterleaving, EvidenceOfTheLaterFinishingParseLandsOnTheSegmentsShown) {
  const std::vector<analysis::SegmentSpan> spans = {{0, 10, {}, {}}, {10, 20, {}, {}}};
  const std::vector<analysis::TaskCandidate> tasks = {candidate("甲", 2, 5), candidate("乙", 12, 15)};
  // Two parses of the same text: both write their segments, the second one swaps last, and only then does the
  // first one get to its tasks, with the segments it wrote in hand.
  auto first = write_segments(*db_, kUser, kMeeting, spans, "sha", 0);
  ASSERT_TRUE(first) << first.error().message;
  auto second = write_segments(*db_, kUser, kMeeting, spans, "sha", 0);
  ASSERT_TRUE(second) << second.error().message;
  auto added = write_candidates(*db_, kUser, kMeeting, *first, tasks, 0);
  ASSERT_TRUE(added) << added.error().message;
  EXPECT_EQ(*added, 2);
  added = write_candidates(*db_, kUser, kMeeting, *second, tasks, 0);
  ASSERT_TRUE(added) << added.error().message;
  EXPECT_EQ(*added, 0) << "the same titles again";
  ASSERT_TRUE(drop_old_segments(*db_, kMeeting));

  auto shown = read<std::vector<Segment>>([](Connection& conn) { return list_segments(conn, kMeeting); });
  auto evidence = read<std::vector<Evidence>>([](Connection& conn) { return list_meeting_evidence(conn, kMeeting); });
  ASSERT_EQ(shown.size(), spans.size());
  ASSERT_EQ(evidence.size(), tasks.size());
  for (const auto& e : evidence) {
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const Segment& s) { return s.id == e.segment_id; }))
        << "evidence at " << e.start_offset << " points to segment " << e.segment_id << ", not shown";
  }
  auto all = read<std::int64_t>([](Connection& conn) -> Result<std::int64_t> {
    auto rows = conn.query("SELECT COUNT(*) FROM segments WHERE meeting_id = $1", {kMeeting});
    if (!rows) return rows.take_error();
    return rows->front().int_at(0);
  });
  EXPECT_EQ(all, static_cast<std::int64_t>(spans.size())) << "segments of the replaced parse are left behind";
}

}  // namespace
}  // namespace tessaly::domain

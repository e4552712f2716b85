// The change log of a meeting and undo: one entry per changed field, newest first, and undo taking back
// the newest change that is not yet undone.
#include <set>
#include <thread>

#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

// The tests change tasks through the service's own calls, read the meeting's log with history(),
// and take changes back with undo(). Both helpers expect status 200, so a refusal such as 409 is
// checked by posting directly. They use the test's fresh account, which keeps exact counts of
// entries free of other tests' writes.
class HistoryUndo : public DomainTest {
 protected:
  // The query comes with its own "?". The check is an EXPECT because gtest's ASSERT macros need a
  // function returning void; after a failed call, at("items") throws if the answer lacks that key.
  json::array history(std::int64_t meeting_id, std::string_view query = {}) {
    auto reply = server().get(path(meeting_id, "/history") + std::string(query), token_);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.json().at("items").as_array();
  }
  // Undo wraps the task in a "task" member, while a patch answers the task itself.
  json::object undo(std::int64_t task_id) {
    auto reply = server().post(task_path(task_id, "/undo"), json::object{}, token_);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.json().at("task").as_object();
  }
};

TEST_F(HistoryUndo, UpdateWritesOneEntryPerChangedFieldAndUndoRestores) {
  auto id = parsed_meeting();
  // Taken before the edit, as the record that the undo must bring back.
  auto original = meeting_tasks(id)[0].as_object();
  const auto task_id = original.at("id").as_int64();
  auto reply = server().patch(task_path(task_id),
                              json::object{{"title", original.at("title")},  // unchanged: no entry
                                           {"assignee_name", "钱七"},
                                           {"due_date", "2027-01-15"},
                                           {"priority", "low"}},
                              token_);
  ASSERT_EQ(reply.status, 200) << reply.body;
  auto changed = reply.json().as_object();
  EXPECT_EQ(changed.at("assignee_name"), "钱七");
  EXPECT_EQ(changed.at("origin"), "manual");
  // Every accepted change moves the timestamp, which is also why it is compared apart from the
  // restored fields below.
  EXPECT_NE(changed.at("updated_at"), original.at("updated_at"));

  auto entries = history(id);
  // A set checks which fields were logged and leaves their number and order open, so an additional
  // derived field would not fail the test.
  std::set<std::string> fields;
  for (const auto& e : entries) {
    EXPECT_EQ(e.at("action"), "update");
    EXPECT_EQ(e.at("reverted"), false);
    EXPECT_EQ(e.at("task_title"), original.at("title"));
    fields.insert(std::string(e.at("field_name").as_string()));
  }
  EXPECT_TRUE(fields.count("assignee_name") && fields.count("due_date") && fields.count("priority"));
  EXPECT_FALSE(fields.count("title"));
  // The caller never sent origin; the edit itself turned it to "manual", and that is logged like a
  // requested field.
  EXPECT_TRUE(fields.count("origin"));

  // One undo takes back the whole request: three edited fields and the origin together, though
  // each has its own entry.
  auto restored = undo(task_id);
  for (auto key : {"title", "assignee_name", "due_date", "due_granularity", "priority", "status", "origin"})
    EXPECT_EQ(restored.at(key), original.at(key)) << key;
  // Undo is itself a change, so the old timestamp does not come back with the old values.
  EXPECT_NE(restored.at("updated_at"), changed.at("updated_at"));

  auto after = history(id);
  // Undo adds entries and keeps the old ones, marked as reverted. The assertion also guards
  // after[0].
  ASSERT_GT(after.size(), entries.size());
  EXPECT_EQ(after[0].at("action"), "undo");  // newest first
  for (const auto& e : after) {
    if (e.at("action") == "update") {
      EXPECT_EQ(e.at("reverted"), true);
    }
  }
  // The undo's own entries are not changes to take back, so a second undo finds nothing rather
  // than redoing the edit.
  auto none = server().post(task_path(task_id, "/undo"), json::object{}, token_);
  EXPECT_EQ(none.status, 409);
  EXPECT_EQ(error_code(none), "nothing_to_undo");
  EXPECT_NE(none.body.find("没有可以撤销的修改"), std::string::npos);
}

// Four changes and four undos: two titles and a confirm, of which two are undone, then a reject,
// then two more undos. The fifth undo answers 409.
TEST_F(HistoryUndo, UndoWalksBackOneChangeAtATime) {
  auto id = parsed_meeting();
  const auto task_id = meeting_tasks(id)[0].at("id").as_int64();
  ASSERT_EQ(server().patch(task_path(task_id), json::object{{"title", "第一版"}}, token_).status, 200);
  ASSERT_EQ(server().patch(task_path(task_id), json::object{{"title", "第二版"}}, token_).status, 200);
  ASSERT_EQ(server().post(task_path(task_id, "/confirm"), json::object{}, token_).status, 200);
  auto step1 = undo(task_id);
  EXPECT_EQ(step1.at("status"), "pending");
  EXPECT_EQ(step1.at("title"), "第二版");
  EXPECT_EQ(undo(task_id).at("title"), "第一版");
  // This new change lands on top of two reverted ones. The next undo takes back the reject, and
  // the one after skips the reverted entries and reaches the first title edit.
  EXPECT_EQ(server().post(task_path(task_id, "/reject"), json::object{}, token_).json().at("status"), "rejected");
  EXPECT_EQ(undo(task_id).at("status"), "pending");
  // The first title edit had made the origin "manual", so "auto" returns only when that edit is
  // undone.
  EXPECT_EQ(undo(task_id).at("origin"), "auto");
  EXPECT_EQ(server().post(task_path(task_id, "/undo"), json::object{}, token_).status, 409);
}

TEST_F(HistoryUndo, ConfirmAndRejectWriteStatusEntries) {
  auto id = parsed_meeting();
  auto tasks = meeting_tasks(id);
  ASSERT_GE(tasks.size(), 2u);
  auto confirmed = server().post(task_path(tasks[0].at("id").as_int64(), "/confirm"), json::object{}, token_);
  ASSERT_EQ(confirmed.status, 200);
  EXPECT_EQ(confirmed.json().at("status"), "confirmed");
  EXPECT_EQ(confirmed.json().at("origin"), "manual");
  ASSERT_EQ(server().post(task_path(tasks[1].at("id").as_int64(), "/reject"), json::object{}, token_).status, 200);
  std::vector<std::string> status_actions;
  for (const auto& e : history(id)) {
    // Confirming also changes the origin, so the entries are filtered to the status field before
    // the actions are compared.
    if (e.at("field_name") == "status") {
      status_actions.emplace_back(e.at("action").as_string());
      EXPECT_EQ(e.at("before_value"), "pending");
    }
  }
  // The log is newest first, so the reject stands before the confirm that was sent earlier.
  EXPECT_EQ(status_actions, (std::vector<std::string>{"reject", "confirm"}));
  // Confirming again changes nothing and writes nothing.
  const auto before = history(id).size();
  ASSERT_EQ(server().post(task_path(tasks[0].at("id").as_int64(), "/confirm"), json::object{}, token_).status, 200);
  EXPECT_EQ(history(id).size(), before);
  // A status set through an edit is an update of the field.
  ASSERT_EQ(server().patch(task_path(tasks[0].at("id").as_int64()), json::object{{"status", "done"}}, token_).status,
            200);
  // The confirm already made the origin "manual", so this edit adds no origin entry that could
  // take the first place.
  auto newest = history(id).at(0);
  EXPECT_EQ(newest.at("action"), "update");
  EXPECT_EQ(newest.at("field_name"), "status");
  EXPECT_EQ(newest.at("before_value"), "confirmed");
  EXPECT_EQ(newest.at("after_value"), "done");
}

TEST_F(HistoryUndo, HistoryPagesAndBounds) {
  auto id = parsed_meeting();
  const auto task_id = meeting_tasks(id)[0].at("id").as_int64();
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(server().patch(task_path(task_id), json::object{{"title", "版本" + std::to_string(i)}}, token_).status,
              200);
  }
  // Newest first, the titles run 版本4, 版本3, 版本2 and so on. Offset 1 skips 版本4, so the page holds
  // 版本3 and 版本2, while total still counts all six entries.
  auto page = server().get(path(id, "/history?offset=1&limit=2"), token_).json();
  EXPECT_EQ(page.at("total"), 6);  // five titles and one origin change
  ASSERT_EQ(page.at("items").as_array().size(), 2u);
  EXPECT_EQ(page.at("items").at(0).at("after_value"), "版本3");
  // A bad bound is refused rather than clamped: 101 fails here, while other tests use limit=100
  // successfully.
  for (auto q : {"?limit=101", "?offset=-1", "?limit=abc"})
    EXPECT_EQ(server().get(path(id, "/history") + q, token_).status, 422) << q;
}

// A manual task has no meeting whose log could be read, so only the undo's result is checked. Its
// creation is not a change to undo: after the one edit is taken back, the next call answers 409.
TEST_F(HistoryUndo, ManualTasksCanBeUndoneToo) {
  auto task = add_manual_task("买咖啡豆", {{"priority", "low"}});
  const auto task_id = task.at("id").as_int64();
  EXPECT_EQ(task.at("source"), "manual");
  EXPECT_TRUE(task.at("meeting_title").is_null());
  ASSERT_EQ(server().patch(task_path(task_id), json::object{{"priority", "high"}}, token_).status, 200);
  EXPECT_EQ(undo(task_id).at("priority"), "low");
  EXPECT_EQ(server().post(task_path(task_id, "/undo"), json::object{}, token_).status, 409);
}

TEST_F(HistoryUndo, ConcurrentEditsAreEachOneChange) {
  auto id = parsed_meeting();
  auto original = meeting_tasks(id)[0].as_object();
  const auto task_id = original.at("id").as_int64();
  std::vector<std::thread> threads;
  // Atomic because all four threads count their successes in it.
  std::atomic<int> ok{0};
  for (int i = 0; i < 4; ++i) {
    // The index is captured by value since the loop goes on while the thread runs; the other
    // locals outlive the threads, which are joined below.
    threads.emplace_back([&, i] {
      for (int j = 0; j < 5; ++j) {
        auto title = "版本" + std::to_string(i) + "-" + std::to_string(j);
        if (server().patch(task_path(task_id), json::object{{"title", title}}, token_).status == 200) ++ok;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), 20);
  auto page = server().get(path(id, "/history?limit=100"), token_).json();
  EXPECT_EQ(page.at("total"), 21);  // twenty titles and the origin becoming "manual" once
  // Twenty undos suffice for 21 entries, because the origin entry belongs to the first edit and
  // goes back with it.
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(server().post(task_path(task_id, "/undo"), json::object{}, token_).status, 200);
  // The order in which the threads' edits landed is unknown, so only the state before all of them
  // can be compared.
  auto back = meeting_tasks(id)[0].as_object();
  EXPECT_EQ(back.at("title"), original.at("title"));
  EXPECT_EQ(back.at("origin"), original.at("origin"));
}

TEST_F(HistoryUndo, UpdatedAtChangesOnEveryChange) {
  auto task = add_manual_task("写周报");
  const auto task_id = task.at("id").as_int64();
  std::set<std::string> seen{std::string(task.at("updated_at").as_string())};
  // The values alternate so that a patch never repeats the one before it, which would change
  // nothing.
  for (auto p : {"high", "low", "high", "low"}) {
    auto reply = server().patch(task_path(task_id), json::object{{"priority", p}}, token_);
    ASSERT_EQ(reply.status, 200);
    // insert() reports false for a value already present, so two changes sharing one timestamp
    // fail here, even when they follow each other quickly.
    EXPECT_TRUE(seen.insert(std::string(reply.json().at("updated_at").as_string())).second);
  }
  // Compares the length only, 24 characters, which holds the format to milliseconds and a closing
  // Z.
  EXPECT_EQ(seen.begin()->size(), std::string("2026-12-20T03:14:15.926Z").size());
}

}  // namespace
}  // namespace tessaly::testing

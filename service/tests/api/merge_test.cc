// Merging two tasks of one meeting: the survivor takes the other's evidence and fills its empty fields; the
// absorbed task disappears until the merge is undone.
#include <set>

#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

// two_tasks() prepares a pair in which one task lacks just what the other has, so a merge has
// something to fill in. One test merges such a pair, checks every place where the absorbed task
// could still appear, and undoes it; the other tries targets that must be refused and checks that
// they leave nothing to undo.
class Merge : public DomainTest {
 protected:
  // Two tasks of one meeting, the first made to lack an owner and a due date.
  std::pair<json::object, json::object> two_tasks(std::int64_t meeting_id) {
    // The preparing patches are ordinary changes and stay in each task's undo history beneath the
    // merge.
    auto tasks = meeting_tasks(meeting_id);
    EXPECT_GE(tasks.size(), 2u);
    const auto a = tasks[0].at("id").as_int64();
    const auto b = tasks[1].at("id").as_int64();
    EXPECT_EQ(
        server().patch(task_path(a), json::object{{"assignee_name", nullptr}, {"due_date", nullptr}}, token_).status,
        200);
    EXPECT_EQ(server()
                  .patch(task_path(b), json::object{{"assignee_name", "王五"}, {"due_date", "2027-02-01"}}, token_)
                  .status,
              200);
    // Read again because the patches changed both records, then matched by id so that the
    // listing's order does not matter.
    auto fresh = meeting_tasks(meeting_id);
    json::object ta, tb;
    for (const auto& t : fresh) {
      if (t.at("id") == a) ta = t.as_object();
      if (t.at("id") == b) tb = t.as_object();
    }
    return {ta, tb};
  }
};

TEST_F(Merge, SurvivorTakesEvidenceAndFillsEmptyFields) {
  auto id = parsed_meeting();
  auto [a, b] = two_tasks(id);
  const auto a_id = a.at("id").as_int64(), b_id = b.at("id").as_int64();
  // Saved before the merge, as the absorbed task's evidence cannot be read by its own id
  // afterwards.
  const auto b_evidence = items(task_path(b_id, "/evidence"));
  const auto count = meeting_tasks(id).size();

  // The task in the path survives; the one named in the body is absorbed.
  auto reply = server().post(task_path(a_id, "/merge"), json::object{{"target_task_id", b_id}}, token_);
  ASSERT_EQ(reply.status, 200) << reply.body;
  auto merged = reply.json().as_object();
  EXPECT_EQ(merged.at("id"), a_id);
  EXPECT_EQ(merged.at("assignee_name"), "王五");
  EXPECT_EQ(merged.at("due_date"), "2027-02-01");
  // Only empty fields are filled: the survivor already had a title, so the other task's title is
  // not taken.
  EXPECT_EQ(merged.at("title"), a.at("title"));
  // Evidence is added up, not replaced: one piece on each side gives 1 + 1 = 2.
  EXPECT_EQ(merged.at("evidence_count").as_int64(),
            a.at("evidence_count").as_int64() + static_cast<std::int64_t>(b_evidence.size()));

  EXPECT_EQ(meeting_tasks(id).size(), count - 1);
  for (const auto& t : meeting_tasks(id)) EXPECT_NE(t.at("id"), b_id);
  // The absorbed task is hidden from direct calls too, for reading and for changing alike, not
  // just from the meeting's list.
  EXPECT_EQ(server().get(task_path(b_id, "/evidence"), token_).status, 404);
  EXPECT_EQ(server().post(task_path(b_id, "/confirm"), json::object{}, token_).status, 404);
  EXPECT_EQ(server().get(path(id), token_).json().at("task_count").as_int64(), static_cast<std::int64_t>(count - 1));

  // The merge is logged under two actions; a set is used since their order is not what is tested.
  auto actions = server().get(path(id, "/history?limit=5"), token_).json().at("items").as_array();
  std::set<std::string> seen;
  for (const auto& e : actions) seen.insert(std::string(e.at("action").as_string()));
  EXPECT_TRUE(seen.count("merge") && seen.count("merge_in"));

  // Undo gives the absorbed task back with its evidence, and the survivor its fields.
  auto undone = server().post(task_path(a_id, "/undo"), json::object{}, token_);
  ASSERT_EQ(undone.status, 200) << undone.body;
  auto restored = undone.json().at("task").as_object();
  // Null is the value that two_tasks() had set, not the one from the parse, so the undo took back
  // the merge alone and left the earlier patch in force.
  EXPECT_TRUE(restored.at("assignee_name").is_null());
  EXPECT_TRUE(restored.at("due_date").is_null());
  EXPECT_EQ(restored.at("evidence_count"), a.at("evidence_count"));
  EXPECT_EQ(meeting_tasks(id).size(), count);
  // The full records are compared, so the same evidence must return to the absorbed task, not
  // merely the same number.
  EXPECT_EQ(items(task_path(b_id, "/evidence")), b_evidence);
}

TEST_F(Merge, RefusesItselfOtherMeetingsAndUnknownTargets) {
  auto first = parsed_meeting();
  auto second = parsed_meeting();
  const auto a = meeting_tasks(first)[0].at("id").as_int64();
  const auto other = meeting_tasks(second)[0].at("id").as_int64();
  // A manual task belongs to no meeting, so it cannot share one with the survivor.
  const auto manual = add_manual_task("手动任务").at("id").as_int64();
  struct Case {
    json::value target;
    int status;
  };
  // A target that exists but does not fit, being the task itself, from another meeting or manual,
  // is 422, as are 0, text and null, which are no valid ids. Only 999999, a proper id that names
  // nothing, is 404.
  const Case cases[] = {{a, 422}, {other, 422}, {manual, 422}, {999999, 404}, {0, 422}, {"12", 422}, {nullptr, 422}};
  for (const auto& c : cases) {
    auto reply = server().post(task_path(a, "/merge"), json::object{{"target_task_id", c.target}}, token_);
    EXPECT_EQ(reply.status, c.status) << json::serialize(c.target) << " " << reply.body;
  }
  // The parse left nothing to undo and the refused merges added nothing, so 409 shows that none of
  // them was recorded as a change.
  EXPECT_EQ(server().post(task_path(a, "/undo"), json::object{}, token_).status, 409);
}

}  // namespace
}  // namespace tessaly::testing

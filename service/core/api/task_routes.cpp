/*
 * Serves the task list, a task's evidence, and the calls that create, edit, delete, confirm,
 * reject, merge and undo tasks. Handlers with a body validate it before they open a transaction,
 * so a refused body starts none. Most results that are a single task pass through task_answer,
 * which turns a failure or a task into the response. The list alone uses a cache; the writes here
 * do not clear it, because its entries are tied to the account's change counter.
 */
#include <boost/json.hpp>
#include <limits>
#include <memory>

#include "api/answer_cache.hpp"
#include "api/body_reader.hpp"
#include "api/deps.hpp"
#include "api/domain_json.hpp"
#include "api/route_helpers.hpp"
#include "api/task_list_json.hpp"
#include "domain/segment_store.hpp"
#include "domain/task_actions.hpp"
#include "domain/task_query.hpp"
#include "domain/task_store.hpp"
#include "store/transaction.hpp"

namespace tessaly::api {
namespace {

using store::Connection;
using store::in_read_transaction;
using store::in_transaction;

// Creating and updating share these limits. The adopt handler of the review routes checks the same
// three fields against 200, 2000 and 100 written out there, so a change here has to be made there
// too.
constexpr std::size_t kTitleMax = 200;
constexpr std::size_t kDescriptionMax = 2000;
constexpr std::size_t kAssigneeMax = 100;

// No date stays no value instead of becoming an empty string.
std::optional<std::string> date_text(const std::optional<Date>& d) {
  if (!d) return std::nullopt;
  return format_iso_date(*d);
}

// The given status applies to success only; a failed task passes on its own error.
Result<http::Response> task_answer(Result<domain::Task> task, int status = 200) {
  if (!task) return task.take_error();
  return json_ok(task_json(*task), status);
}

Result<http::Response> query_tasks(Deps& deps, AnswerCache& cache, RequestContext& ctx) {
  auto query = domain::parse_task_query(ctx.request.query);
  if (!query) return query.take_error();
  // The key takes the query as received, not its parsed form, together with the user id, so that
  // accounts do not share entries. A query that fails to parse returns earlier and never reaches
  // the cache.
  const std::string key = answer_key(ctx.user_id, "tasks", ctx.request.query);
  return cached_answer(
      deps.db, cache, ctx.user_id, ctx.account_version, key,
      [&](Connection& conn) -> Result<std::string> {
        // The limit sizes the text in advance, capped at 256 tasks: a limit of 1000 reserves 64 +
        // 256 * 384 = 98368 bytes, and a longer list grows from there.
        TaskListWriter list(query->limit);
        auto total = domain::query_tasks(conn, ctx.user_id, *query, [&](const domain::TaskView& t) { list.add(t); });
        if (!total) return total.take_error();
        return std::move(list).finish(*total);
      },
      [&](Connection& conn) -> Result<std::optional<StampedAnswer>> {
        // This reader has a writer of its own. If its statement brings no counter, the writer is
        // dropped with whatever it holds, and the transaction's reader starts from an empty list.
        TaskListWriter list(query->limit);
        auto stamp =
            domain::query_tasks_in_one(conn, ctx.user_id, *query, [&](const domain::TaskView& t) { list.add(t); });
        if (!stamp) return stamp.take_error();
        // An empty optional inside a successful result sends cached_answer on to the read
        // transaction; returning an error here would end the request instead.
        if (!*stamp) return std::optional<StampedAnswer>();
        return std::optional<StampedAnswer>(StampedAnswer{(*stamp)->version, std::move(list).finish((*stamp)->total)});
      });
}

Result<http::Response> create_task(Deps& deps, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  domain::Task t;
  t.title = body->required_string("title", 1, kTitleMax);
  t.description = body->optional_string("description", kDescriptionMax);
  t.assignee_name = body->optional_string("assignee_name", kAssigneeMax);
  t.due_date = date_text(body->optional_date("due_date"));
  // The fallback is day whether or not a due date was sent, while adopting a candidate without a
  // date falls back to unknown.
  t.due_granularity = body->one_of("due_granularity", domain::DueGranularity::day);
  t.priority = body->one_of("priority", domain::TaskPriority::medium);
  if (auto st = body->finish(); !st) return st.take_error();
  // These four values are set here and not read from the body, so a task created by this call
  // starts as pending, manual and fully confident whatever the client sends.
  t.status = domain::TaskStatus::pending;
  t.source = domain::TaskSource::manual;
  t.origin = domain::TaskOrigin::manual;
  t.confidence = 1.0;
  return task_answer(
      in_transaction(deps.db,
                     [&](Connection& conn) { return domain::create_task(conn, ctx.user_id, t, unix_millis(ctx.now)); }),
      201);
}

Result<http::Response> update_task(Deps& deps, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  // The patch lists just the fields present in the body, so an absent field is left out while a
  // present one that reads as no value goes in as empty. A body with nothing but a status gives a
  // patch of one entry.
  domain::TaskPatch patch;
  if (body->has("title")) patch.emplace_back("title", body->required_string("title", 1, kTitleMax));
  if (body->has("description"))
    patch.emplace_back("description", body->optional_string("description", kDescriptionMax));
  if (body->has("assignee_name"))
    patch.emplace_back("assignee_name", body->optional_string("assignee_name", kAssigneeMax));
  if (body->has("due_date")) patch.emplace_back("due_date", date_text(body->optional_date("due_date")));
  // For the three word fields one_of gets the list of names instead of a fallback value: a default
  // would overwrite what the task holds, which is right for a new task but not for an edit.
  if (body->has("due_granularity"))
    patch.emplace_back("due_granularity", body->one_of("due_granularity", names_of<domain::DueGranularity>()));
  if (body->has("priority")) patch.emplace_back("priority", body->one_of("priority", names_of<domain::TaskPriority>()));
  if (body->has("status")) patch.emplace_back("status", body->one_of("status", names_of<domain::TaskStatus>()));
  if (auto st = body->finish(); !st) return st.take_error();
  return task_answer(in_transaction(deps.db, [&](Connection& conn) {
    return domain::update_task(conn, ctx.user_id, ctx.id, patch, unix_millis(ctx.now));
  }));
}

Result<http::Response> delete_task(Deps& deps, RequestContext& ctx) {
  // The user id goes along with the task id, as in the other calls on a single task, so the domain
  // layer can keep the action to the owner.
  auto done = in_transaction(deps.db, [&](Connection& conn) { return domain::remove_task(conn, ctx.user_id, ctx.id); });
  if (!done) return done.take_error();
  return no_content();
}

Result<http::Response> confirm_task(Deps& deps, RequestContext& ctx) {
  return task_answer(in_transaction(deps.db, [&](Connection& conn) {
    // The new status and the history action are passed separately and have to agree; rejecting
    // below makes the same call with its own pair.
    return domain::set_task_status(conn, ctx.user_id, ctx.id, domain::TaskStatus::confirmed,
                                   domain::HistoryAction::confirm, unix_millis(ctx.now));
  }));
}

Result<http::Response> reject_task(Deps& deps, RequestContext& ctx) {
  return task_answer(in_transaction(deps.db, [&](Connection& conn) {
    return domain::set_task_status(conn, ctx.user_id, ctx.id, domain::TaskStatus::rejected,
                                   domain::HistoryAction::reject, unix_millis(ctx.now));
  }));
}

Result<http::Response> merge_task(Deps& deps, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  // The target keeps to the range that ids in a path have, from 1 up to the 64-bit maximum. The
  // task of the path goes to merge_tasks first and the target second, and swapping them would
  // reverse the merge.
  auto target = body->required_int("target_task_id", 1, std::numeric_limits<std::int64_t>::max());
  if (auto st = body->finish(); !st) return st.take_error();
  return task_answer(in_transaction(deps.db, [&](Connection& conn) {
    return domain::merge_tasks(conn, ctx.user_id, ctx.id, target, unix_millis(ctx.now));
  }));
}

Result<http::Response> task_evidence(Deps& deps, RequestContext& ctx) {
  return items_answer(in_read_transaction(deps.db,
                                          [&](Connection& conn) -> Result<std::vector<domain::Evidence>> {
                                            // This look-up is the ownership check:
                                            // list_task_evidence takes no user id, so without it
                                            // the evidence of another account's task could be
                                            // listed. Both run in the same read transaction.
                                            auto task = domain::find_task(conn, ctx.user_id, ctx.id);
                                            if (!task) return task.take_error();
                                            return domain::list_task_evidence(conn, ctx.id);
                                          }),
                      evidence_json);
}

Result<http::Response> undo_task(Deps& deps, RequestContext& ctx) {
  auto task = in_transaction(
      deps.db, [&](Connection& conn) { return domain::undo_task(conn, ctx.user_id, ctx.id, unix_millis(ctx.now)); });
  if (!task) return task.take_error();
  // The task is wrapped as {"task": ...} here, unlike the other calls that return the bare task,
  // so task_answer does not fit.
  return json_ok(boost::json::object{{"task", task_json(*task)}});
}

}  // namespace

void register_task_routes(Router& router, Deps& deps) {
  const auto bind = binder(deps);
  // The handler's copy of the pointer keeps the cache alive after this function returns.
  // Registering the routes again would create a separate, empty cache.
  auto cache = std::make_shared<AnswerCache>();
  // The list route has its own lambda because its handler needs the cache as well, which a
  // function passed to bind cannot receive.
  router.add("GET", "/api/tasks", Access::Signed,
             [&deps, cache](RequestContext& ctx) { return query_tasks(deps, *cache, ctx); });
  router.add("POST", "/api/tasks", Access::Signed, bind(create_task));
  router.add("PATCH", "/api/tasks/{id}", Access::Signed, bind(update_task));
  router.add("DELETE", "/api/tasks/{id}", Access::Signed, bind(delete_task));
  router.add("POST", "/api/tasks/{id}/confirm", Access::Signed, bind(confirm_task));
  router.add("POST", "/api/tasks/{id}/reject", Access::Signed, bind(reject_task));
  router.add("POST", "/api/tasks/{id}/merge", Access::Signed, bind(merge_task));
  router.add("GET", "/api/tasks/{id}/evidence", Access::Signed, bind(task_evidence));
  router.add("POST", "/api/tasks/{id}/undo", Access::Signed, bind(undo_task));
}

}  // namespace tessaly::api

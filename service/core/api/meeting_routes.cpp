/*
 * Answers the calls on meetings and on what belongs to one: segments, tasks, evidence and history.
 * A handler reads its input, runs the store functions, mostly inside one transaction, and turns
 * the result into JSON; a failure at any step is returned as an Error. Lists below a meeting first
 * check in that same transaction that the caller owns it, because their store functions take only
 * the meeting id. The task list alone also goes through an AnswerCache, which is created at
 * registration and shared by its requests.
 */
#include <boost/json.hpp>
#include <limits>
#include <memory>

#include "api/answer_cache.hpp"
#include "api/body_reader.hpp"
#include "api/deps.hpp"
#include "api/domain_json.hpp"
#include "api/domain_routes.hpp"
#include "api/route_helpers.hpp"
#include "api/task_list_json.hpp"
#include "domain/digest.hpp"
#include "domain/history_store.hpp"
#include "domain/meeting_store.hpp"
#include "domain/parse_writer.hpp"
#include "domain/query_params.hpp"
#include "domain/segment_store.hpp"
#include "domain/task_store.hpp"
#include "store/transaction.hpp"

namespace tessaly::api {
namespace {

using store::Connection;
using store::in_read_transaction;
using store::in_transaction;

constexpr std::int64_t kMaxListLimit = 1000;

// A meeting may be created without a date: null, absent and blank all mean none.
std::optional<std::string> read_meeting_date(BodyReader& body) {
  // A malformed date gives nullopt too, but leaves a field error in body, so the caller must still
  // check finish().
  auto date = body.optional_date("meeting_date");
  if (!date) return std::nullopt;
  return format_iso_date(*date);
}

// Absent, null and "" all give an empty digest. Text that is not empty must pass is_sha256_hex, or
// a field error is recorded.
std::string read_digest(BodyReader& body) {
  const auto* v = body.object().if_contains("raw_sha256");
  if (!v || v->is_null()) return {};
  if (!v->is_string() || (!v->as_string().empty() && !domain::is_sha256_hex(v->as_string()))) {
    body.add_error("raw_sha256", "应为 64 位小写十六进制摘要或空字符串");
    return {};
  }
  return std::string(v->as_string());
}

// All fields are read before finish() is asked, so one answer can name every bad field. Until it
// passes, m may hold fillers such as an empty title or a 0 from a failed read, and nothing may be
// written from it.
Result<http::Response> create_meeting(Deps& deps, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  domain::NewMeeting m;
  m.title = body->required_string("title", 1, 100);
  m.meeting_date = read_meeting_date(*body);
  m.source_kind = body->one_of<domain::SourceKind>("source_kind");
  m.raw_sha256 = read_digest(*body);
  // The upper bound is 2147483647, the largest 32-bit signed value. A count left out is stored as
  // 0, the same as one sent as 0.
  m.raw_chars = body->optional_int("raw_chars", 0, std::numeric_limits<std::int32_t>::max()).value_or(0);
  m.segment_count = body->optional_int("segment_count", 0, 1'000'000).value_or(0);
  if (auto st = body->finish(); !st) return st.take_error();
  // The new row is read back in the transaction that inserted it, so the 201 answer shows the
  // meeting as stored and not as sent.
  auto meeting = in_transaction(deps.db, [&](Connection& conn) -> Result<domain::Meeting> {
    auto id = domain::insert_meeting(conn, ctx.user_id, m, unix_millis(ctx.now));
    if (!id) return id.take_error();
    return domain::find_meeting(conn, ctx.user_id, *id);
  });
  if (!meeting) return meeting.take_error();
  return json_ok(meeting_json(*meeting), 201);
}

Result<http::Response> list_meetings(Deps& deps, RequestContext& ctx) {
  auto paging = domain::read_paging(ctx.request.query, 200, kMaxListLimit);
  if (!paging) return paging.take_error();
  return items_answer(
      in_read_transaction(deps.db, [&](Connection& conn) { return domain::list_meetings(conn, ctx.user_id, *paging); }),
      meeting_json);
}

Result<http::Response> get_meeting(Deps& deps, RequestContext& ctx) {
  auto meeting =
      in_read_transaction(deps.db, [&](Connection& conn) { return domain::find_meeting(conn, ctx.user_id, ctx.id); });
  if (!meeting) return meeting.take_error();
  return json_ok(meeting_json(*meeting));
}

Result<http::Response> delete_meeting(Deps& deps, RequestContext& ctx) {
  // Takes the database itself and not a connection, so no transaction is opened around it here.
  auto done = domain::delete_meeting_in_steps(deps.db, ctx.user_id, ctx.id);
  if (!done) return done.take_error();
  return no_content();
}

// {"items": ...} of what list(conn, meeting id) reads from the caller's meeting.
template <class T>
Result<http::Response> meeting_items(Deps& deps, const RequestContext& ctx,
                                     Result<std::vector<T>> (*list)(Connection&, std::int64_t),
                                     boost::json::object (*to_json)(const T&)) {
  return items_answer(in_read_transaction(deps.db,
                                          [&](Connection& conn) -> Result<std::vector<T>> {
                                            // Must come before list, which gets only the meeting
                                            // id and cannot tell whose meeting it is. Sharing the
                                            // transaction ties the check and the read together.
                                            if (auto owned = owned_meeting(conn, ctx); !owned)
                                              return owned.take_error();
                                            return list(conn, ctx.id);
                                          }),
                      to_json);
}

Result<http::Response> list_segments(Deps& deps, RequestContext& ctx) {
  return meeting_items(deps, ctx, domain::list_segments, segment_json);
}

Result<http::Response> list_tasks(Deps& deps, AnswerCache& cache, RequestContext& ctx) {
  auto paging = domain::read_paging(ctx.request.query, 200, kMaxListLimit);
  if (!paging) return paging.take_error();
  // The meeting id is part of the call name, so account 7 asking for meeting 42 with query
  // limit=50 gets the key "7|meeting-tasks/42|limit=50". The query is used as sent: the same
  // parameters in another order make a separate entry.
  const std::string key = answer_key(ctx.user_id, "meeting-tasks/" + std::to_string(ctx.id), ctx.request.query);
  // Only answers for a meeting of this account are remembered, and moving or removing it raises the counter.
  return cached_answer(
      deps.db, cache, ctx.user_id, ctx.account_version, key,
      [&](Connection& conn) -> Result<std::string> {
        // This reader checks ownership in a step of its own and then streams the tasks into the
        // writer row by row, without building a vector of them first.
        if (auto owned = owned_meeting(conn, ctx); !owned) return owned.take_error();
        TaskListWriter list(paging->limit);
        auto read = domain::list_meeting_tasks(conn, ctx.id, *paging, [&](const domain::TaskView& t) { list.add(t); });
        if (!read) return read.take_error();
        // finish is called on an rvalue, so the writer is not to be used afterwards.
        return std::move(list).finish();
      },
      [&](Connection& conn) -> Result<std::optional<StampedAnswer>> {
        // A separate writer, so rows gathered by one reader cannot end up in the other's answer.
        // This read passes the user id along with the meeting id and gets the version from the
        // same call as the rows.
        TaskListWriter list(paging->limit);
        auto version = domain::list_meeting_tasks_in_one(conn, ctx.user_id, ctx.id, *paging,
                                                         [&](const domain::TaskView& t) { list.add(t); });
        if (!version) return version.take_error();
        // An empty optional is not an error: it reports that the read gave no version, and the
        // rows are dropped with the writer.
        if (!*version) return std::optional<StampedAnswer>();
        // The first star opens the Result, the second the optional version inside it.
        return std::optional<StampedAnswer>(StampedAnswer{**version, std::move(list).finish()});
      });
}

Result<http::Response> list_evidence(Deps& deps, RequestContext& ctx) {
  return meeting_items(deps, ctx, domain::list_meeting_evidence, evidence_json);
}

Result<http::Response> list_history(Deps& deps, RequestContext& ctx) {
  auto paging = domain::read_paging(ctx.request.query, 20, 100);
  if (!paging) return paging.take_error();
  // The page and its total come from one transaction, after the ownership check.
  auto page = in_read_transaction(deps.db, [&](Connection& conn) -> Result<domain::Page<domain::HistoryEntry>> {
    if (auto owned = owned_meeting(conn, ctx); !owned) return owned.take_error();
    return domain::meeting_history(conn, ctx.id, *paging);
  });
  if (!page) return page.take_error();
  auto body = item_list(page->items, history_json);
  // Added beside the items, so a client that gets 20 entries of 57 sees {"items": [...], "total":
  // 57}.
  body["total"] = page->total;
  return json_ok(body);
}

}  // namespace

void register_meeting_routes(Router& router, Deps& deps) {
  const auto bind = binder(deps);
  router.add("GET", "/api/meetings", Access::Signed, bind(list_meetings));
  router.add("POST", "/api/meetings", Access::Signed, bind(create_meeting));
  router.add("GET", "/api/meetings/{id}", Access::Signed, bind(get_meeting));
  router.add("DELETE", "/api/meetings/{id}", Access::Signed, bind(delete_meeting));
  router.add("GET", "/api/meetings/{id}/segments", Access::Signed, bind(list_segments));
  // Held by shared pointer and captured by value, so copies of the handler use one cache, which
  // lives as long as they do. deps is captured by reference and must outlive the router.
  // list_tasks takes the cache as an extra argument, which is why it has its own lambda in place
  // of bind.
  auto cache = std::make_shared<AnswerCache>();
  router.add("GET", "/api/meetings/{id}/tasks", Access::Signed,
             [&deps, cache](RequestContext& ctx) { return list_tasks(deps, *cache, ctx); });
  router.add("GET", "/api/meetings/{id}/evidence", Access::Signed, bind(list_evidence));
  router.add("GET", "/api/meetings/{id}/history", Access::Signed, bind(list_history));
  register_review_routes(router, deps);
}

}  // namespace tessaly::api

/*
 * Turns a meeting's text into tasks: parse it, re-parse a range into candidates, adopt a candidate
 * as a task, and preview or run a full re-extraction. The handlers that take a body read its
 * fields first and let BodyReader gather the errors, which finish() returns before the domain
 * layer is called. Parsing and both re-parses hand over the database and the analyzer, while adopt
 * and preview open their transaction here. Offsets count code points of the text sent with the
 * request, not bytes.
 */
#include <boost/json.hpp>
#include <limits>

#include "api/body_reader.hpp"
#include "api/domain_json.hpp"
#include "api/domain_routes.hpp"
#include "api/route_helpers.hpp"
#include "common/utf8.hpp"
#include "domain/meeting_review.hpp"
#include "store/transaction.hpp"

namespace tessaly::api {
namespace {

using domain::DueGranularity;
using domain::TaskPriority;
using store::Connection;
// Half of the 64-bit maximum, so the sum of two accepted offsets still fits in 64 bits.
constexpr std::int64_t kMaxOffset = std::numeric_limits<std::int64_t>::max() / 2;

// text (required, not empty, not longer than the limit) and base_date of the parse and re-parse bodies.
domain::MeetingText read_text(BodyReader& body, const Limits& limits) {
  domain::MeetingText input;
  input.text = body.raw_text("text");
  if (input.text.empty()) body.add_error("text", "会议原文不能为空");  // a type error of the field wins
  // Bytes bound code points from above: only a text that might be too long is counted.
  if (input.text.size() > limits.max_text_chars && utf8::length(input.text) > limits.max_text_chars) {
    // Reached only when both tests hold. With a limit of 10, four characters of 3 bytes make 12
    // bytes, are counted as 4 and pass without an error.
    body.add_error("text", "会议原文不能超过 " + std::to_string(limits.max_text_chars) + " 个字符");
  }
  input.base_date = body.optional_date("base_date");
  return input;
}

Result<http::Response> parse(Deps& deps, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  auto input = read_text(*body, deps.config.limits);
  // Until this check input may hold an empty or overlong text, since read_text records errors and
  // returns all the same. It has to stay ahead of the domain call.
  if (auto st = body->finish(); !st) return st.take_error();
  auto added = domain::parse_meeting(deps.db, deps.analyzer, ctx.user_id, ctx.id, input, ctx.now);
  if (!added) return added.take_error();
  return json_ok(boost::json::object{{"task_count", *added}});
}

Result<http::Response> reparse_range(Deps& deps, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  auto input = read_text(*body, deps.config.limits);
  auto start = body->required_int("start_offset", 0, kMaxOffset);
  auto end = body->required_int("end_offset", 0, kMaxOffset);
  // The checks that compare fields wait for this first finish(), because they mean something only
  // once both offsets have passed their own range check.
  if (auto st = body->finish(); !st) return st.take_error();
  // The range is half open: in a text of 10 code points, 0 to 10 covers everything, 10 to 10 fails
  // the first check below and 5 to 11 the second. The cast keeps the comparison with the signed
  // offsets signed.
  const auto length = static_cast<std::int64_t>(utf8::length(input.text));
  if (start >= end) body->add_error("end_offset", "结束位置应大于开始位置");
  if (end > length) body->add_error("end_offset", "结束位置超出原文长度");
  // A second finish() is needed to return the errors added since the first one.
  if (auto st = body->finish(); !st) return st.take_error();
  auto candidates = domain::reparse_range(deps.db, deps.analyzer, ctx.user_id, ctx.id, input, start, end, ctx.now);
  if (!candidates) return candidates.take_error();
  return json_ok(item_list(*candidates, candidate_json));
}

Result<http::Response> adopt(Deps& deps, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  // The text is optional here, and an empty one switches off the length check further down.
  const std::string text = body->raw_text("text", false);
  domain::Task t;
  t.title = body->required_string("title", 1, 200);
  t.description = body->optional_string("description", 2000);
  t.assignee_name = body->optional_string("assignee_name", 100);
  auto due = body->optional_date("due_date");
  if (due) t.due_date = format_iso_date(*due);
  t.priority = body->one_of("priority", TaskPriority::medium);
  // The fallback follows the date: when due_granularity is left out, a task with a due date gets
  // day and one without gets unknown.
  t.due_granularity = body->one_of("due_granularity", due ? DueGranularity::day : DueGranularity::unknown);
  // A candidate sent without a confidence counts as 1.0; one that is sent must lie between 0 and
  // 1.
  t.confidence = body->has("confidence") ? body->required_number("confidence", 0.0, 1.0) : 1.0;
  // The quote is the meeting text's own slice, copied from the candidate and never stored: it may hold any
  // character the text holds (U+0000 included), so it is checked as text only.
  body->raw_text("evidence_quote", false);
  auto start = body->required_int("evidence_start_offset", 0, kMaxOffset);
  auto end = body->required_int("evidence_end_offset", 0, kMaxOffset);
  if (auto st = body->finish(); !st) return st.take_error();
  // As in the range re-parse: a span inside the text. Without the text (not on this device) the span must
  // still fall into one of the meeting's segments, which adopt_candidate checks.
  if (start >= end) body->add_error("evidence_end_offset", "结束位置应大于开始位置");
  if (!text.empty() && end > static_cast<std::int64_t>(utf8::length(text)))
    body->add_error("evidence_end_offset", "结束位置超出原文长度");
  if (auto st = body->finish(); !st) return st.take_error();
  auto task = store::in_transaction(deps.db, [&](Connection& conn) {
    return domain::adopt_candidate(conn, ctx.user_id, ctx.id, t, start, end, unix_millis(ctx.now));
  });
  if (!task) return task.take_error();
  return json_ok(task_json(*task), 201);
}

Result<http::Response> preview(Deps& deps, RequestContext& ctx) {
  auto counts = store::in_transaction(
      deps.db, [&](Connection& conn) { return domain::reparse_preview(conn, ctx.user_id, ctx.id); });
  if (!counts) return counts.take_error();
  return json_ok(boost::json::object{{"to_delete", counts->to_delete},
                                     {"to_keep_manual", counts->to_keep_manual},
                                     {"logs_to_delete", counts->logs_to_delete}});
}

Result<http::Response> reparse_all(Deps& deps, RequestContext& ctx) {
  auto body = BodyReader::parse(ctx.request.body);
  if (!body) return body.take_error();
  auto input = read_text(*body, deps.config.limits);
  const bool confirm = body->required_bool("confirm");
  if (auto st = body->finish(); !st) return st.take_error();
  // A missing confirm is reported by the finish() above. An explicit false gets its own message
  // here, and only after the other fields have passed, so nothing is replaced without a true.
  if (!confirm) body->add_error("confirm", "请确认后再重新提取");
  if (auto st = body->finish(); !st) return st.take_error();
  auto result = domain::reparse_all(deps.db, deps.analyzer, ctx.user_id, ctx.id, input, ctx.now);
  if (!result) return result.take_error();
  return json_ok(
      boost::json::object{{"added", result->added}, {"removed", result->removed}, {"task_count", result->task_count}});
}

}  // namespace

// The routes are Signed and their patterns contain {id}, so both ctx.user_id and ctx.id are set
// before a handler runs. The handlers keep a reference to deps.
void register_review_routes(Router& router, Deps& deps) {
  const auto bind = binder(deps);
  router.add("POST", "/api/meetings/{id}/parse", Access::Signed, bind(parse));
  router.add("POST", "/api/meetings/{id}/reparse", Access::Signed, bind(reparse_range));
  router.add("POST", "/api/meetings/{id}/tasks", Access::Signed, bind(adopt));
  router.add("POST", "/api/meetings/{id}/reparse-all/preview", Access::Signed, bind(preview));
  router.add("POST", "/api/meetings/{id}/reparse-all", Access::Signed, bind(reparse_all));
}

}  // namespace tessaly::api

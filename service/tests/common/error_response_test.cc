/*
 * Checks how error codes and domain enums are turned into text for clients and for SQL. The first
 * test sends each ErrorCode through error_response and compares the status and the shape of
 * "detail", which is either plain text or an object with code and fields. The vocabulary tests
 * cover to_string and from_string as a pair, then sql_word, which puts the same names into SQL as
 * quoted literals. Quoted is a local enum with an unsafe name, there to show that every_name_plain
 * can say no.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "api/error_response.hpp"
#include "auth/code_purpose.hpp"
#include "domain/task_values.hpp"
#include "store/sql_word.hpp"

namespace tessaly::api {
namespace {

TEST(ErrorResponse, EveryCodeHasItsStatusAndBodyShape) {
  struct Case {
    ErrorCode code;
    int status;
    bool detail_is_text;
  };
  // The status alone does not decide the shape: code_used_up is a 401 like invalid_code, yet its
  // detail is an object.
  const Case cases[] = {
      {ErrorCode::bad_request, 400, false},        {ErrorCode::unauthorized, 401, true},
      {ErrorCode::invalid_credentials, 401, true}, {ErrorCode::invalid_code, 401, true},
      {ErrorCode::not_found, 404, false},          {ErrorCode::email_not_found, 404, false},
      {ErrorCode::method_not_allowed, 405, false}, {ErrorCode::timeout, 408, false},
      {ErrorCode::email_taken, 409, false},        {ErrorCode::nothing_to_undo, 409, false},
      {ErrorCode::too_large, 413, false},          {ErrorCode::validation_error, 422, false},
      {ErrorCode::text_mismatch, 422, false},      {ErrorCode::too_many_requests, 429, false},
      {ErrorCode::headers_too_large, 431, false},  {ErrorCode::mail_unavailable, 503, false},
      {ErrorCode::unavailable, 503, false},        {ErrorCode::internal, 500, true},
      {ErrorCode::not_implemented, 501, false},    {ErrorCode::code_used_up, 401, false},
  };
  // An error code added to the enum and its name count fails here until it gets a row.
  ASSERT_EQ(std::size(cases), kNameCount<ErrorCode>);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(to_string(c.code)));
    const auto response = error_response(make_error(c.code, "说明", {{"title", "不能为空"}}));
    EXPECT_EQ(response.status, c.status);
    const auto detail = boost::json::parse(response.body).as_object().at("detail");
    // A 500 swaps the given message for a fixed text; the 501 and 503 answers keep theirs in the
    // object form.
    if (c.status == 500) {
      EXPECT_EQ(detail, "服务内部错误");  // nothing internal leaves the service
    } else if (c.detail_is_text) {
      EXPECT_EQ(detail, "说明");
    } else {
      EXPECT_EQ(detail.at("code").as_string(), to_string(c.code));
      EXPECT_EQ(detail.at("fields").at(0).at("field"), "title");
    }
  }
}

TEST(Vocabulary, WireFormsReadBackAndNothingElseDoes) {
  for (auto s : {domain::TaskStatus::pending, domain::TaskStatus::confirmed, domain::TaskStatus::done,
                 domain::TaskStatus::rejected})
    EXPECT_EQ(from_string<domain::TaskStatus>(to_string(s)), s);
  EXPECT_EQ(to_string(domain::TaskOrigin::automatic), "auto");
  EXPECT_EQ(from_string<domain::TaskOrigin>("auto"), domain::TaskOrigin::automatic);
  EXPECT_EQ(names_of<domain::TaskPriority>(), (std::vector<std::string_view>{"high", "medium", "low"}));
  // Matching is exact in case and spacing. "automatic" is the enumerator's name, not its wire form
  // "auto", and "merge-in" differs from "merge_in" by the hyphen.
  for (auto text : {"", "Pending", "pending ", "automatic", "merge-in"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(from_string<domain::TaskStatus>(text));
    EXPECT_FALSE(from_string<domain::TaskOrigin>(text));
    EXPECT_FALSE(from_string<domain::HistoryAction>(text));
  }
}

// A value whose name would break out of an SQL literal.
enum class Quoted { plain, quote };
// It must be constexpr, because the static_assert below reads the names at compile time.
constexpr std::string_view to_string(Quoted v) { return v == Quoted::plain ? "plain" : "o'clock"; }

}  // namespace
}  // namespace tessaly::api

// A specialization must stand in a namespace that encloses the template, so tessaly::api is closed
// first and reopened afterwards. It has to come before the first use for Quoted, and the number
// must match its enumerators.
template <>
inline constexpr std::size_t tessaly::kNameCount<tessaly::api::Quoted> = 2;

namespace tessaly::api {
namespace {

TEST(Vocabulary, CodePurposesKeepTheirWireFormsAndOnlyPlainNamesReachSql) {
  EXPECT_EQ(names_of<auth::CodePurpose>(), (std::vector<std::string_view>{"login", "register", "reset"}));
  EXPECT_EQ(from_string<auth::CodePurpose>("register"), auth::CodePurpose::registration);
  EXPECT_FALSE(from_string<auth::CodePurpose>("registration"));
  EXPECT_EQ(store::sql_word(domain::TaskStatus::pending), "'pending'");
  EXPECT_EQ(store::sql_word(domain::HistoryAction::merge_in), "'merge_in'");
  static_assert(store::every_name_plain<domain::HistoryAction>());
  // The apostrophe in "o'clock" would end an SQL literal early, so the check must fail for this
  // enum.
  static_assert(!store::every_name_plain<Quoted>());
}

}  // namespace
}  // namespace tessaly::api

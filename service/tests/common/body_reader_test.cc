// BodyReader: what a request body may hold, and how each refusal is reported.
#include <gtest/gtest.h>

#include <functional>

#include "api/body_reader.hpp"

namespace tessaly::api {
namespace {

TEST(BodyReaderParse, RefusesAnythingButOneUtf8JsonObject) {
  // Two hundred arrays opened inside one another and never closed; parse must come back with an
  // error.
  const std::string deep(200, '[');
  struct Case {
    std::string body;
    bool ok;
  };
  const Case cases[] = {
      {"", false},  // an empty body is not JSON
      {"{}", true},
      {" {\"a\": 1} \n", true},
      {"[]", false},
      {"1", false},
      {"null", false},
      {"\"text\"", false},
      {"{", false},
      {"{\"a\": 1} trailing", false},
      {"{'a': 1}", false},
      {"\xff\xfe{}", false},
      {"{\"a\": \"\xc3\x28\"}", false},      // broken two-byte sequence
      {"{\"a\": \"\xed\xa0\x80\"}", false},  // encoded surrogate
      {"{\"a\": \"\xe4\xbd\xa0\xe5\xa5\xbd\"}", true},
      {"{\"a\":" + deep + "}", false},
  };
  for (const auto& c : cases) {
    // A body that is no JSON object fails here as a whole with bad_request. Faults in single
    // fields surface later, from finish, as validation_error.
    auto parsed = BodyReader::parse(c.body);
    EXPECT_EQ(parsed.ok(), c.ok) << c.body;
    // EXPECT_EQ does not stop the loop, so error() is read only when the parse really failed.
    if (!c.ok && !parsed.ok()) {
      EXPECT_EQ(parsed.error().code, ErrorCode::bad_request);
      EXPECT_FALSE(parsed.error().message.empty());
    }
  }
}

// One field read per row: the body, the read (its value rendered as text), and the value, or nullopt when
// the read must record a field error for "f".
struct ReadCase {
  std::string body;
  std::function<std::string(BodyReader&)> read;
  // The text "null" means the read was accepted and gave no value; nullopt means it was refused.
  std::optional<std::string> expected;
};

// The angle brackets keep an empty string, "<>", apart from an absent one, "null".
std::string show(const std::optional<std::string>& v) { return v ? "<" + *v + ">" : "null"; }
std::string show(const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : "null"; }
std::string show(const std::optional<Date>& v) { return v ? format_iso_date(*v) : "null"; }

// Every body here must parse, since the rows test fields and not syntax. An ASSERT that fails
// leaves run, so the rows after it are not tried.
void run(const std::vector<ReadCase>& cases) {
  for (const auto& c : cases) {
    auto parsed = BodyReader::parse(c.body);
    ASSERT_TRUE(parsed) << c.body;
    // A refused read still returns a value, which is compared only when the row expects success.
    // The refusal itself is recorded in the reader, so finish has to come after the read.
    const std::string value = c.read(*parsed);
    auto st = parsed->finish();
    if (c.expected) {
      EXPECT_TRUE(st) << c.body << ": " << (st ? "" : st.error().message);
      EXPECT_EQ(value, *c.expected) << c.body;
    } else {
      ASSERT_FALSE(st) << c.body << " read as " << value;
      EXPECT_EQ(st.error().code, ErrorCode::validation_error);
      // One bad read must record exactly one error, even if the value breaks several rules.
      ASSERT_EQ(st.error().fields.size(), 1u) << c.body;
      EXPECT_EQ(st.error().fields[0].field, "f");
      EXPECT_FALSE(st.error().fields[0].message.empty());
    }
  }
}

const auto req_str = [](std::size_t lo, std::size_t hi) {
  // Captures by copy, because the returned lambda is called after lo and hi have gone out of
  // scope.
  return [=](BodyReader& b) { return b.required_string("f", lo, hi); };
};

// Trimming comes before counting: the two Chinese characters between ideographic spaces fit a
// limit of 2. Two emoji also fit, though they take 8 bytes, and three do not. A blank string trims
// to length 0 and misses the minimum of 1. U+0000 is refused even when the length is in range, and
// null is refused just like a missing field.
TEST(BodyReaderFields, RequiredStringsAreTrimmedAndCountedInCodePoints) {
  run({
      {R"({"f": "  hi \t\n"})", req_str(1, 10), "hi"},
      {"{\"f\": \"\xe3\x80\x80\xe4\xbc\x9a\xe8\xae\xae\xe3\x80\x80\"}", req_str(1, 2), "\xe4\xbc\x9a\xe8\xae\xae"},
      {"{\"f\": \"\xf0\x9f\x98\x80\xf0\x9f\x98\x80\"}", req_str(1, 2), "\xf0\x9f\x98\x80\xf0\x9f\x98\x80"},
      {"{\"f\": \"\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\"}", req_str(1, 2), std::nullopt},
      {R"({"f": ""})", req_str(1, 10), std::nullopt},
      {R"({"f": "   "})", req_str(1, 10), std::nullopt},
      {R"({"f": "abc"})", req_str(4, 10), std::nullopt},
      {R"({"f": "abcdefghijk"})", req_str(1, 10), std::nullopt},
      {R"({"f": 12})", req_str(1, 10), std::nullopt},
      {R"({"f": ["a"]})", req_str(1, 10), std::nullopt},
      {R"({"f": null})", req_str(1, 10), std::nullopt},
      {R"({})", req_str(1, 10), std::nullopt},
      {R"({"f": "a\u0000b"})", req_str(1, 10), std::nullopt},
  });
}

// Absent and null both read as no value. A blank string does so only with blank_is_null; otherwise
// it is kept as an empty string. A value of the wrong type is still an error, and so are six
// characters against the limit of 5.
TEST(BodyReaderFields, OptionalStringsTreatBlankAsNull) {
  const auto opt = [](bool blank_is_null) {
    return [=](BodyReader& b) { return show(b.optional_string("f", 5, blank_is_null)); };
  };
  run({
      {R"({})", opt(true), "null"},
      {R"({"f": null})", opt(true), "null"},
      {R"({"f": "   "})", opt(true), "null"},
      {R"({"f": "   "})", opt(false), "<>"},
      {R"({"f": " ab "})", opt(true), "<ab>"},
      {R"({"f": "abcdef"})", opt(true), std::nullopt},
      {R"({"f": false})", opt(true), std::nullopt},
      {R"({"f": "\u0000"})", opt(true), std::nullopt},
  });
}

TEST(BodyReaderFields, RawTextKeepsItsWhiteSpace) {
  // The brackets make leading and trailing white space show up in the comparison. A missing
  // optional field reads as an empty string, so it gives "<>".
  const auto raw = [](bool required) { return [=](BodyReader& b) { return "<" + b.raw_text("f", required) + ">"; }; };
  run({
      {R"({"f": "  a\n b  "})", raw(true), "<  a\n b  >"},
      {R"({"f": "a\u0000b"})", raw(true), std::string("<a\0b>", 5)},  // never stored, so kept as sent
      {R"({})", raw(false), "<>"},
      {R"({})", raw(true), std::nullopt},
      {R"({"f": 3})", raw(false), std::nullopt},
  });
}

// Both ends of the range are allowed, as 0, 100 and -5 show. 5.0 is refused although its value is
// whole, because it is written as a real. 18446744073709551615 does not fit a signed 64-bit
// integer and must be refused rather than wrap to -1.
TEST(BodyReaderFields, IntegersMustBeWholeJsonNumbersInRange) {
  const auto req = [](BodyReader& b) { return std::to_string(b.required_int("f", 0, 100)); };
  const auto opt = [](BodyReader& b) { return show(b.optional_int("f", -5, 5)); };
  run({
      {R"({"f": 0})", req, "0"},
      {R"({"f": 100})", req, "100"},
      {R"({"f": 101})", req, std::nullopt},
      {R"({"f": -1})", req, std::nullopt},
      {R"({"f": 5.0})", req, std::nullopt},
      {R"({"f": 1.5})", req, std::nullopt},
      {R"({"f": "5"})", req, std::nullopt},
      {R"({"f": true})", req, std::nullopt},
      {R"({"f": 1e300})", req, std::nullopt},
      {R"({"f": 18446744073709551615})", req, std::nullopt},
      {R"({"f": -9223372036854775808})", req, std::nullopt},
      {R"({})", req, std::nullopt},
      {R"({})", opt, "null"},
      {R"({"f": null})", opt, "null"},
      {R"({"f": -5})", opt, "-5"},
      {R"({"f": 6})", opt, std::nullopt},
  });
}

TEST(BodyReaderFields, NumbersBoolsAndChoices) {
  const auto num = [](BodyReader& b) {
    // Scaled to a whole number so that the expected text does not depend on how doubles are
    // printed: 0.25 gives "25". An integer such as 1 is accepted as a number.
    const double v = b.required_number("f", 0.0, 1.0);
    return std::to_string(static_cast<int>(v * 100));
  };
  const auto flag = [](BodyReader& b) { return std::string(b.required_bool("f") ? "true" : "false"); };
  // The fallback is used for a missing field; without one, a missing field is an error. Choices
  // are matched by exact case, so "LOW" is refused.
  const auto pick = [](std::optional<std::string_view> fallback) {
    return [=](BodyReader& b) { return b.one_of("f", {"high", "medium", "low"}, fallback); };
  };
  run({
      {R"({"f": 0.25})", num, "25"},
      {R"({"f": 1})", num, "100"},
      {R"({"f": 1.01})", num, std::nullopt},
      {R"({"f": -0.1})", num, std::nullopt},
      {R"({"f": "0.5"})", num, std::nullopt},
      {R"({"f": true})", flag, "true"},
      {R"({"f": 1})", flag, std::nullopt},
      {R"({})", flag, std::nullopt},
      {R"({"f": "low"})", pick(std::nullopt), "low"},
      {R"({"f": "LOW"})", pick(std::nullopt), std::nullopt},
      {R"({"f": 2})", pick(std::nullopt), std::nullopt},
      {R"({})", pick("medium"), "medium"},
      {R"({})", pick(std::nullopt), std::nullopt},
  });
}

// February 29 is accepted in 2024, a leap year, and refused in 2025. Months and days need two
// digits and no time may follow. An empty string reads as null, but a leading space is an error,
// so dates are not trimmed as strings are.
TEST(BodyReaderFields, DatesMustNameARealDay) {
  const auto date = [](BodyReader& b) { return show(b.optional_date("f")); };
  run({
      {R"({"f": "2025-02-28"})", date, "2025-02-28"},
      {R"({"f": "2024-02-29"})", date, "2024-02-29"},
      {R"({})", date, "null"},
      {R"({"f": null})", date, "null"},
      {R"({"f": ""})", date, "null"},
      {R"({"f": "2025-02-30"})", date, std::nullopt},
      {R"({"f": "2025-02-29"})", date, std::nullopt},
      {R"({"f": "2025-13-01"})", date, std::nullopt},
      {R"({"f": "2025-2-3"})", date, std::nullopt},
      {R"({"f": "2025-02-28T00:00:00Z"})", date, std::nullopt},
      {R"({"f": " 2025-02-28"})", date, std::nullopt},
      {R"({"f": 20250228})", date, std::nullopt},
  });
}

TEST(BodyReaderFinish, NamesEveryBadFieldOnceInReadingOrder) {
  // Three of the fields are bad: title is below its minimum length, limit is not a number and due
  // names no real day.
  auto body = BodyReader::parse(R"({"title": "", "limit": "x", "due": "2025-02-30", "ok": "fine"})");
  ASSERT_TRUE(body);
  (void)body->required_string("title", 1, 100);
  (void)body->required_string("title", 1, 100);  // a second read of the same field adds nothing
  (void)body->required_int("limit", 1, 10);
  (void)body->optional_date("due");
  // Earlier errors do not stop a good field from being read normally.
  EXPECT_EQ(body->required_string("ok", 1, 10), "fine");
  body->add_error("extra", "自定义的错误");
  auto st = body->finish();
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().code, ErrorCode::validation_error);
  std::vector<std::string> fields;
  for (const auto& f : st.error().fields) fields.push_back(f.field);
  // Errors keep the order in which they were recorded, so the one added by hand comes last.
  EXPECT_EQ(fields, (std::vector<std::string>{"title", "limit", "due", "extra"}));
  EXPECT_NE(st.error().message.find("title"), std::string::npos);
}

// An absent field is neither present nor null, while an explicit null is both. Asking about a
// field records no error, so finish still succeeds.
TEST(BodyReaderFinish, PresenceAndNullAreTellable) {
  auto body = BodyReader::parse(R"({"a": null, "b": 1})");
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->has("a"));
  EXPECT_TRUE(body->is_null("a"));
  EXPECT_TRUE(body->has("b"));
  EXPECT_FALSE(body->is_null("b"));
  EXPECT_FALSE(body->has("c"));
  EXPECT_FALSE(body->is_null("c"));
  EXPECT_TRUE(body->finish());
}

}  // namespace
}  // namespace tessaly::api

// Parse answers stay storable whatever the text holds: control characters (U+0000 included) never reach a
// task's title or owner and the candidates they give can be adopted; a due date past the year 9999 is no date;
// broken surrogates in the body are refused.
#include "common/utf8.hpp"
#include "domain_fixture.hpp"

namespace tessaly::testing {
namespace {

class ParseTextEdges : public DomainTest {
 protected:
  std::int64_t parse(const std::string& text, std::string_view base_date) {
    auto id = create_meeting(text);
    auto reply = server().post(path(id, "/parse"), json::object{{"text", text}, {"base_date", base_date}}, token_);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return id;
  }
  json::array candidates(std::int64_t id, const std::string& text, std::string_view base_date) {
    const auto length = static_cast<std::int64_t>(utf8::length(text));
    auto reply = server().post(
        path(id, "/reparse"),
        json::object{{"text", text}, {"start_offset", 0}, {"end_offset", length}, {"base_date", base_date}}, token_);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.json().at("items").as_array();
  }
};

bool has_control(const json::value& v) {
  if (!v.is_string()) return false;
  for (unsigned char c : v.as_string()) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

TEST_F(ParseTextEdges, ControlCharactersStayOutOfTitlesAndOwners) {
  const std::string nul(1, '\0');
  const std::string text = "张" + nul + "伟：我来整理" + nul + "会议纪要，明天提交。\n李娜：@王\x01芳 周五前更新排期\n";
  auto id = parse(text, "2026-12-16");
  const auto tasks = meeting_tasks(id);
  ASSERT_FALSE(tasks.empty());
  for (const auto& t : tasks) {
    EXPECT_FALSE(has_control(t.at("title"))) << json::serialize(t);
    EXPECT_FALSE(has_control(t.at("assignee_name"))) << json::serialize(t);
  }
  // The quote keeps the text as it is; its offsets count every code point. Adopting the candidate works.
  auto found = candidates(id, text, "2026-12-16");
  ASSERT_FALSE(found.empty());
  json::object body = found[0].as_object();
  EXPECT_FALSE(has_control(body.at("title")));
  body["text"] = text;
  body["due_granularity"] = body.at("due_date").is_null() ? "unknown" : "day";
  auto adopt = server().post(path(id, "/tasks"), body, token_);
  EXPECT_EQ(adopt.status, 201) << adopt.body << json::serialize(body);
}

TEST_F(ParseTextEdges, DatesPastTheYear9999AreNoDates) {
  const std::string text = "张三：我明天提交测试报告。\n李四：我负责后天整理会议纪要。\n";
  auto id = parse(text, "9999-12-31");
  const auto tasks = meeting_tasks(id);
  ASSERT_EQ(tasks.size(), 2u);
  for (const auto& t : tasks) EXPECT_TRUE(t.at("due_date").is_null()) << json::serialize(t);
  for (const auto& c : candidates(id, text, "9999-12-31")) EXPECT_TRUE(c.at("due_date").is_null());
  // The day itself is still a date.
  const std::string today = "张三：我今天提交测试报告。\n";
  const auto same_day = meeting_tasks(parse(today, "9999-12-31"));
  ASSERT_EQ(same_day.size(), 1u);
  EXPECT_EQ(same_day[0].at("due_date"), "9999-12-31");
}

TEST_F(ParseTextEdges, BrokenSurrogatesInTheBodyAreRefusedAndChangeNothing) {
  auto id = create_meeting("张伟：我来整理会议纪要，明天提交。");
  const http::Headers headers{{"Authorization", "Bearer " + token_}, {"Content-Type", "application/json"}};
  for (const char* text : {R"("张伟：我来\ud800整理")", R"("\udc00\ud800张伟")", R"("张伟\ud83d")"}) {
    const std::string body = std::string(R"({"text":)") + text + R"(,"base_date":"2026-12-20"})";
    auto reply = server().request("POST", path(id, "/parse"), body, headers);
    EXPECT_TRUE(reply.status == 400 || reply.status == 422) << body << " " << reply.status << " " << reply.body;
  }
  EXPECT_TRUE(meeting_tasks(id).empty());
}

}  // namespace
}  // namespace tessaly::testing

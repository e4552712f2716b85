// Answers are read by people too: reals in plain form, and text that any JSON parser reads back unchanged.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cmath>
#include <limits>

#include "api/json_text.hpp"

namespace tessaly::api {
namespace {

TEST(JsonText, RealsArePlainAndReadBackExactly) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.95, "0.95"},
               {0.5, "0.5"},
               {1.0, "1"},
               {0.0, "0"},
               {0.1 + 0.2, "0.30000000000000004"},
               {-2.5, "-2.5"},
               {1e21, "1e+21"},
               {std::nan(""), "null"},
               {std::numeric_limits<double>::infinity(), "null"}};
  for (const auto& c : cases) {
    EXPECT_EQ(number_text(c.value), c.text) << c.text;
    // NaN and infinity have no JSON form and are written as null, so there is no number to read
    // back.
    if (std::isfinite(c.value)) {
      EXPECT_EQ(boost::json::parse(number_text(c.value)).to_number<double>(), c.value) << c.text;
    }
  }
}

TEST(JsonText, TreesRoundTrip) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it survives only if integers
  // never pass through one.
  const boost::json::value tree = boost::json::parse(
      R"({"a":[1,-2,0.75,true,false,null,"引号\"与\\反斜杠\n😀"],"b":{},"c":[],"d":{"e":9007199254740993}})");
  const std::string text = json_text(tree);
  EXPECT_EQ(boost::json::parse(text), tree);
  // Equal trees would also allow 7.5E-1, so the plain spelling is checked separately.
  EXPECT_NE(text.find("0.75"), std::string::npos) << text;
  EXPECT_EQ(json_text(boost::json::object{{"confidence", 0.85}}), R"({"confidence":0.85})");
}

}  // namespace
}  // namespace tessaly::api

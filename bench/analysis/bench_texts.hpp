#pragma once
// The texts the analysis benchmark times, shared with the dump tool that checks a change alters no result.
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "common/utf8.hpp"

namespace bench_texts {

inline const std::vector<std::string>& lines() {
  static const std::vector<std::string> l = {
      "张伟：嗯，那个，我们先过一下上周的进展，登录页的改版已经上线了。",
      "[00:03:12] 李娜：支付回调的问题我已经修复了，今天下午发布。",
      "王小明：我觉得首页加载还是有点慢，可能需要优化一下。",
      "张伟：好，王小明你负责首页性能优化，下周三前给个方案。",
      "陈静：测试环境的数据库要不要升级？",
      "张伟：李娜，你周五前把接口文档整理一下，发给前端，尽快。",
      "李娜：好的，我来整理，顺便更新一下README。",
      "00:12:40 陈静：我这边明天会把回归测试用例补齐，紧急的问题优先处理。",
      "王小明：另外，数据看板由陈静负责对接，3月20日之前完成。",
      "",
      "待办：",
      "1. 张伟：整理本次会议纪要并发到群里（今天）",
      "2. 李娜负责申请测试服务器，本周内完成",
      "- 请王小明跟进SDK升级，P0 🚀",
      "",
      "Tom: I'll send the release notes to the client by Friday.",
      "Mary: Alex, please review the API spec before next Tuesday, it's urgent.",
      "Alex: Maybe I'll look into the flaky tests when I have time.",
      "",
      "关于季度规划，我们讨论了很多方向，包括海外市场的拓展、渠道合作以及新版本的定价策略。大家一致认为需要在"
      "月底之前形成一个初步的方案，由周杰牵头，各组配合提供数据。市场部这边会先做一轮用户调研，预计两周内出结果。"
      "技术侧需要评估现有架构能否支撑海外部署，这部分请刘洋下周一前给出评估报告。",
      "",
  };
  return l;
}

inline std::string minutes(std::size_t code_points) {
  std::string text;
  std::size_t n = 0;
  for (std::size_t i = 0; n < code_points; ++i) {
    const std::string& line = lines()[i % lines().size()];
    text += line;
    text += '\n';
    n += tessaly::utf8::length(line) + 1;
  }
  return text;
}

// One line with no line break and no sentence end: the worst shape for the segmenter.
inline std::string run_on(std::size_t code_points) {
  static constexpr std::string_view kPhrase = "张伟负责整理文档和测试用例";
  const std::size_t phrase_length = tessaly::utf8::length(kPhrase);
  std::string text;
  for (std::size_t n = 0; n < code_points; n += phrase_length) text += kPhrase;
  return text;
}

// Thousands of different speakers: name look-ups must not grow with the number of names.
inline std::string many_speakers(std::size_t code_points) {
  static constexpr std::u32string_view kSurnames = U"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗";
  static constexpr std::u32string_view kGiven = U"伟娜明静磊洋芳勇艳杰涛军敏强丽华平刚桂英";
  std::u32string text;
  for (std::size_t i = 0; text.size() < code_points; ++i) {
    text += kSurnames[i % kSurnames.size()];
    text += kGiven[(i / kSurnames.size()) % kGiven.size()];
    text += kGiven[(i / 400) % kGiven.size()];
    text += U"：我来跟进张伟负责的事情，请李娜明天确认。\n";
  }
  return tessaly::utf8::encode(text);
}

// A chat log in which every line @mentions two people, thousands of them in all: the roster and the name
// look-ups grow with the names, and must do so linearly.
inline std::string mentions(std::size_t code_points) {
  static constexpr std::u32string_view kSurnames = U"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗";
  static constexpr std::u32string_view kGiven = U"伟娜明静磊洋芳勇艳杰涛军敏强丽华平刚桂英";
  static constexpr std::u32string_view kLatin[] = {U"Tom",  U"Mary",  U"Alex", U"Nina",
                                                   U"Omar", U"Priya", U"Lena", U"Ben"};
  const auto han = [&](std::size_t i) {
    return std::u32string{kSurnames[i % kSurnames.size()], kGiven[(i / kSurnames.size()) % kGiven.size()],
                          kGiven[(i / 400) % kGiven.size()]};
  };
  std::u32string text;
  for (std::size_t i = 0; text.size() < code_points; ++i) {
    text += U"[10:";
    text += static_cast<char32_t>(U'0' + i % 6);
    text += static_cast<char32_t>(U'0' + i % 10);
    text += U"] ";
    text += han(i * 7);
    text += U"：@";
    text += han(i);
    text += U" 请今天下班前把报价单发给客户，@";
    text += kLatin[i % std::size(kLatin)];
    text += tessaly::utf8::decode(std::to_string(i % 1000)).value();
    text += U" 抄送一下\n";
  }
  return tessaly::utf8::encode(text);
}

}  // namespace bench_texts

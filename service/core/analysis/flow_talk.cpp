// Meeting-flow talk: "今天主要过一下发布计划", "我们先对一下排期", "Let's go over the numbers" steer the meeting
// and are nobody's to-do. A clause is flow talk when, after greetings and fillers, words that frame the
// meeting (今天, 首先, 先, 主要, 我们, let's, today) lead straight into a verb of talking or going over
// (开始/start only when nothing follows: "我们开始吧" but not "我们开始迁移数据库").
#include "analysis/lexicon.hpp"
#include "analysis/names.hpp"
#include "analysis/task_rules.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

const Lexicon& frame_words() {
  // clang-format off
  static const Lexicon lex{
      {U"大家好", 2}, {U"各位好", 2}, {U"今天", 1}, {U"今天的会", 1}, {U"今天会上", 1}, {U"本次会议", 1}, {U"这次会议", 1},
      {U"本次", 1}, {U"这次", 1}, {U"首先", 1}, {U"先", 1}, {U"主要", 1}, {U"下面", 1}, {U"接下来", 1}, {U"我们", 1},
      {U"咱们", 1}, {U"大家", 1}, {U"简单", 1}, {U"来", 1}, {U"就", 1}, {U"再", 1}, {U"一起", 1}, {U"会上", 1},
      {U"hi everyone", 2}, {U"hello everyone", 2}, {U"hi all", 2}, {U"let's", 1}, {U"let us", 1}, {U"today", 1},
      {U"first", 1}, {U"first of all", 1}, {U"now", 1}, {U"we'll", 1}, {U"we will", 1}, {U"we're going to", 1},
      {U"quickly", 1}, {U"morning all", 2}, {U"morning", 2}, {U"各位老师", 2}, {U"各位", 2}, {U"ok so", 1}, {U"so", 1},
      {U"quick", 1},
  };
  // clang-format on
  return lex;
}

const Lexicon& flow_verbs() {
  // clang-format off
  static const Lexicon lex{
      {U"过一下", 1}, {U"过一遍", 1}, {U"过下", 1}, {U"对一下", 1}, {U"讨论", 1}, {U"聊", 1}, {U"看一下", 1}, {U"看看", 1},
      {U"同步一下", 1}, {U"回顾", 1}, {U"介绍", 1}, {U"说一下", 1}, {U"讲一下", 1}, {U"开始", 2}, {U"碰一下", 1},
      {U"串一下", 1}, {U"进入", 1}, {U"go over", 1}, {U"go through", 1}, {U"start", 2}, {U"begin", 2}, {U"start with", 1}, {U"begin with", 1},
      {U"get started", 1}, {U"review 一下", 1}, {U"review一下", 1},
      {U"sync 一下", 1}, {U"sync一下", 1}, {U"sync on", 1}, {U"开个短会", 1}, {U"开个会", 1},
      {U"说一下", 1}, {U"go through", 1},
      {U"kick off", 1}, {U"move on", 1}, {U"recap", 1}, {U"walk through", 1}, {U"discuss", 1}, {U"talk about", 1},
  };
  // clang-format on
  return lex;
}

}  // namespace

bool is_meeting_flow(const Doc& doc, Span clause) {
  std::size_t i = clause.start;
  bool framed = false;
  for (int guard = 0; guard < 10 && i < clause.end; ++guard) {
    while (i < clause.end && (is_space(doc.text[i]) || is_punct(doc.text[i]))) ++i;
    if (const LexHit v = flow_verbs().match_at(doc.lower, i); v && framed && i + v.length <= clause.end) {
      if (v.tag == 1) return true;
      // "我们开始吧" opens the meeting; "我们开始迁移数据库" is work.
      std::size_t after = i + v.length;
      while (after < clause.end && (is_punct(doc.text[after]) || is_space(doc.text[after]) ||
                                    doc.text[after] == U'吧' || doc.text[after] == U'了')) {
        ++after;
      }
      return after >= clause.end;
    }
    LexHit h = frame_words().match_at(doc.lower, i);
    if (!h && framed) {  // "我们数学组今天说一下…"
      if (const std::size_t unit = unit_name_length(doc.text, i)) h = LexHit{unit, 0};
    }
    if (h) {
      framed = framed || h.tag == 1;
    } else {
      h = words::fillers().match_at(doc.lower, i);
      if (!h) h = words::replies().match_at(doc.lower, i);
      if (!h) h = words::connectors().match_at(doc.lower, i);
    }
    if (!h || i + h.length > clause.end) return false;
    i += h.length;
  }
  return false;
}

}  // namespace tessaly::analysis

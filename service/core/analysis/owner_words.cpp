#include "analysis/owner_words.hpp"

#include "analysis/words.hpp"

namespace tessaly::analysis::owner_words {

const Lexicon& first_person() {
  // Tag 1: a promise; tag 2: first person doing something.
  // clang-format off
  static const Lexicon lex{
      {U"我来", 1}, {U"我负责", 1}, {U"我这边", 1}, {U"我会", 1}, {U"我去", 1}, {U"我先", 2}, {U"我再", 2}, {U"我要", 2}, {U"我把", 2},
      {U"我可以", 1}, {U"我尽快", 1}, {U"我马上", 1}, {U"我今天", 2}, {U"我明天", 2}, {U"我下周", 2}, {U"我本周", 2}, {U"我周", 2},
      {U"我负责的", 2}, {U"我跟进", 1}, {U"我牵头", 1}, {U"我和", 2}, {U"我重新", 2}, {U"我也", 2}, {U"我继续", 2}, {U"我抓紧", 1}, {U"我晚点", 1}, {U"我回头", 1}, {U"我下来", 1}, {U"i'll", 1},
      {U"i will", 1}, {U"i'm going to", 1}, {U"i am going to", 1}, {U"i can", 1}, {U"let me", 1}, {U"i need to", 2},
      {U"i have to", 2}, {U"i'm going", 1}, {U"i must", 2},
  };
  // clang-format on
  return lex;
}

// After a name at a clause start: what makes it the subject of a task.
const Lexicon& after_subject() {
  // clang-format off
  static const Lexicon lex{{
      {U"来", 1}, {U"会", 1}, {U"这边", 1}, {U"那边", 1}, {U"去", 1}, {U" will", 1},
      {U"'ll", 1}, {U" to ", 1}, {U" is going to", 1}, {U" needs to", 2}, {U" should", 2}, {U" can", 2},
      {U" please", 2}, {U", please", 2}, {U" must", 2}, {U" has to", 2}, {U" owns", 1},
  }, words::responsibility_verbs(), 1};
  // clang-format on
  return lex;
}

// Words before a name that hand it the task. Tag 1: 由 (a following 负责/来 belongs to the phrase).
const Lexicon& assigners() {
  // clang-format off
  static const Lexicon lex{
      {U"由", 1}, {U"交给", 2}, {U"要求", 2}, {U"叫", 2}, {U"派", 2}, {U"委托", 2}, {U"拜托", 2}, {U"请", 2}, {U"麻烦", 2}, {U"让", 2}, {U"安排", 2}, {U"指派", 2}, {U"负责人：", 2}, {U"负责人:", 2}, {U"责任人：", 2}, {U"责任人:", 2}, {U"责任人", 2}, {U"执行人：", 2},
      {U"跟进人：", 2}, {U"对接人：", 2},
      {U"负责人", 2}, {U"owner: ", 2}, {U"owner:", 2}, {U"assigned to ", 2}, {U"ask ", 2}, {U"asked ", 2},
      {U"assign to ", 2}, {U"owner ", 2},
  };
  // clang-format on
  return lex;
}

const Lexicon& phrase_tail() {
  // clang-format off
  static const Lexicon lex{{
      {U"来", 1}, {U"这边", 1}, {U"会", 1}, {U"去", 1}, {U"you", 1},
  }, words::responsibility_verbs(), 1};
  // clang-format on
  return lex;
}

}  // namespace tessaly::analysis::owner_words

#include "analysis/titles.hpp"

#include <algorithm>

#include "analysis/lexicon.hpp"
#include "analysis/title_order.hpp"
#include "analysis/words.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis {
namespace {

const Lexicon& openers() {
  // clang-format off
  static const Lexicon lex{
      {U"需要", 1}, {U"要", 1}, {U"必须", 1}, {U"记得", 1}, {U"请", 1}, {U"麻烦", 1}, {U"帮忙", 1}, {U"帮我", 1}, {U"帮", 1},
      {U"会把", 1}, {U"会在", 1}, {U"将会", 1}, {U"todo", 1}, {U"to do", 1}, {U"to-do", 1}, {U"待办", 1}, {U"行动项", 1},
      {U"action item", 1}, {U"action", 1}, {U"ai", 1}, {U"need to", 1}, {U"needs to", 1}, {U"have to", 1},
      {U"has to", 1}, {U"should", 1}, {U"must", 1}, {U"going to", 1}, {U"to", 1}, {U"will", 1}, {U"please", 1},
      {U"can you", 1}, {U"could you", 1}, {U"make sure to", 1}, {U"remember to", 1}, {U"try to", 1}, {U"尽量", 1},
      {U"争取", 1}, {U"试着", 1}, {U"maybe", 1}, {U"perhaps", 1}, {U"可能", 1}, {U"也许", 1}, {U"我们", 1}, {U"大家", 1},
      {U"一起", 1}, {U"you", 1}, {U"你", 1}, {U"您", 1}, {U"probably", 1}, {U"会议决定", 1}, {U"会上决定", 1},
      {U"讨论决定", 1}, {U"经讨论", 1}, {U"决定", 1}, {U"的", 1},
  };
  // clang-format on
  return lex;
}

const Lexicon& trailing_particles() {
  // clang-format off
  static const Lexicon lex{
      {U"一下", 1}, {U"吧", 1}, {U"哈", 1}, {U"哦", 1}, {U"呢", 1}, {U"啊", 1}, {U"嗯", 1}, {U"了", 1}, {U"thanks", 1},
      {U"please", 1}, {U"for", 1}, {U"on", 1}, {U"by", 1}, {U"at", 1}, {U"to", 1}, {U"until", 1}, {U"before", 1},
  };
  // clang-format on
  return lex;
}

bool is_filler_anywhere(char32_t c) { return c == U'嗯' || c == U'呃' || c == U'啊'; }

bool is_open_bracket(char32_t c) { return c == U'（' || c == '(' || c == U'【' || c == '[' || c == U'「'; }
bool is_close_bracket(char32_t c) { return c == U'）' || c == ')' || c == U'】' || c == ']' || c == U'」'; }

std::u32string lowered(std::u32string_view s) {
  std::u32string out(s);
  for (char32_t& c : out) c = c == U'’' ? U'\'' : to_lower(c);
  return out;
}

// Removes leading openers (fillers, connectors, request words) and their separators, repeatedly.
void strip_openers(std::u32string& t) {
  const std::u32string low = lowered(t);
  std::size_t i = 0;
  for (int guard = 0; guard < 12; ++guard) {
    while (i < t.size() && (is_space(t[i]) || is_punct(t[i]))) ++i;
    LexHit h = words::fillers().match_at(low, i);
    if (!h) h = words::connectors().match_at(low, i);
    if (h && t[i] == U'把' && h.length == 1) break;  // the object follows: to_do_order reads it
    if (!h) h = openers().match_at(low, i);
    // A heading before its colon: "注意：准时开会".
    if (!h) {
      const LexHit w = words::heading_words().match_at(low, i);
      if (w && i + w.length < t.size() && (t[i + w.length] == U'：' || t[i + w.length] == ':')) h = w;
    }
    // A reply word only when set off: "行，整理" but not "行政".
    if (!h) {
      const LexHit r = words::replies().match_at(low, i);
      if (r && i + r.length < t.size() && (is_punct(t[i + r.length]) || is_space(t[i + r.length]))) h = r;
    }
    if (!h || i + h.length >= t.size()) break;
    i += h.length;
  }
  t.erase(0, i);
}

void strip_trailing(std::u32string& t) {
  const std::u32string low = lowered(t);
  std::size_t end = t.size();
  for (int guard = 0; guard < 8; ++guard) {
    while (end > 0 && (is_space(t[end - 1]) || (is_punct(t[end - 1]) && !is_close_bracket(t[end - 1])))) --end;
    const std::u32string_view view = std::u32string_view(low).substr(0, end);
    std::size_t cut = 0;
    for (std::size_t len = 1; len <= 6 && len < end; ++len) {
      const LexHit h = trailing_particles().match_at(view, end - len);
      if (h && h.length == len) {
        cut = len;
        break;
      }
    }
    if (cut == 0) break;
    end -= cut;
  }
  t.resize(end);
}

// "下次迭代大家每天更新任务状态": a group inside the title names nobody (but "我们的客户" stays).
void drop_group_subjects(std::u32string& t) {
  const std::u32string low = lowered(t);
  std::u32string out;
  out.reserve(t.size());
  const Lexicon& groups = words::group_subjects();
  for (std::size_t i = 0; i < t.size();) {
    const LexHit g = is_han(t[i]) ? groups.match_at(low, i) : LexHit{};
    const std::size_t after = i + g.length;
    if (g && g.tag == 1 && i > 0 && after < t.size() && t[after] != U'的' && !is_punct(t[after])) {
      i = after;
      continue;
    }
    out.push_back(t[i]);
    ++i;
  }
  t = std::move(out);
}

}  // namespace

std::string make_title(const Doc& doc, Span clause, const std::vector<Span>& cut, TitleForm form) {
  // Only the start of a run-on clause can make it into a title.
  clause.end = std::min(clause.end, clause.start + 8 * kTitleMax);
  std::u32string t;
  t.reserve(clause.size());
  bool gap = false;
  for (std::size_t i = clause.start; i < clause.end; ++i) {
    bool skip = false;
    for (const Span& c : cut) skip = skip || (i >= c.start && i < c.end);
    const char32_t ch = doc.text[i];
    if (skip || is_filler_anywhere(ch) || is_control(ch)) {
      gap = true;
      continue;
    }
    // Latin words on both sides of a removed phrase stay apart: "Send [Tom] the deck".
    if (gap && !t.empty() && is_word_char(t.back()) && is_word_char(ch)) t.push_back(' ');
    gap = false;
    // Empty brackets left where a removed word stood: "（P0）".
    if (is_close_bracket(ch) && !t.empty() && is_open_bracket(t.back())) {
      t.pop_back();
      continue;
    }
    if (is_space(ch) && (t.empty() || is_space(t.back()))) continue;
    // Separators doubled by a removal ("修复，，") collapse into one.
    if (is_clause_sep(ch) && !t.empty() && (is_clause_sep(t.back()) || is_space(t.back()))) continue;
    t.push_back(is_space(ch) ? U' ' : ch);
  }
  strip_openers(t);
  drop_group_subjects(t);
  if (form == TitleForm::kToDo) to_do_order(t);
  strip_trailing(t);
  std::size_t lead = 0;
  while (lead < t.size() && (is_space(t[lead]) || (is_punct(t[lead]) && !is_open_bracket(t[lead])))) ++lead;
  t.erase(0, lead);
  if (t.size() > kTitleMax) {
    t.resize(kTitleMax);
    strip_trailing(t);
  }
  // English titles start with a capital; a Chinese title keeps "bug" as written.
  if (!t.empty() && t.front() >= 'a' && t.front() <= 'z' && std::none_of(t.begin(), t.end(), is_han)) {
    t.front() = static_cast<char32_t>(t.front() - 32);
  }
  return utf8::encode(t);
}

}  // namespace tessaly::analysis

#include "analysis/item_tails.hpp"

#include <algorithm>
#include <string>

#include "analysis/candidate_values.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/task_shapes.hpp"
#include "analysis/words.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis {
namespace {

// Titles left when a clause says nothing but who, when or how urgent ("由综合科负责，今天下班前完成" → "完成").
const Lexicon& bare_work() {
  // clang-format off
  static const Lexicon lex{
      {U"完成", 1}, {U"负责", 1}, {U"处理", 1}, {U"落实", 1}, {U"跟进", 1}, {U"办理", 1}, {U"执行", 1},
      {U"优先处理", 1}, {U"deadline", 1}, {U"to", 1}, {U"works", 1}, {U"works.)", 1},
      {U"due", 1}, {U"owner", 1},
  };
  // clang-format on
  return lex;
}

// Words pointing back at the work just named ("这个", "该管段", "it", "they").
const Lexicon& back_references() {
  // clang-format off
  static const Lexicon lex{
      {U"这个", 1}, {U"此事", 1}, {U"这件事", 1}, {U"这项", 1}, {U"该", 1}, {U"此项", 1}, {U"this", 1}, {U"it", 1},
      {U"they", 1}, {U"them", 1}, {U"these", 1},
  };
  // clang-format on
  return lex;
}

// A relayed word from above ("冉总要求…", "殷厂长特别交代…") about the work the item already names.
const Lexicon& relay_verbs() {
  // clang-format off
  static const Lexicon lex{
      {U"要求", 1}, {U"交代", 1}, {U"特别交代", 1}, {U"强调", 1}, {U"指示", 1}, {U"提醒", 1}, {U"希望", 1},
      {U"特别强调", 1},
  };
  // clang-format on
  return lex;
}

std::size_t skip_spaces(const Doc& doc, std::size_t i, std::size_t end) {
  while (i < end && (is_space(doc.text[i]) || is_punct(doc.text[i]))) ++i;
  return i;
}

bool bare_title(const std::string& title) {
  const auto t = utf8::decode(title);
  if (!t) return false;
  std::u32string lower = *t;
  for (char32_t& c : lower) c = to_lower(c);
  if (lower.size() <= 2) return true;
  const LexHit h = bare_work().match_at(lower, 0);
  return h && h.tag != 0 && h.length == lower.size();
}

bool is_tail(const Doc& doc, const Found& f, const Found& g) {
  const Span ev{static_cast<std::size_t>(g.task.evidence_start), static_cast<std::size_t>(g.task.evidence_end)};
  if (ev.empty() || ev.end > doc.text.size()) return false;
  const std::size_t start = skip_spaces(doc, ev.start, ev.end);
  if (start >= ev.end) return false;
  // "刘姐你把对账单发给他们 鑫达那家我亲自去催": a second owner's work, however short, is a task of its own.
  const bool other_owner =
      g.taken_on && f.owner && g.owner && !f.owner->empty() && !g.owner->empty() && *f.owner != *g.owner;
  if (bare_title(g.task.title) && !other_owner) return true;
  // "由秩序部负责，林可配合通知业主" after work nobody was named for.
  if (!f.owner && g.owner && doc.text[start] == U'由') return true;
  // "Urgent, the auditors flagged them", "务必优先处理".
  // "有时间的话顺便把压测脚本也更新一下" names work of its own in its own time: no remark on the task before.
  if (const LexHit p = words::priorities().match_at(doc.lower, start);
      p && p.tag != 0 &&
      !(low_key_condition(doc, Span{start, std::min(ev.end, start + p.length)}) && utf8::length(g.task.title) > 2))
    return true;
  const bool urgent_or_not = g.task.priority != domain::TaskPriority::medium;
  if (urgent_or_not && back_references().find(doc.lower, Span{start, std::min(ev.end, start + 12)})) return true;
  // "冉总要求务必在下周五前报审": the one asking owns nothing when the item already names its owner.
  if (f.owner && g.owner && !g.owner->empty() && doc.text.compare(start, g.owner->size(), *g.owner) == 0 &&
      relay_verbs().match_at(doc.lower, start + g.owner->size())) {
    return true;
  }
  return false;
}

}  // namespace

void join_item_tails(const Doc& doc, std::vector<Found>& out, std::size_t first) {
  if (out.size() < first + 2) return;
  std::size_t kept = first;
  for (std::size_t k = first + 1; k < out.size(); ++k) {
    Found& f = out[kept];
    Found& g = out[k];
    if (g.block != f.block || g.task.evidence_start < f.task.evidence_end || !is_tail(doc, f, g)) {
      if (++kept != k) out[kept] = std::move(g);
      continue;
    }
    if (!f.owner && g.owner) {
      f.owner = g.owner;
      f.task.assignee_name = g.task.assignee_name;
      f.asked = g.asked;
      f.open = g.open;
    }
    take_due_if_none(f.task, g.task);
    take_marked_priority(f.task, g.task);
    f.task.confidence = std::max(f.task.confidence, g.task.confidence);
    f.task.evidence_end = g.task.evidence_end;
    f.task.evidence_quote = utf8::encode(
        std::u32string_view(doc.text).substr(static_cast<std::size_t>(f.task.evidence_start),
                                             static_cast<std::size_t>(f.task.evidence_end - f.task.evidence_start)));
  }
  out.resize(kept + 1);
}

}  // namespace tessaly::analysis

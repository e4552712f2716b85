#include "analysis/follow_ons.hpp"

#include <algorithm>
#include <numeric>

#include "analysis/candidate_values.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/task_rules.hpp"
#include "analysis/task_shapes.hpp"
#include "analysis/turns.hpp"
#include "analysis/words.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis {
namespace {

constexpr std::size_t kOpening = 12;       // how far into an answer its hand-out may start ("等不了 这个你…")
constexpr std::size_t kLongestLabel = 24;  // "(Marisol Ortega: …": a name before the colon

// Words that point back to what was just said.
const Lexicon& back_references() {
  // clang-format off
  static const Lexicon lex{
      {U"这个", 1}, {U"这件事", 1}, {U"这事", 1}, {U"此事", 1}, {U"此项", 1}, {U"该", 1}, {U"这块", 1}, {U"这项", 1},
      {U"this", 1}, {U"it", 1}, {U"that", 1}, {U"they", 1}, {U"them", 1},
  };
  // clang-format on
  return lex;
}

// Verbs that hand over the work just named without naming any of their own.
const Lexicon& handover_verbs() {
  // clang-format off
  static const Lexicon lex{
      {U"负责", 1}, {U"牵头", 1}, {U"主责", 1}, {U"跟进", 1}, {U"来跟", 1}, {U"来弄", 1}, {U"来做", 1}, {U"来办", 1},
      {U"落实", 1}, {U"来负责", 1}, {U"来牵头", 1}, {U"去办", 1},
  };
  // clang-format on
  return lex;
}

std::size_t skip_spaces(const Doc& doc, std::size_t p, std::size_t end) {
  while (p < end && (is_space(doc.text[p]) || is_punct(doc.text[p]))) ++p;
  return p;
}

Span evidence_of(const Found& f) {
  return Span{static_cast<std::size_t>(f.task.evidence_start), static_cast<std::size_t>(f.task.evidence_end)};
}

// "由综合科负责，…", "佳佳你负责，…": the owner named, then a verb that hands over, and the clause ends.
bool hands_over(const Doc& doc, const Found& g) {
  if (!g.owner || g.owner->empty()) return false;
  const Span ev = evidence_of(g);
  std::size_t p = skip_spaces(doc, ev.start, ev.end);
  if (p < ev.end && (doc.text[p] == U'由' || doc.text[p] == U'请')) ++p;
  if (!starts_with_at(doc.text, p, *g.owner)) return false;
  p += g.owner->size();
  for (const std::u32string_view filler : {U"你", U"这边", U"那边"}) {
    if (starts_with_at(doc.text, p, filler)) p += filler.size();
  }
  const LexHit verb = handover_verbs().match_at(doc.lower, p);
  if (!verb) return false;
  p += verb.length;
  if (p < ev.end && doc.text[p] == U'吧') ++p;
  return p >= ev.end || is_clause_sep(doc.text[p]) || is_sentence_end(doc.text[p]) || is_space(doc.text[p]);
}

// "务必优先处理" after the task, "Urgent, the claim window closes Friday", "They sign tomorrow and it is urgent":
// urgency (or its absence) said of the task just named, by nobody new.
bool remarks_on_priority(const Doc& doc, const Found& f, const Found& g) {
  if (g.task.priority == domain::TaskPriority::medium) return false;
  if (g.owner && !g.owner->empty() && g.owner != f.owner) return false;
  const Span ev = evidence_of(g);
  const std::size_t p = skip_spaces(doc, ev.start, ev.end);
  if (const LexHit cue = words::priorities().match_at(doc.lower, p)) {
    // "有时间的话顺便把压测脚本也更新一下": work of its own, in its own time.
    const bool own_work = low_key_condition(doc, Span{p, p + cue.length}) && utf8::length(g.task.title) > 2;
    if (!own_work) return true;
  }
  // "品牌方在催，比较急": a reason that ends on the cue.
  const PriorityFind said = find_priority(doc, ev);
  if (!said.words.empty() && said.words.back().end >= ev.end) return true;
  return static_cast<bool>(back_references().find(doc.lower, ev));
}

// "这个你来做吧…": the work is the one just named.
bool points_back(const Doc& doc, const Found& f, const Found& g) {
  if (g.owner && f.owner && !g.owner->empty() && g.owner != f.owner) return false;
  const Span ev = evidence_of(g);
  const std::size_t p = skip_spaces(doc, ev.start, ev.end);
  const LexHit h = back_references().match_at(doc.lower, p);
  return h && is_han(doc.text[p]);
}

// "我补充一下 二号线的急停按钮坏了…", "我这边说个事…": a turn that opens by announcing a report.
bool opens_as_report(const Doc& doc, const Found& f) {
  // clang-format off
  static const Lexicon openers{
      {U"我补充一下", 1}, {U"补充一下", 1}, {U"我说一下", 1}, {U"我说个事", 1}, {U"说个事", 1}, {U"我这边说个事", 1},
      {U"我反映一下", 1}, {U"反映一下", 1}, {U"我提一下", 1}, {U"提个事", 1}, {U"我汇报一下", 1},
  };
  // clang-format on
  const Span ev = evidence_of(f);
  const std::size_t p = skip_spaces(doc, ev.start, ev.end);
  return static_cast<bool>(openers.match_at(doc.lower, p));
}

// "那这个…", "这个你…", "等不了 这个…": an answer that opens on the matter just raised.
bool points_at_matter(const Doc& doc, Span opening) {
  std::size_t p = skip_spaces(doc, opening.start, opening.end);
  if (const LexHit filler = words::fillers().match_at(doc.lower, p))
    p = skip_spaces(doc, p + filler.length, opening.end);
  if (p < opening.end && doc.text[p] == U'那' && !starts_with_at(doc.text, p, U"那边")) return true;
  for (std::size_t i = p; i < opening.end; ++i) {
    const LexHit h = back_references().match_at(doc.lower, i);
    if (h && is_han(doc.text[i])) return true;
  }
  return false;
}

// "…by Monday? (Marisol: yes, Monday works.)": minutes put the answer in brackets after the request.
bool answers_in_brackets(const Doc& doc, const Found& g) {
  const Span ev = evidence_of(g);
  if (ev.empty() || (doc.text[ev.start] != '(' && doc.text[ev.start] != U'（')) return false;
  for (std::size_t i = ev.start + 1; i < ev.end && i <= ev.start + kLongestLabel; ++i) {
    if (doc.text[i] == ':' || doc.text[i] == U'：') return opens_with_acceptance(doc, Span{i + 1, ev.end});
  }
  return false;
}

void join(const Doc& doc, Found& f, const Found& g) {
  f.task.evidence_end = std::max(f.task.evidence_end, g.task.evidence_end);
  f.task.evidence_quote = utf8::encode(
      std::u32string_view(doc.text).substr(static_cast<std::size_t>(f.task.evidence_start),
                                           static_cast<std::size_t>(f.task.evidence_end - f.task.evidence_start)));
  if ((!f.owner || f.owner->empty()) && g.owner && !g.owner->empty()) {
    f.owner = g.owner;
    f.task.assignee_name = g.task.assignee_name;
    f.asked = g.asked;
    f.open = g.open;
  } else if (!f.owner || f.owner->empty()) {
    f.open = f.open || g.open;
  }
  take_due_if_none(f.task, g.task);
  take_marked_priority(f.task, g.task);
  f.task.confidence = std::max(f.task.confidence, g.task.confidence);
}

}  // namespace

void join_follow_ons(const Doc& doc, std::vector<Found>& found) {
  std::vector<Found> kept;
  kept.reserve(found.size());
  for (Found& g : found) {
    if (!kept.empty()) {
      Found& f = kept.back();
      const bool after = f.block == g.block && g.task.evidence_start >= f.task.evidence_end;
      if (after && ((hands_over(doc, g) && (!f.owner || f.owner->empty())) || remarks_on_priority(doc, f, g) ||
                    points_back(doc, f, g) || answers_in_brackets(doc, g))) {
        join(doc, f, g);
        continue;
      }
    }
    kept.push_back(std::move(g));
  }
  found = std::move(kept);
}

void join_raised_matters(const Doc& doc, const Segmentation& seg, const Roster& roster, std::vector<Found>& found) {
  std::vector<bool> joined(found.size(), false);
  for (std::size_t k = 0; k + 1 < found.size(); ++k) {
    const Found& f = found[k];
    Found& g = found[k + 1];
    if (!(f.raises || opens_as_report(doc, f)) || f.block >= seg.blocks.size() || g.block != f.block + 1) continue;
    const Block& asker = seg.blocks[f.block];
    const Block& answer = seg.blocks[g.block];
    if (!asker.speaker || !answer.speaker || *asker.speaker == *answer.speaker || !(g.asked || g.open)) continue;
    // The answer hands the work out as it opens, not after a matter of its own.
    const std::size_t body = skip_spaces(doc, std::min(answer.body, answer.span.end), answer.span.end);
    if (static_cast<std::size_t>(g.task.evidence_start) > body + kOpening) continue;
    const bool put_to_them = f.asked && f.owner && roster.resolve(*f.owner) == roster.resolve(*answer.speaker);
    if (!put_to_them && !points_at_matter(doc, Span{body, std::min(answer.span.end, body + kOpening)})) continue;
    // "好的马上整理": an answer to nobody by name that accepts takes the work on; it hands nothing out.
    if (!g.asked && opens_with_acceptance(doc, Span{body, answer.span.end})) continue;
    g.task.evidence_start = f.task.evidence_start;
    g.task.evidence_quote = utf8::encode(
        std::u32string_view(doc.text).substr(static_cast<std::size_t>(g.task.evidence_start),
                                             static_cast<std::size_t>(g.task.evidence_end - g.task.evidence_start)));
    take_due_if_none(g.task, f.task);  // "客户说周五之前要看到质检报告" / "那这个 小温你跟一下"
    if (f.task.priority == domain::TaskPriority::high) g.task.priority = f.task.priority;
    joined[k] = true;
  }
  std::vector<Found> kept;
  kept.reserve(found.size());
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (!joined[k]) kept.push_back(std::move(found[k]));
  }
  found = std::move(kept);
}

void drop_tasks_found_twice(std::vector<Found>& found) {
  // Of tasks starting at the same place, the longer holds the shorter. The order is sorted by index: a Found
  // is heavy to move, and each is moved once, into kept.
  std::vector<std::size_t> order(found.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const Found& a = found[x];
    const Found& b = found[y];
    return a.task.evidence_start < b.task.evidence_start ||
           (a.task.evidence_start == b.task.evidence_start && a.task.evidence_end > b.task.evidence_end);
  });
  std::vector<Found> kept;
  kept.reserve(found.size());
  std::size_t widest = 0;  // in kept: the task reaching furthest so far
  for (const std::size_t k : order) {
    Found& g = found[k];
    // "小周你把报价单发给客户 物流那边我去催" / "好的": the answer spans the turn, but the speaker's own part
    // is still the speaker's task.
    const auto others = [](const Found& f, const Found& g) {
      return g.taken_on && f.block == g.block && f.owner && g.owner && !f.owner->empty() && !g.owner->empty() &&
             *f.owner != *g.owner;
    };
    if (!kept.empty() && g.task.evidence_end <= kept[widest].task.evidence_end && !others(kept[widest], g)) {
      Found& f = kept[widest];
      take_due_if_none(f.task, g.task);
      if (g.task.priority == domain::TaskPriority::high) f.task.priority = g.task.priority;
      continue;
    }
    kept.push_back(std::move(g));
    if (kept.size() == 1 || kept.back().task.evidence_end > kept[widest].task.evidence_end) widest = kept.size() - 1;
  }
  found = std::move(kept);
}

}  // namespace tessaly::analysis

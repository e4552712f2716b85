#include "analysis/urgency.hpp"

#include <algorithm>

#include "analysis/candidate_values.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/owner_words.hpp"
#include "analysis/task_rules.hpp"
#include "analysis/turns.hpp"

namespace tessaly::analysis {
namespace {

constexpr std::size_t kReplyOpening = 12;  // a reply takes the problem on in its first words

const Lexicon& pointers() {
  // What a remark about the task before it opens with, or says right before its cue ("这个优先处理", "it is urgent").
  // clang-format off
  static const Lexicon lex{
      {U"这个", 1}, {U"这件事", 1}, {U"这事", 1}, {U"这", 1}, {U"该", 1}, {U"此", 1}, {U"this is", 1}, {U"this's", 1},
      {U"it is", 1}, {U"it's", 1}, {U"that's", 1}, {U"that is", 1}, {U"this one is", 1},
  };
  // clang-format on
  return lex;
}

std::size_t words_at(const Doc& doc, std::size_t p, std::size_t end) {
  while (p < end && (is_space(doc.text[p]) || is_punct(doc.text[p]))) ++p;
  return p;
}

// "这个优先处理", "Urgent, the auditors flagged them", "This is a blocker…", "该管段为医院供水，务必优先处理".
bool remark_on_before(const Doc& doc, Span s, const PriorityFind& cues) {
  const std::size_t p = words_at(doc, s.start, s.end);
  if (pointers().match_at(doc.lower, p)) return true;
  for (const Span w : cues.words) {
    if (w.start == p) return true;  // it opens with the cue
    for (std::size_t back = 1; back <= 12 && back <= w.start - s.start; ++back) {
      const std::size_t q = w.start - back;
      if (const LexHit h = pointers().match_at(doc.lower, q); h) {
        std::size_t r = q + h.length;
        while (r < w.start && (doc.lower[r] == ' ' || doc.lower[r] == 'a' || doc.lower[r] == 'n')) ++r;
        if (r == w.start || (r + 1 == w.start && doc.lower[r] == ' ')) return true;
      }
    }
  }
  return false;
}

bool same_owner(const Found& a, const Found& b) { return !b.owner || (a.owner && *a.owner == *b.owner); }

}  // namespace

void carry_urgency(const Doc& doc, const Segmentation& seg, std::size_t from, std::vector<Found>& found) {
  std::vector<bool> drop(found.size(), false);
  for (std::size_t k = 1; k < found.size(); ++k) {
    Found& before = found[k - 1];
    const Found& remark = found[k];
    if (remark.block != before.block || remark.task.priority != domain::TaskPriority::high) continue;
    const Span s{static_cast<std::size_t>(remark.task.evidence_start),
                 static_cast<std::size_t>(remark.task.evidence_end)};
    const bool inside = remark.task.evidence_start >= before.task.evidence_start &&
                        remark.task.evidence_start < before.task.evidence_end;
    const PriorityFind cues = find_priority(doc, s);
    // Words inside the task's own evidence are about it, whoever they name ("客户那边催得很紧 务必按时").
    if (!inside && !(same_owner(before, remark) && remark_on_before(doc, s, cues))) continue;
    before.task.priority = domain::TaskPriority::high;
    // A remark with nothing of its own to do was only about the task before it.
    if (!remark.task.due_date || (before.task.due_date && *before.task.due_date == *remark.task.due_date))
      drop[k] = inside || pointers().match_at(doc.lower, words_at(doc, s.start, s.end)) ||
                (!cues.words.empty() && cues.words.front().start == words_at(doc, s.start, s.end));
  }
  // A problem raised with urgency and no task of its own, taken on at once by the next speaker.
  // Turns some task already reads (its own, or one its evidence spans) raised nothing new.
  std::vector<bool> has_task(seg.blocks.size(), false);
  for (const Found& f : found) {
    for (std::size_t bi = f.block; bi < seg.blocks.size(); ++bi) {
      if (seg.blocks[bi].span.start >= static_cast<std::size_t>(f.task.evidence_end)) break;
      has_task[bi] = true;
    }
  }
  for (Found& f : found) {
    if (f.block == 0 || f.block >= seg.blocks.size() || f.task.priority != domain::TaskPriority::medium) continue;
    const Block& b = seg.blocks[f.block];
    const Block& prev = seg.blocks[f.block - 1];
    if (prev.span.start < from || has_task[f.block - 1] || !b.speaker || !prev.speaker || *b.speaker == *prev.speaker)
      continue;
    const Span body{std::min(b.body, b.span.end), b.span.end};
    const std::size_t opening = words_at(doc, body.start, body.end);
    if (static_cast<std::size_t>(f.task.evidence_start) > opening + kReplyOpening) continue;
    const bool takes_on =
        opens_with_acceptance(doc, body) || static_cast<bool>(owner_words::first_person().find(
                                                doc.lower, Span{opening, std::min(body.end, opening + kReplyOpening)}));
    if (!takes_on) continue;
    const Span raised{std::min(prev.body, prev.span.end), prev.span.end};
    // "字幕这边的 blocker 是台本还没定稿": a stand-up's blocker names what holds the work up, not its urgency.
    static const Lexicon impediment{{U"blocker", 1}, {U"blocking", 1}, {U"blocked", 1}};
    if (find_priority(doc, raised).priority == "high" && !impediment.find(doc.lower, raised))
      f.task.priority = domain::TaskPriority::high;
  }
  std::size_t w = 0;
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (drop[k]) continue;
    if (w != k) found[w] = std::move(found[k]);
    ++w;
  }
  found.resize(w);
}

}  // namespace tessaly::analysis

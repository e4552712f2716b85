#include "analysis/exchange_tails.hpp"

#include <algorithm>

#include "analysis/candidate_values.hpp"
#include "analysis/owner_words.hpp"
#include "analysis/turn_close.hpp"
#include "analysis/turns.hpp"
#include "analysis/words.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis {
namespace {

constexpr std::size_t kTurnsAfter = 4;  // how long two people may go on settling one request

Span body_of(const Block& b) { return Span{std::min(b.body, b.span.end), b.span.end}; }

// The block holding a position, searched from `from` on.
std::size_t block_at(const Segmentation& seg, std::size_t from, std::size_t pos) {
  std::size_t bi = from;
  while (bi + 1 < seg.blocks.size() && seg.blocks[bi + 1].span.start <= pos) ++bi;
  return bi;
}

// "um I can but…", "嗯 那行…": a yes after the fillers of speech.
bool opens_with_yes(const Doc& doc, Span body) {
  std::size_t p = body.start;
  for (int guard = 0; guard < 3; ++guard) {
    while (p < body.end && (is_space(doc.text[p]) || is_punct(doc.text[p]))) ++p;
    if (doc.text[p] == U'那' && p + 1 < body.end && !starts_with_at(doc.text, p, U"那就")) {  // "那行", "那好"
      ++p;
      continue;
    }
    const LexHit h = words::fillers().match_at(doc.lower, p);
    if (!h || p + h.length >= body.end) break;
    p += h.length;
  }
  return opens_with_acceptance(doc, Span{p, body.end});
}

// "我下午排好…", "I'll send…": the speaker's own work.
bool says_first_person(const Doc& doc, Span s) {
  if (owner_words::first_person().find(doc.lower, s)) return true;
  const std::u32string_view text = std::u32string_view(doc.text).substr(s.start, s.size());
  for (std::size_t i = text.find(U'我'); i != std::u32string_view::npos; i = text.find(U'我', i + 1)) {
    if (i + 1 >= text.size() || text[i + 1] != U'们') return true;
  }
  return false;
}

// Whether the one who does it is named in the task's own words ("小武 节目单你来弄"), not only learnt from the
// answer.
bool names_owner(const Doc& doc, const Found& g) {
  if (g.asked) return true;
  if (!g.owner || g.owner->empty()) return false;
  const auto start = static_cast<std::size_t>(g.task.evidence_start);
  const auto end = static_cast<std::size_t>(g.task.evidence_end);
  return std::u32string_view(doc.text).substr(start, end - start).find(*g.owner) != std::u32string_view::npos;
}

// The people of one exchange, as the roster writes them.
struct Sides {
  std::u32string asker;
  std::u32string answerer;
  std::u32string owner;  // whom the request names
};

// Whether g, said in the exchange about f, only settles f: no one else's work, nothing new, and something that
// settles (a day, urgency, a yes or a push back). by_asker: g is in the asker's turn; after_answer: the turn
// before g's is the answerer's.
bool settles_only(const Doc& doc, const Segmentation& seg, const Roster& roster, const Sides& sides, const Found& f,
                  const Found& g, bool by_asker, bool after_answer) {
  if (g.owner && !g.owner->empty()) {
    const std::u32string who = roster.resolve(*g.owner);
    if (who != sides.owner && who != sides.answerer) return false;
  }
  if (adds_own_work(doc, g.task)) return false;
  // "各班班主任周三前报给我", "everyone please…": work handed to a group is a task of its own.
  const Span words{static_cast<std::size_t>(g.task.evidence_start), static_cast<std::size_t>(g.task.evidence_end)};
  if (words::universal_words().find(doc.lower, words) || words::group_subjects().find(doc.lower, words) ||
      std::u32string_view(doc.text).substr(words.start, words.size()).find(U'各') != std::u32string_view::npos) {
    return false;
  }
  // The asker's own promise ("值班表我下午排好发群里") is the asker's work, not the answer.
  if (by_asker && says_first_person(doc, Span{words.start, std::min(words.end, seg.blocks[g.block].span.end)})) {
    return false;
  }
  // Only a turn that answers what went before settles: a yes ("那行…", "I can but…"), a push back, or the
  // asker's word on the answer ("let's say by the 21st then", "那就抓紧催，最晚25号…").
  const Span body = body_of(seg.blocks[g.block]);
  const bool after_push_back = g.block > f.block + 1 && pushes_back(doc, body_of(seg.blocks[g.block - 1]));
  // The asker naming someone again ("小武 节目单你来弄") hands out more work, unless answering a push back.
  if (by_asker && names_owner(doc, g) && !after_push_back) return false;
  const bool yes = opens_with_yes(doc, body);
  const bool pushed = pushes_back(doc, body);
  const bool answers = yes || pushed || after_push_back || (by_asker && after_answer);
  return answers && (g.task.due_date || g.task.priority == domain::TaskPriority::high || yes || pushed);
}

void take_into(const Doc& doc, const Found& g, bool by_asker, Found& f) {
  TaskCandidate& t = f.task;
  const TaskCandidate& u = g.task;
  // The asker's last word, a later day, or a deadline the one asked names is the day agreed; an earlier day
  // the one asked names is only when they set about it.
  if (u.due_date && (!t.due_date || by_asker || u.due_is_limit ||
                     std::chrono::sys_days{*u.due_date} > std::chrono::sys_days{*t.due_date})) {
    t.due_date = u.due_date;
    t.due_granularity = u.due_granularity;
    t.due_is_limit = u.due_is_limit;
  }
  if (u.priority == domain::TaskPriority::high) t.priority = u.priority;
  if (u.evidence_end > t.evidence_end) {
    t.evidence_end = u.evidence_end;
    t.evidence_quote = utf8::encode(std::u32string_view(doc.text).substr(
        static_cast<std::size_t>(t.evidence_start), static_cast<std::size_t>(t.evidence_end - t.evidence_start)));
  }
}

}  // namespace

void absorb_exchange_tails(const Doc& doc, const Segmentation& seg, const Roster& roster, std::size_t until,
                           std::vector<Found>& found) {
  const auto& blocks = seg.blocks;
  std::vector<bool> absorbed(found.size(), false);
  // Each turn's speaker as the roster writes them, read once.
  std::vector<std::optional<std::u32string>> speaker_keys(blocks.size());
  std::vector<bool> keyed(blocks.size(), false);
  const auto speaker_of = [&](std::size_t bi) -> const std::optional<std::u32string>& {
    if (!keyed[bi]) {
      keyed[bi] = true;
      if (blocks[bi].speaker && !blocks[bi].speaker->empty()) speaker_keys[bi] = roster.resolve(*blocks[bi].speaker);
    }
    return speaker_keys[bi];
  };
  for (std::size_t k = 0; k < found.size(); ++k) {
    Found& f = found[k];
    // A request to a group or to nobody named has no one to settle it with.
    if (absorbed[k] || f.block + 1 >= blocks.size() || !f.owner || f.owner->empty()) continue;
    const std::size_t reached = block_at(
        seg, f.block, static_cast<std::size_t>(std::max<std::int64_t>(f.task.evidence_end - 1, f.task.evidence_start)));
    // A request to someone, or a task already agreed over turns (a volunteer's answer).
    if (!f.asked && reached == f.block) continue;
    const auto& asker = speaker_of(f.block);
    const auto& answerer = speaker_of(f.block + 1);
    if (!asker || !answerer || *answerer == *asker) continue;
    const Sides sides{*asker, *answerer, roster.resolve(*f.owner)};
    std::size_t next = k + 1;
    bool prev_answerer = false;
    for (std::size_t bi = f.block + 1; bi < blocks.size() && bi <= f.block + kTurnsAfter; ++bi) {
      const Block& b = blocks[bi];
      const auto& who = speaker_of(bi);
      if (b.span.start >= until || !who || (*who != sides.asker && *who != sides.answerer)) break;
      const bool by_asker = *who == sides.asker;
      if (bi > reached && (turn_moves_on(doc, body_of(b)) || closes_meeting(doc, body_of(b)))) break;
      while (next < found.size() && found[next].block < bi) ++next;
      bool kept_going = true;
      for (; next < found.size() && found[next].block == bi; ++next) {
        Found& g = found[next];
        if (absorbed[next]) continue;
        if (!settles_only(doc, seg, roster, sides, f, g, by_asker, prev_answerer)) {
          kept_going = false;  // new work: the exchange about f is over
          break;
        }
        take_into(doc, g, by_asker, f);
        absorbed[next] = true;
      }
      if (!kept_going) break;
      prev_answerer = !by_asker;
    }
  }
  std::vector<Found> kept;
  kept.reserve(found.size());
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (!absorbed[k]) kept.push_back(std::move(found[k]));
  }
  found = std::move(kept);
}

}  // namespace tessaly::analysis

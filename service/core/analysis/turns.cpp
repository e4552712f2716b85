#include "analysis/turns.hpp"

#include <algorithm>
#include <unordered_set>

#include "analysis/candidate_values.hpp"
#include "analysis/corrections.hpp"
#include "analysis/due_dates.hpp"
#include "analysis/english_owners.hpp"
#include "analysis/lexicon.hpp"
#include "analysis/names.hpp"
#include "analysis/owner_words.hpp"
#include "analysis/task_rules.hpp"
#include "analysis/titles.hpp"
#include "analysis/turn_close.hpp"
#include "analysis/unit_doers.hpp"
#include "analysis/volunteers.hpp"
#include "analysis/words.hpp"
#include "common/utf8.hpp"

namespace tessaly::analysis {
namespace {

constexpr std::size_t kTurnsAhead = 3;   // how far a reply may follow its request
constexpr std::size_t kShortReply = 64;  // a reply longer than this says something of its own
constexpr std::size_t kShortClose = 12;  // the asker's closing word ("可以", "那就周四吧")

const Lexicon& acceptances() {
  // clang-format off
  static const Lexicon lex{
      {U"好", 1}, {U"好的", 1}, {U"好嘞", 1}, {U"行", 1}, {U"可以", 1}, {U"没问题", 1}, {U"收到", 1}, {U"明白", 1},
      {U"了解", 1}, {U"嗯", 1}, {U"嗯嗯", 1}, {U"ok", 1}, {U"okay", 1}, {U"sure", 1}, {U"yes", 1}, {U"will do", 1},
      {U"got it", 1}, {U"on it", 1}, {U"noted", 1}, {U"sounds good", 1}, {U"fine", 1}, {U"agreed", 1}, {U"来不及", 2},
      {U"恐怕", 2}, {U"可能", 2}, {U"周", 2}, {U"明天", 2}, {U"后天", 2}, {U"那就", 1}, {U"就", 1}, {U"i can", 1},
      {U"can do", 1}, {U"of course", 1}, {U"absolutely", 1}, {U"no problem", 1}, {U"certainly", 1}, {U"yep", 1},
      {U"yeah", 1}, {U"没事", 1}, {U"放心", 1}, {U"安排", 1}, {U"👌", 1}, {U"👍", 1}, {U"1", 1},
  };
  // clang-format on
  return lex;
}

Span body_of(const Block& b) { return Span{std::min(b.body, b.span.end), b.span.end}; }

// Where the words of a turn start after spaces, fillers and marks.
std::size_t words_start(const Doc& doc, Span s) {
  std::size_t p = s.start;
  while (p < s.end && (is_space(doc.text[p]) || is_punct(doc.text[p]) || doc.text[p] == '@')) ++p;
  return p;
}

// "对", "好", "行", "可以": a turn that opens by agreeing with what was just said.
bool agrees(const Doc& doc, Span s) {
  const std::size_t p = words_start(doc, s);
  return static_cast<bool>(words::replies().match_at(doc.lower, p)) || opens_with_acceptance(doc, s);
}

// A reply that settles a request: an acceptance, or a short counter-offer with a date.
// An acceptance that goes on to something else ("嗯 还有 那个…") settles nothing.
bool moves_on(const Doc& doc, Span s) {
  static const Lexicon next{{U"还有", 1},   {U"另外", 1}, {U"然后", 1},      {U"接下来", 1},
                            {U"下一个", 1}, {U"next", 1}, {U"moving on", 1}, {U"another", 1}};
  std::size_t p = words_start(doc, s);
  if (const LexHit h = acceptances().match_at(doc.lower, p)) p += h.length;
  for (int guard = 0; guard < 4 && p < s.end; ++guard) {
    while (p < s.end && (is_space(doc.text[p]) || is_punct(doc.text[p]))) ++p;
    const LexHit f = words::fillers().match_at(doc.lower, p);
    if (!f) break;
    p += f.length;
  }
  // "next Wednesday is tight…" names a day; "next, the budget" moves on.
  const Date any{std::chrono::year{2000}, std::chrono::January, std::chrono::day{1}};
  return p < s.end && static_cast<bool>(next.match_at(doc.lower, p)) &&
         !detail::english_date_at(doc.lower, p, s.end, any) && !detail::chinese_date_at(doc.text, p, s.end, any);
}

bool settles(const Doc& doc, Span s, const std::vector<DuePhrase>& dates) {
  if (opens_with_acceptance(doc, s) && s.size() <= kShortReply && !moves_on(doc, s)) return true;
  // "next Wednesday is tight with the hearing on Monday could we say next Thursday": a counter-offer gives
  // its reason, so it may run longer.
  const std::size_t most = pushes_back(doc, s) ? 2 * kShortReply : kShortReply;
  return s.size() <= most && !dates.empty() && !moves_on(doc, s);
}

bool same_person(const Roster& roster, const std::optional<std::u32string>& a, const std::optional<std::u32string>& b) {
  return a && b && !a->empty() && roster.same_form(*a, *b);
}

std::size_t after_spaces(const Doc& doc, std::size_t p, std::size_t end) {
  while (p < end && is_space(doc.text[p])) ++p;
  return p;
}

bool reply_sets_about(const Doc& doc, std::size_t p, std::size_t end) {
  static const Lexicon lex{{U"就", 1},   {U"一早就", 1}, {U"一早", 1},     {U"马上", 1},  {U"先", 1},
                           {U"立刻", 1}, {U"立马", 1},   {U"一上班就", 1}, {U"一上班", 1}};
  const std::size_t q = after_spaces(doc, p, end);
  const LexHit h = lex.match_at(doc.lower, q);
  return h && q + h.length < end;
}

bool delivers_answer(const Doc& doc, std::size_t p, std::size_t end) {
  // clang-format off
  static const Lexicon lex{
      {U"回复你", 1}, {U"回复您", 1}, {U"答复你", 1}, {U"答复您", 1}, {U"给你答复", 1}, {U"给您答复", 1}, {U"回你", 1},
      {U"回您", 1}, {U"告诉你", 1}, {U"告诉您", 1}, {U"给你回话", 1}, {U"给您回话", 1}, {U"给你回复", 1},
      {U"给您回复", 1}, {U"回个话", 1}, {U"get back to you", 1}, {U"let you know", 1}, {U"come back to you", 1},
  };
  // clang-format on
  std::size_t q = after_spaces(doc, p, end);
  for (std::u32string_view w : {std::u32string_view(U"之前"), std::u32string_view(U"前"), std::u32string_view(U"再")}) {
    if (starts_with_at(doc.text, q, w)) q = after_spaces(doc, q + w.size(), end);
  }
  const LexHit h = lex.match_at(doc.lower, q);
  return h && q + h.length <= end;
}

// The day finally agreed in a reply: its last deadline, else its last date. A reply that only names an earlier
// day than the one asked says when the work starts ("好 我下午就打电话", "I'll call them this afternoon"); a
// deadline, a counter-offer ("周四要出差，明天行吗？") or a later day is the day agreed.
std::optional<DuePhrase> last_agreed(const Doc& doc, Span reply, const std::vector<DuePhrase>& dates,
                                     const TaskCandidate& t) {
  const bool offer = pushes_back(doc, reply);
  // "年底前收回来" answered "我下午就打": a day inside a month-long limit is when the work starts; inside a
  // week ("这周内" answered "周四下午吧") it is the day agreed.
  const bool day_asked = t.due_date && (t.due_granularity == domain::DueGranularity::day ||
                                        (t.due_is_limit && t.due_granularity == domain::DueGranularity::month));
  std::optional<DuePhrase> any;
  std::optional<DuePhrase> limit;
  for (const DuePhrase& d : dates) {
    if (!d.usable || d.start) continue;
    // "开标定在3月27号" after "开标前一周…": the event's day, from which the asked day was counted.
    if (d.event_day && t.due_date) continue;
    const bool earlier = t.due_date && std::chrono::sys_days{d.date} <= std::chrono::sys_days{*t.due_date};
    // "我明天一早就打电话催" against "这周内": when the one asked sets about it, not when it is done.
    if (earlier && t.due_is_limit && !offer && !d.deadline && reply_sets_about(doc, d.span.end, reply.end)) continue;
    // "明天回复你", "明天给你答复": the answer itself, promised for that day.
    const bool answers = delivers_answer(doc, d.span.end, reply.end);
    if (day_asked && !offer && !d.deadline && !answers &&
        std::chrono::sys_days{d.date} < std::chrono::sys_days{*t.due_date}) {
      continue;
    }
    any = d;
    if (d.deadline) limit = d;
  }
  // "这周内有点紧 下周三吧": a counter-offer names the rejected day first and the one offered last.
  if (offer) return any;
  if (limit) return day_within_week(dates, *limit);  // "这周内可以，周五给你"
  return any;
}

void set_due(const DuePhrase& d, TaskCandidate& t) {
  t.due_date = d.date;
  t.due_granularity = granularity_of(d.granularity);
  t.due_is_limit = d.deadline;
}

void take_cues(const Doc& doc, Span reply, TaskCandidate& t);

void apply_reply(const Doc& doc, Span reply, const std::vector<DuePhrase>& dates, TaskCandidate& t) {
  if (const auto agreed = last_agreed(doc, reply, dates, t)) set_due(*agreed, t);
  take_cues(doc, reply, t);
}

// The reply's urgency, and the evidence reaching through it.
void take_cues(const Doc& doc, Span reply, TaskCandidate& t) {
  const domain::TaskPriority said = priority_of(find_priority(doc, reply).priority);
  if (said == domain::TaskPriority::high ||
      (said == domain::TaskPriority::low && t.priority == domain::TaskPriority::medium))
    t.priority = said;
  const Span ev = evidence_span(doc, reply);
  if (!ev.empty() && static_cast<std::int64_t>(ev.end) > t.evidence_end) {
    t.evidence_end = static_cast<std::int64_t>(ev.end);
    t.evidence_quote = utf8::encode(std::u32string_view(doc.text).substr(
        static_cast<std::size_t>(t.evidence_start), static_cast<std::size_t>(t.evidence_end - t.evidence_start)));
  }
}

// The asker's turn b after a reply: its words up to new work of its own settle f's day and urgency
// (asker_close_kind); the tasks inside those words are absorbed.
CloseKind take_close(const Doc& doc, const Segmentation& seg, const Roster& roster, Date base,
                     const std::vector<std::size_t>& own_tasks, const Block& b, std::vector<Found>& found,
                     std::vector<bool>& absorbed, Found& f) {
  const Span body = body_of(b);
  Span close = body;
  // "actually wait no we need it before the demo on wednesday": a correction is a close however long, and the
  // work it restates is the same work.
  const bool withdraws = opens_with_withdrawal(doc, body);
  for (std::size_t j : own_tasks) {
    const Found& g = found[j];
    const auto start = static_cast<std::size_t>(g.task.evidence_start);
    // New work in the close ("好。小李，培训安排你周三前发我") is a request of its own.
    const bool own = (g.owner && !g.owner->empty() && !same_person(roster, g.owner, f.owner)) ||
                     (!withdraws && start > words_start(doc, body) + kShortClose);
    if (own) close.end = std::min(close.end, start);
  }
  close = trim(doc.text, close);
  const std::size_t longest = withdraws ? 2 * kShortReply : kShortReply;
  if (close.empty() || moves_on(doc, close) || close.size() > longest) return CloseKind::kNone;
  const auto close_dates = find_due_dates(doc.text, doc.lower, close, base, &seg.events);
  const CloseKind kind = asker_close_kind(doc, close, close_dates, f.task);
  if (kind == CloseKind::kNone) return kind;
  if (const auto day = close_day(kind, close_dates, f.task)) set_due(*day, f.task);
  take_cues(doc, close, f.task);
  for (std::size_t j : own_tasks) {
    if (static_cast<std::size_t>(found[j].task.evidence_start) < close.end) absorbed[j] = true;
  }
  return kind;
}

// "我来跟吧", "I'll take it": the answer to a call for a volunteer.
bool volunteers(const Doc& doc, Span s) {
  const std::size_t p = words_start(doc, s);
  // "I can take it": "i can" both accepts and promises; read as a promise first.
  if (const LexHit fp = owner_words::first_person().match_at(doc.lower, p); fp && fp.tag == 1) return true;
  std::size_t q = p;
  if (const LexHit h = acceptances().match_at(doc.lower, q); h && h.tag == 1) {
    q += h.length;
    while (q < s.end && (is_space(doc.text[q]) || is_punct(doc.text[q]))) ++q;
  }
  const LexHit fp = owner_words::first_person().match_at(doc.lower, q);
  if (fp && fp.tag == 1) return true;
  // "我 来 吧": a spoken transcript with a pause inside the words.
  if (q < s.end && doc.text[q] == U'我') {
    std::size_t r = q + 1;
    while (r < s.end && is_space(doc.text[r])) ++r;
    if (r < s.end &&
        (doc.text[r] == U'来' || starts_with_at(doc.text, r, U"负责") || starts_with_at(doc.text, r, U"可以")))
      return true;
  }
  return offers_to_take(doc, s);
}

// "另外…", "顺便…", "also…": work of its own, said on the way. Anywhere in its words: "我来整理，顺便把错误码也
// 补上" adds the error codes.
bool adds_work(const Doc& doc, const TaskCandidate& t) {
  const auto start = static_cast<std::size_t>(t.evidence_start);
  const auto end = static_cast<std::size_t>(t.evidence_end);
  // Tag 2: "顺手", "顺便" add work only with something more to do ("顺便把错误码也补上"); alone they say how
  // low-key the work is ("这个我们回头顺手换一下").
  static const Lexicon more{{U"另外", 1}, {U"还有", 1}, {U"顺便", 2},     {U"顺手", 2}, {U"同时", 1},
                            {U"再", 1},   {U"also", 1}, {U"and also", 1}, {U"plus", 1}};
  // "不能再拖了", "别再漏了": urging the same work on, not adding to it.
  static const Lexicon urging{{U"不能再", 1}, {U"不要再", 1}, {U"别再", 1}, {U"不可再", 1}};
  for (std::size_t p = start; p < end;) {
    const LexFound found = more.find(doc.lower, Span{p, end});
    if (!found) break;
    const std::size_t after = found.pos + found.hit.length;
    const bool urges = doc.lower[found.pos] == U'再' &&
                       ((found.pos >= start + 2 && urging.match_at(doc.lower, found.pos - 2).length == 3) ||
                        (found.pos >= start + 1 && urging.match_at(doc.lower, found.pos - 1).length == 2));
    if (found.hit.tag == 1 && !urges) return true;
    if (found.hit.tag == 2) {
      const std::u32string_view rest =
          std::u32string_view(doc.text).substr(after, std::min<std::size_t>(4, end - after));
      if (rest.find_first_of(U"把也再") != std::u32string_view::npos) return true;
    }
    p = after;
  }
  return words::priorities().match_at(doc.lower, start).tag == words::kLow;
}

// A reply's own "task" that only accepts ("我来弄", "马上处理掉", "I'll do it", "yeah end of the month should be
// fine"): no new work in it.
bool absorbable(const Doc& doc, const Found& f) {
  const TaskCandidate& t = f.task;
  const auto start = static_cast<std::size_t>(t.evidence_start);
  const auto end = static_cast<std::size_t>(t.evidence_end);
  const bool adds = adds_work(doc, t);
  // "I'll look at it first thing", "我来弄": the work is the request's, named by a pronoun or not at all.
  const std::string& q = t.evidence_quote;
  const bool pronoun = q.find(" it") != std::string::npos || q.find(" that") != std::string::npos ||
                       q.find(" this") != std::string::npos;
  // A promise of the one who answers ("sure, I'll have a draft by Monday") is the request taken on.
  const bool promise = static_cast<bool>(owner_words::first_person().find(doc.lower, Span{start, end}));
  return (utf8::length(t.title) <= 6 || pronoun || promise || f.raises) && !adds;
}

// Whether anyone speaks under the owner's name (transcripts often label speakers "发言人3" instead).
bool speaks(const Roster& roster, const std::unordered_set<std::u32string>& speakers,
            const std::optional<std::u32string>& who) {
  return who && speakers.contains(roster.resolve(*who));
}

}  // namespace

bool opens_with_acceptance(const Doc& doc, Span s) {
  const LexHit h = acceptances().match_at(doc.lower, words_start(doc, s));
  return h && h.tag == 1;
}

bool turn_moves_on(const Doc& doc, Span s) { return moves_on(doc, s); }

bool adds_own_work(const Doc& doc, const TaskCandidate& t) { return adds_work(doc, t); }

void merge_turns(const Doc& doc, const Segmentation& seg, const Roster& roster, Date base, std::size_t until,
                 const std::vector<OpenAsk>& asks, std::vector<Found>& found) {
  const auto& blocks = seg.blocks;
  std::vector<bool> absorbed(found.size(), false);
  std::unordered_set<std::u32string> speakers;
  for (const Block& b : blocks) {
    if (b.speaker) speakers.insert(roster.resolve(*b.speaker));
  }
  // Tasks by block, so that a reply's own tasks are found without a scan.
  std::vector<std::vector<std::size_t>> by_block(blocks.size());
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (found[k].block < blocks.size()) by_block[found[k].block].push_back(k);
  }

  for (std::size_t k = 0; k < found.size(); ++k) {
    Found& f = found[k];
    if (absorbed[k] || !(f.asked || f.open) || f.block >= blocks.size()) continue;
    const auto& asker = blocks[f.block].speaker;
    bool replied = false;
    bool countered = false;  // the asker pushed back: the one asked, accepting, takes the new day
    for (std::size_t bi = f.block + 1;
         bi < blocks.size() && bi <= f.block + kTurnsAhead && blocks[bi].span.start < until; ++bi) {
      const Block& b = blocks[bi];
      if (!b.speaker) break;
      const Span body = body_of(b);
      // The one asked answers; right after a request, an accepting turn by anyone but the asker is that
      // answer too (transcripts name speakers "发言人3", not as the request named them).
      // Further on, a turn that accepts and takes it on ("好的高老师，我来安排") answers too.
      const bool next_accepts =
          !same_person(roster, b.speaker, asker) &&
          ((bi == f.block + 1 && (opens_with_acceptance(doc, body) || f.open || !speaks(roster, speakers, f.owner))) ||
           (opens_with_acceptance(doc, body) && volunteers(doc, body)));
      if (f.open && !next_accepts) break;
      if (same_person(roster, b.speaker, f.owner) || next_accepts) {
        // The reply settles up to its first task of its own ("好的。另外接口文档我这边下周三前整理出来").
        Span settle = body;
        // A task the reply hands to a third person ("陈静负责整理纪要") is a request of its own, never the answer.
        // A reply that opens by accepting ("好的常经理，下午三点前发您") takes the work on itself.
        const bool accepts = opens_with_acceptance(doc, body);
        const auto hands_on = [&](const Found& g) {
          return !accepts && g.asked && !same_person(roster, g.owner, b.speaker) &&
                 !same_person(roster, g.owner, f.owner);
        };
        // "必须 今天 修好" / "对 这个 总务科 马上 去 修": a request to nobody by name that the next turn, agreeing,
        // hands to someone is that one's task; so is one that the person asked hands on ("那这个 小俞你盯一下").
        // Only a short answer right after the request: a longer turn moves on to its own business.
        const bool asked_one =
            !f.open && bi == f.block + 1 && body.size() <= kShortReply && same_person(roster, b.speaker, f.owner);
        if (((f.open && agrees(doc, body)) || asked_one) && !by_block[bi].empty()) {
          Found& g = found[by_block[bi].front()];
          // "好的。另外请赵六整理纪要": work of its own, said after accepting, is handed on by nobody.
          const bool handed = asked_one ? g.asked && !same_person(roster, g.owner, b.speaker) &&
                                              !same_person(roster, g.owner, f.owner) && !moves_on(doc, body) &&
                                              !adds_work(doc, g.task)
                                        : hands_on(g);
          if (handed && g.owner &&
              static_cast<std::size_t>(g.task.evidence_start) <= words_start(doc, body) + kShortClose) {
            f.owner = g.owner;
            f.task.assignee_name = g.task.assignee_name;
            f.open = false;
            apply_reply(doc, body, find_due_dates(doc.text, doc.lower, body, base, &seg.events), f.task);
            if (asked_one && g.task.due_date) {  // the day is the one said with the work handed on
              f.task.due_date = g.task.due_date;
              f.task.due_granularity = g.task.due_granularity;
              f.task.due_is_limit = g.task.due_is_limit;
            }
            if (g.task.priority == domain::TaskPriority::high) f.task.priority = g.task.priority;
            absorbed[by_block[bi].front()] = true;
            replied = true;
            break;
          }
        }
        // "可以 我在公众号发个招募 这周五之前发出去": accepting, the one who answers says how they take it on.
        // "could somebody tidy up the shared drive" / "I'll have a go at it": a volunteer's promise is the answer.
        const bool volunteered = f.open && bi == f.block + 1 && volunteers(doc, body) && refers_back(doc.lower, body);
        const auto takes_on = [&](std::size_t j) {
          return (accepts || volunteered) && j == by_block[bi].front() &&
                 same_person(roster, found[j].owner, b.speaker) && !adds_work(doc, found[j].task);
        };
        for (std::size_t j : by_block[bi]) {
          if (hands_on(found[j]) || !(absorbable(doc, found[j]) || takes_on(j))) {
            settle.end = std::min(settle.end, static_cast<std::size_t>(found[j].task.evidence_start));
          }
        }
        settle = trim(doc.text, settle);
        if (settle.empty()) break;
        const auto settle_dates = find_due_dates(doc.text, doc.lower, settle, base, &seg.events);
        // "done already, sent it this morning": nothing is left to do.
        if (same_person(roster, b.speaker, f.owner) && is_done_or_cancelled(doc, settle) &&
            !opens_with_acceptance(doc, settle)) {
          absorbed[k] = true;
          break;
        }
        if (!settles(doc, settle, settle_dates) && !(countered && opens_with_acceptance(doc, settle)) && !volunteered) {
          break;
        }
        // "麻烦家委会帮忙采购" / "好的，我来安排": a person who takes on what a group was asked owns it.
        if (!same_person(roster, b.speaker, f.owner) && volunteers(doc, body) && f.owner &&
            !is_generic_label(*b.speaker) && unit_name_length(*f.owner, 0) == f.owner->size()) {
          f.owner = roster.resolve(*b.speaker);
          f.task.assignee_name = utf8::encode(*f.owner);
        }
        if (f.open) {  // "那你下周一之前把报表出一下" / "下周一有点赶，下周二可以吗": the one who answers
          // "行 这个我们工程部回头换一下": or the unit the answer speaks for.
          const Span unit = replier_unit(doc, settle);
          f.owner = unit.empty() ? roster.resolve(*b.speaker)
                                 : std::u32string(std::u32string_view(doc.text).substr(unit.start, unit.size()));
          f.task.assignee_name = utf8::encode(*f.owner);
          f.open = false;
        }
        apply_reply(doc, settle, settle_dates, f.task);
        for (std::size_t j : by_block[bi])
          absorbed[j] = j != k && !hands_on(found[j]) && (absorbable(doc, found[j]) || takes_on(j));
        replied = true;
        continue;
      }
      // The asker's close: "可以", "那就周四", "行 下周三 但是这个要抓紧", or a counter the one asked then takes.
      // The close of the meeting ("行 今天就到这") settles nothing: its 今天 is no day to be due.
      if (replied && same_person(roster, b.speaker, asker) && !closes_meeting(doc, body)) {
        const CloseKind kind = take_close(doc, seg, roster, base, by_block[bi], b, found, absorbed, f);
        if (kind == CloseKind::kCounters) {  // the one asked may take the new day
          countered = true;
          continue;
        }
      }
      break;
    }
  }

  // "这个我来安排 年底前全部做完" / "年底前有点晚 二十五号之前做完" / "行 二十五号之前": a promise made in answer,
  // its day pushed back on by the one who asked and taken by the one who promised.
  for (std::size_t k = 0; k < found.size(); ++k) {
    Found& f = found[k];
    const std::size_t bi = f.block;
    if (absorbed[k] || f.asked || f.open || bi == 0 || bi + 1 >= blocks.size() || !f.task.due_date) continue;
    const Block& b = blocks[bi];
    const Block& before = blocks[bi - 1];
    const Block& next = blocks[bi + 1];
    if (next.span.start >= until || !b.speaker || !before.speaker || !next.speaker ||
        !same_person(roster, f.owner, b.speaker) || same_person(roster, b.speaker, before.speaker) ||
        !same_person(roster, next.speaker, before.speaker) || (k + 1 < found.size() && found[k + 1].block == bi)) {
      continue;
    }
    if (!pushes_back(doc, body_of(next))) continue;
    if (take_close(doc, seg, roster, base, by_block[bi + 1], next, found, absorbed, f) != CloseKind::kCounters)
      continue;
    if (bi + 2 >= blocks.size() || blocks[bi + 2].span.start >= until ||
        !same_person(roster, blocks[bi + 2].speaker, b.speaker))
      continue;
    const Span answer = body_of(blocks[bi + 2]);
    const auto answer_dates = find_due_dates(doc.text, doc.lower, answer, base, &seg.events);
    if (by_block[bi + 2].size() > 1 || !settles(doc, answer, answer_dates)) continue;
    apply_reply(doc, answer, answer_dates, f.task);
    for (std::size_t j : by_block[bi + 2]) absorbed[j] = absorbable(doc, found[j]);
  }

  // Calls for a volunteer, and requests to nobody by name, answered in the next turn.
  std::vector<Found> added;
  for (const OpenAsk& ask : asks) {
    const std::size_t bi = ask.block + 1;
    if (bi >= blocks.size() || blocks[bi].span.start >= until || !blocks[bi].speaker || !blocks[ask.block].speaker)
      continue;
    const Block& b = blocks[bi];
    const Span body = body_of(b);
    if (same_person(roster, b.speaker, blocks[ask.block].speaker)) continue;
    const auto reply_dates = find_due_dates(doc.text, doc.lower, body, base, &seg.events);
    if (ask.volunteer ? !volunteers(doc, body) : !settles(doc, body, reply_dates)) continue;
    Found f;
    const Span ev = evidence_span(doc, Span{ask.sentence.start, body.end});
    if (ev.empty()) continue;
    const auto dates = find_due_dates(doc.text, doc.lower, ask.sentence, base, &seg.events);
    std::vector<Span> cut;
    for (const DuePhrase& d : dates) cut.push_back(d.span);
    f.task.title = make_title(doc, ask.sentence, cut);
    if (f.task.title.empty()) continue;
    f.task.assignee_name = utf8::encode(*b.speaker);
    f.owner = *b.speaker;
    f.block = ask.block;
    f.task.evidence_start = static_cast<std::int64_t>(ev.start);
    f.task.evidence_end = static_cast<std::int64_t>(ev.start);
    f.task.confidence = 0.7;
    // The reply's day wins over the question's; the asker's closing "OK，下周二" may settle it last.
    const auto ask_dates = find_due_dates(doc.text, doc.lower, ask.sentence, base, &seg.events);
    if (const auto asked_day = pick_due_date(ask_dates)) {
      f.task.due_date = asked_day->date;
      f.task.due_granularity = granularity_of(asked_day->granularity);
      f.task.due_is_limit = asked_day->deadline;
    }
    apply_reply(doc, Span{ev.start, body.end}, reply_dates, f.task);
    f.task.priority = priority_of(find_priority(doc, Span{ask.sentence.start, body.end}).priority);
    if (bi + 1 < blocks.size() && blocks[bi + 1].span.start < until &&
        same_person(roster, blocks[bi + 1].speaker, blocks[ask.block].speaker)) {
      const Span close = body_of(blocks[bi + 1]);
      const auto close_dates = find_due_dates(doc.text, doc.lower, close, base, &seg.events);
      if (close.size() <= kShortClose + 8 && by_block[bi + 1].empty() && !closes_meeting(doc, close) &&
          settles(doc, close, close_dates)) {
        apply_reply(doc, close, close_dates, f.task);
      } else if (!by_block[bi + 1].empty()) {
        // "好 那宇航你 12月20号之前定下来", "ok but it has to be done before Tuesday": the asker, closing, sets the
        // volunteer's day or urgency as the close opens. That is the task agreed, not a second one.
        const std::size_t j = by_block[bi + 1].front();
        const Found& g = found[j];
        const bool same_work =
            (!g.owner || g.owner->empty() || same_person(roster, g.owner, f.owner)) && !adds_work(doc, g.task);
        if (same_work && static_cast<std::size_t>(g.task.evidence_start) <= words_start(doc, close) + kShortClose) {
          const Span said{close.start, static_cast<std::size_t>(g.task.evidence_end)};
          apply_reply(doc, said, find_due_dates(doc.text, doc.lower, said, base, &seg.events), f.task);
          absorbed[j] = true;
        }
      }
    }
    for (std::size_t j : by_block[bi]) absorbed[j] = true;
    // The call itself, read as a task of nobody's while no one had answered it.
    for (std::size_t j : by_block[ask.block]) {
      if (static_cast<std::size_t>(found[j].task.evidence_start) < ask.sentence.end &&
          static_cast<std::size_t>(found[j].task.evidence_end) > ask.sentence.start)
        absorbed[j] = true;
    }
    added.push_back(std::move(f));
  }

  // The tasks kept and added, in text order. Sorted by index: a Found is heavy to move, and each is moved once.
  std::vector<Found*> order;
  order.reserve(found.size() + added.size());
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (!absorbed[k]) order.push_back(&found[k]);
  }
  for (Found& f : added) order.push_back(&f);
  std::stable_sort(order.begin(), order.end(),
                   [](const Found* a, const Found* b) { return a->task.evidence_start < b->task.evidence_start; });
  std::vector<Found> kept;
  kept.reserve(order.size());
  for (Found* f : order) kept.push_back(std::move(*f));
  found = std::move(kept);
}

}  // namespace tessaly::analysis
